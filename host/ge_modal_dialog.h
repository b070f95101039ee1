// GeModalDialog: a dialog that runs modally and closes through its OK and
// Cancel buttons.
//
// OK (command 1) records a positive result and asks the host to close; Cancel
// (command 2) records a negative result and asks to close; both after
// OnCommand has seen the press. While the recorded result is positive the
// window closes only when OnAskClose answers FALSE; otherwise it may always
// close. A press during which a host value could not be made closes the
// dialog with a negative result, and a dialog whose hook has already lost
// one is not shown (hook_scope.h). Same thread and lifetime rules as
// GeDialog.
#pragma once

#include "host/ge_dialog.h"
#include "host/host_interface.h"
#include "host/host_types.h"

class GeModalDialog : public GeDialog {
 public:
  inline static constexpr Int32 COMMAND_OK = KF_COMMAND_OK;
  inline static constexpr Int32 COMMAND_CANCEL = KF_COMMAND_CANCEL;

  GeModalDialog() = default;

  // Runs the dialog and answers when it has closed: TRUE only if the host
  // showed it and it closed with a positive result (after OK).
  Bool Open(Int32 x, Int32 y, Int32 width, Int32 height);

 protected:
  Bool DispatchCommand(Int32 id) override;
  Bool DispatchAskClose() override;

 private:
  Bool positiveResult = FALSE;
};
