#include "host/ge_modal_dialog.h"

Bool GeModalDialog::Open(Int32 x, Int32 y, Int32 width, Int32 height) {
  positiveResult = FALSE;
  const Bool shown = RunModal(x, y, width, height);
  return shown && positiveResult ? TRUE : FALSE;
}

Bool GeModalDialog::DispatchCommand(Int32 id) {
  const Bool handled = OnCommand(id, nullptr);
  if (id == COMMAND_OK) {
    positiveResult = TRUE;
    RequestClose();
  } else if (id == COMMAND_CANCEL) {
    positiveResult = FALSE;
    RequestClose();
  }
  return handled;
}

Bool GeModalDialog::DispatchAskClose() { return positiveResult ? OnAskClose() : FALSE; }
