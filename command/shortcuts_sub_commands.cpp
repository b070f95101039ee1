// What the command does when the user picks a sub-menu entry.
//
// currentSet is set before the host is asked to load or save and is not
// rolled back when that fails. Only RunSubCommand tells the user of a
// failure; a refusal by the user (cancel, no) is no failure.

#include "command/set_files.h"
#include "command/shortcuts.h"
#include "dialog/shortcut_file_dialog.h"
#include "host/host_files.h"
#include "host/host_message_boxes.h"
#include "host/host_resources.h"
#include "host/host_shortcut_table.h"
#include "res/resource_ids.h"

Bool Shortcuts::RunSubCommand(void* /*context*/, Int32 id) {
  Bool done = TRUE;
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
      if (id < SUBID_FIRST_SAVED) return TRUE;
      done = LoadListedSet(id);
      break;
  }
  if (done) return TRUE;
  HostMessage(HostLoadString(IDS_ERROR));
  return FALSE;
}

Bool Shortcuts::SaveSetAs() {
  if (!HostFileExists(setsFolder, TRUE)) return FALSE;
  ShortcutFileDialog dialog(setsFolder);
  // A failed save inside the dialog was reported there; it ends with an
  // empty saved name, which then marks no entry.
  if (dialog.Open(-1, -1, 0, 0)) currentSet = dialog.SavedName();
  return TRUE;
}

Bool Shortcuts::LoadSetFromFile() {
  HostPath chosen;
  if (!HostSelectFile(chosen, 0, 0, HostLoadString(IDS_SELECT_FILE_TITLE))) return TRUE;
  // The check mark stays where it was: a file from anywhere is no listed set.
  return HostLoadShortcutSet(chosen, HOST_SHORTCUTS_REPLACE);
}

Bool Shortcuts::StoreStartupSet() {
  const HostPath startupName = StartupSetName();
  if (HostFileExists(startupSetFile, FALSE) &&
      !HostQuestion(HostLoadString(IDS_ASK_OVERWRITE_STARTUP))) {
    return TRUE;
  }
  currentSet = startupName;
  return HostSaveShortcutSet(startupSetFile);
}

Bool Shortcuts::LoadStartupSet() {
  // Only moves the check mark: the start-up set reaches the host's table at
  // launch (plug-in message 1001), not from here.
  if (!HostFileExists(startupSetFile, FALSE)) return FALSE;
  currentSet = StartupSetName();
  return TRUE;
}

Bool Shortcuts::LoadStandardSet() {
  if (!HostFileExists(standardSetFile, FALSE)) return FALSE;
  currentSet = StandardSetName();
  return HostLoadShortcutSet(standardSetFile, HOST_SHORTCUTS_REPLACE);
}

Bool Shortcuts::LoadListedSet(Int32 id) {
  // Ids address the list as the last sub-menu build left it; one beyond its
  // end (the host's menu and the list out of step) names no set.
  const Int32 index = id - SUBID_FIRST_SAVED;
  if (index < 0 || index >= savedSets.GetCount()) return FALSE;
  const HostPath& file = savedSets.At(index);
  currentSet = file.GetFilePart();
  return HostLoadShortcutSet(file, HOST_SHORTCUTS_REPLACE);
}
