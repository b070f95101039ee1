// GeDialog: a host dialog window driven by virtual hooks.
//
// The object owns one host dialog for its whole life. The host calls the
// hooks only from inside the modal run (GeModalDialog::Open), on the thread
// that opened it, so a dialog is a local object of the operation that shows
// it and must outlive that run. Each hook answers a truth value and never
// throws.
#pragma once

#include "host/host_string.h"
#include "host/host_types.h"

struct KfDialog;

class GeDialog {
 public:
  GeDialog();
  virtual ~GeDialog();
  GeDialog(const GeDialog&) = delete;
  GeDialog& operator=(const GeDialog&) = delete;

  // Builds the window's layout; TRUE lets the window open.
  virtual Bool OnCreateLayout();
  // Fills in the fields once the layout stands.
  virtual Bool OnInitValues();
  // A button was pressed. The host hands over no message data: `message` is
  // always null.
  virtual Bool OnCommand(Int32 id, const void* message);
  // Asked before the window closes: TRUE keeps it open, FALSE lets it close.
  virtual Bool OnAskClose();

  // Asks the host to close the window once the current hook returns.
  void RequestClose();

  // For the binding layer; owned by this object. Null when the host had no
  // memory for the dialog, which then never opens.
  KfDialog* Handle() const { return dialog; }

 protected:
  // The host's button press and close request arrive here first; a dialog
  // class that adds behaviour around the hooks overrides these.
  virtual Bool DispatchCommand(Int32 id);
  virtual Bool DispatchAskClose();
  // Runs the window modally; TRUE when it was shown and has closed.
  Bool RunModal(Int32 x, Int32 y, Int32 width, Int32 height);

 private:
  friend class GeDialogCallbacks;
  KfDialog* dialog;
};

// The text of field `id` of the dialog; the empty text when there is none.
HostString HostGetFieldText(const GeDialog& dialog, Int32 id);
