// The host's dialog classes: GeDialog, a host dialog window driven by
// virtual hooks, and GeModalDialog, one that runs modally and closes through
// its OK and Cancel buttons.
//
// The object owns one host dialog for its whole life. The host calls the
// hooks only from inside the modal run (GeModalDialog::Open), on the thread
// that opened it, so a dialog is a local object of the operation that shows
// it and must outlive that run. Each hook answers a truth value and never
// throws. User-interface thread only.
#pragma once

#include "host/values.h"

struct KfDialog;

class GeDialog {
 public:
  GeDialog();
  virtual ~GeDialog();
  GeDialog(const GeDialog&) = delete;
  GeDialog& operator=(const GeDialog&) = delete;

  // Builds the window's layout; true lets the window open.
  virtual bool OnCreateLayout();
  // Fills in the fields once the layout stands.
  virtual bool OnInitValues();
  // A button was pressed. The host hands over no message data: `message` is
  // always null.
  virtual bool OnCommand(Int32 id, const void* message);
  // Asked before the window closes: true keeps it open, false lets it close.
  virtual bool OnAskClose();

  // Asks the host to close the window once the current hook returns.
  void RequestClose();

  // For the binding layer; owned by this object. Null when the host had no
  // memory for the dialog, which then never opens.
  KfDialog* Handle() const { return dialog; }

 protected:
  // The host's button press and close request arrive here first; a dialog
  // class that adds behaviour around the hooks overrides these.
  virtual bool DispatchCommand(Int32 id);
  virtual bool DispatchAskClose();
  // Runs the window modally; true when it was shown and has closed.
  bool RunModal(Int32 x, Int32 y, Int32 width, Int32 height);

 private:
  friend class GeDialogCallbacks;
  KfDialog* dialog;
};

// OK (KF_COMMAND_OK) records a positive result and asks the host to close;
// Cancel (KF_COMMAND_CANCEL) records a negative result and asks to close;
// both after OnCommand has seen the press. While the recorded result is
// positive the window closes only when OnAskClose answers false; otherwise
// it may always close. A press during which a host value could not be made
// closes the dialog with a negative result, and a dialog whose hook has
// already lost one is not shown (hook_scope.h).
class GeModalDialog : public GeDialog {
 public:
  GeModalDialog() = default;

  // Runs the dialog and answers when it has closed: true only if the host
  // showed it and it closed with a positive result (after OK). `x` and `y`
  // KF_WINDOW_CENTRE centre it; `width` and `height` KF_WINDOW_LAYOUT_SIZE
  // give it the size its layout needs.
  bool Open(Int32 x, Int32 y, Int32 width, Int32 height);

 protected:
  bool DispatchCommand(Int32 id) override;
  bool DispatchAskClose() override;

 private:
  bool positiveResult = false;
};

// The text of field `id` of the dialog; the empty text when there is none.
HostString HostGetFieldText(const GeDialog& dialog, Int32 id);
