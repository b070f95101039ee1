#include "host/ge_modal_dialog.h"

#include "host/hook_scope.h"

Bool GeModalDialog::Open(Int32 x, Int32 y, Int32 width, Int32 height) {
  positiveResult = FALSE;
  // A dialog of a hook that has lost a host value is not shown: it would act
  // on a value that is not there.
  if (HostValueMissing()) return FALSE;
  const Bool shown = RunModal(x, y, width, height);
  return shown && positiveResult;
}

Bool GeModalDialog::DispatchCommand(Int32 id) {
  const Bool handled = OnCommand(id, nullptr);
  if (HostValueMissing()) {
    // The press could not be carried out: the run ends as if cancelled and
    // the hook that opened the dialog reports the failure.
    positiveResult = FALSE;
    RequestClose();
  } else if (id == COMMAND_OK) {
    positiveResult = TRUE;
    RequestClose();
  } else if (id == COMMAND_CANCEL) {
    positiveResult = FALSE;
    RequestClose();
  }
  return handled;
}

Bool GeModalDialog::DispatchAskClose() { return positiveResult ? OnAskClose() : FALSE; }
