// ShortcutFileDialog: the modal dialog that asks for a new set's name and
// saves the host's shortcut table under it in the sets folder.
//
// A local object of one save-as operation, on the host's user-interface
// thread: construct, Open, read SavedName, destroy. The dialog reports a
// failed save itself and then closes.
#pragma once

#include "host/dialog.h"
#include "host/values.h"

class ShortcutFileDialog : public GeModalDialog {
 public:
  explicit ShortcutFileDialog(HostPath folder);
  ~ShortcutFileDialog() override = default;

  bool OnCreateLayout() override;
  bool OnInitValues() override;
  bool OnCommand(Int32 id, const void* message) override;
  // Keeps the window open (true) until an OK attempt has ended.
  bool OnAskClose() override;

  // The saved set's bare file name (see NamedSetFileName); empty unless a
  // save succeeded.
  const HostPath& SavedName() const { return savedName; }

 private:
  // Runs on OK: checks the typed name, asks before overwriting, keeps the
  // previous version of a set it writes over and saves.
  void SaveFromNameField();

  HostPath setsFolder;
  HostPath savedName;
  // True once an OK attempt has ended, saved or reported; false while the
  // dialog is to stay open.
  bool done;
};
