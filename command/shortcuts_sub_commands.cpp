// What the command does when the user picks a sub-menu entry.
//
// currentSet is set before the host is asked to load or save and is not
// rolled back when that fails. Only RunSubCommand tells the user of a
// failure; a refusal by the user (cancel, no) is no failure.

#include "command/set_files.h"
#include "command/shortcuts.h"
#include "dialog/shortcut_file_dialog.h"
#include "host/resources.h"
#include "host/services.h"
#include "res/resource_ids.h"

bool Shortcuts::RunSubCommand(void* /*context*/, Int32 id) {
  bool done = true;
  switch (id) {
    case SUBID_SAVE_AS:
      done = SaveSetAs();
      break;
    case SUBID_LOAD_FILE:
      done = LoadSetFromFile();
      break;
    case SUBID_STORE_STARTUP:
      done = StoreStartupSet();
      break;
    case SUBID_STARTUP:
      done = LoadStartupSet();
      break;
    case SUBID_STANDARD:
      done = LoadStandardSet();
      break;
    default:
      // The separator and any other id below the saved sets name nothing.
      if (id < SUBID_FIRST_SAVED) return true;
      done = LoadListedSet(id);
      break;
  }
  if (done) return true;
  ReportFailure();
  return false;
}

void Shortcuts::ReportFailure() { HostMessage(HostLoadString(IDS_ERROR)); }

bool Shortcuts::SaveSetAs() {
  if (!HostFolderExists(setsFolder)) return false;
  ShortcutFileDialog dialog(setsFolder);
  // A failed save inside the dialog was reported there; it ends with an
  // empty saved name, which then marks no entry.
  if (dialog.Open(KF_WINDOW_CENTRE, KF_WINDOW_CENTRE, KF_WINDOW_LAYOUT_SIZE, KF_WINDOW_LAYOUT_SIZE)) {
    currentSet = dialog.SavedName();
  }
  return true;
}

bool Shortcuts::LoadSetFromFile() {
  HostPath chosen;
  if (!HostSelectFile(chosen, KF_SELECT_OPEN, KF_SELECT_DEFAULT, HostLoadString(IDS_SELECT_FILE_TITLE))) {
    return true;
  }
  // The check mark stays where it was: a file from anywhere is no listed set.
  return HostLoadShortcutSet(chosen, KF_SHORTCUTS_REPLACE);
}

bool Shortcuts::StoreStartupSet() {
  const HostPath startupName = StartupSetName();
  if (HostFileExists(startupSetFile) &&
      !HostQuestion(HostLoadString(IDS_ASK_OVERWRITE_STARTUP))) {
    return true;
  }
  currentSet = startupName;
  return HostSaveShortcutSet(startupSetFile);
}

bool Shortcuts::LoadStartupSet() {
  // Only moves the check mark: the start-up set reaches the host's table at
  // launch (plug-in message 1001), not from here.
  if (!HostFileExists(startupSetFile)) return false;
  currentSet = StartupSetName();
  return true;
}

bool Shortcuts::LoadStandardSet() {
  if (!HostFileExists(standardSetFile)) return false;
  currentSet = StandardSetName();
  return HostLoadShortcutSet(standardSetFile, KF_SHORTCUTS_REPLACE);
}

bool Shortcuts::LoadListedSet(Int32 id) {
  // Ids address the list as the last sub-menu build left it; one beyond its
  // end (the host's menu and the list out of step) names no set.
  const Int32 index = id - SUBID_FIRST_SAVED;
  if (index < 0 || index >= savedSets.GetCount()) return false;
  const HostPath& file = savedSets.At(index);
  currentSet = file.GetFilePart();
  return HostLoadShortcutSet(file, KF_SHORTCUTS_REPLACE);
}
