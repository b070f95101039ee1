#include "dialog/shortcut_file_dialog.h"

#include <utility>

#include "command/previous_version.h"
#include "command/set_files.h"
#include "host/resources.h"
#include "host/services.h"
#include "host/values.h"
#include "res/resource_ids.h"

ShortcutFileDialog::ShortcutFileDialog(HostPath folder) : setsFolder(std::move(folder)), done(false) {}

bool ShortcutFileDialog::OnCreateLayout() {
  if (!GeModalDialog::OnCreateLayout()) return false;
  return HostLoadDialogResource(*this, DLG_SHORTCUT_FILE, KF_LAYOUT_DEFAULT);
}

bool ShortcutFileDialog::OnInitValues() { return GeModalDialog::OnInitValues(); }

bool ShortcutFileDialog::OnCommand(Int32 id, const void* /*message*/) {
  // Cancel needs nothing here: GeModalDialog closes on it.
  if (id == KF_COMMAND_OK) SaveFromNameField();
  return true;
}

bool ShortcutFileDialog::OnAskClose() { return !done; }

void ShortcutFileDialog::SaveFromNameField() {
  // A refused attempt leaves the dialog open with the text as typed.
  done = false;
  const HostString text = HostGetFieldText(*this, EDIT_SET_NAME);
  if (!text.Content()) return;
  if (!IsSavableSetName(text, setsFolder)) return;

  // The question, the save and the name handed back all name this one
  // file, so the set listed and marked afterwards is the name as typed, or
  // the typed name less the suffix it already had.
  const HostPath fileName = NamedSetFileName(text);
  HostPath target(setsFolder);
  target.Join(fileName);
  const bool replaces = HostFileExists(target);
  if (replaces && !HostQuestion(HostLoadString(IDS_ASK_OVERWRITE))) return;

  // A set written over keeps its previous version; without it, the set is
  // not written over. Either failure ends the attempt as a failed save.
  if ((replaces && !KeepPreviousVersion(target)) || !HostSaveShortcutSet(target)) {
    HostMessage(HostLoadString(IDS_ERROR));
    done = true;
    return;
  }
  savedName = fileName;
  done = true;
}
