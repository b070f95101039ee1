// ShortcutFileDialog: the modal dialog that asks for a new set's name and
// saves the host's shortcut table under it in the sets folder.
//
// A local object of one save-as operation, on the host's user-interface
// thread: construct, Open, read SavedName, destroy. The dialog reports a
// failed save itself and then closes.
#pragma once

#include "host/ge_modal_dialog.h"
#include "host/host_path.h"
#include "host/host_types.h"

class ShortcutFileDialog : public GeModalDialog {
 public:
  explicit ShortcutFileDialog(HostPath folder);
  ~ShortcutFileDialog() override = default;

  Bool OnCreateLayout() override;
  Bool OnInitValues() override;
  Bool OnCommand(Int32 id, const void* message) override;
  // Keeps the window open (TRUE) until an OK attempt has ended.
  Bool OnAskClose() override;

  // The saved set's bare file name (see NamedSetFileName); empty unless a
  // save succeeded.
  const HostPath& SavedName() const { return savedName; }

 private:
  // Runs on OK: checks the typed name, asks before overwriting and saves.
  void SaveFromNameField();

  HostPath setsFolder;
  HostPath savedName;
  // TRUE once an OK attempt has ended, saved or reported; FALSE while the
  // dialog is to stay open.
  Bool done;
};
