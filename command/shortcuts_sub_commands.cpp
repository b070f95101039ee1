// What the command does when the user picks a sub-menu entry.
//
// currentSet is set before the host is asked to load or save and is not
// rolled back when that fails. Only RunSubCommand tells the user of a
// failure; a refusal by the user (cancel, no) is no failure. No set file is
// written over before its previous version is kept (previous_version.h).

#include "command/previous_version.h"
#include "command/set_files.h"
#include "command/shortcuts.h"
#include "dialog/shortcut_file_dialog.h"
#include "host/resources.h"
#include "host/services.h"
#include "res/resource_ids.h"

bool Shortcuts::RunSubCommand(void* /*context*/, Int32 id) {
  Outcome outcome = Outcome::kDone;
  switch (id) {
    case SUBID_SAVE_AS:
      outcome = SaveSetAs();
      break;
    case SUBID_LOAD_FILE:
      outcome = LoadSetFromFile();
      break;
    case SUBID_STORE_STARTUP:
      outcome = StoreStartupSet();
      break;
    case SUBID_STARTUP:
      outcome = LoadStartupSet();
      break;
    case SUBID_STANDARD:
      outcome = LoadStandardSet();
      break;
    case SUBID_RESTORE_PREVIOUS:
      outcome = RestorePreviousVersion();
      break;
    default:
      // The separator and any other id below the saved sets name nothing.
      if (id < SUBID_FIRST_SAVED) return true;
      outcome = LoadListedSet(id);
      break;
  }
  if (outcome == Outcome::kDone) return true;
  if (outcome == Outcome::kFailed) ReportFailure();
  return false;
}

void Shortcuts::ReportFailure() { HostMessage(HostLoadString(IDS_ERROR)); }

Shortcuts::Outcome Shortcuts::SaveSetAs() {
  if (!HostFolderExists(setsFolder)) return Outcome::kFailed;
  ShortcutFileDialog dialog(setsFolder);
  // A failed save inside the dialog was reported there; it ends with an
  // empty saved name, which then marks no entry.
  if (dialog.Open(KF_WINDOW_CENTRE, KF_WINDOW_CENTRE, KF_WINDOW_LAYOUT_SIZE, KF_WINDOW_LAYOUT_SIZE)) {
    currentSet = dialog.SavedName();
    ForgetUnfinishedRestoreOfCurrentSet();
  }
  return Outcome::kDone;
}

Shortcuts::Outcome Shortcuts::LoadSetFromFile() {
  HostPath chosen;
  if (!HostSelectFile(chosen, KF_SELECT_OPEN, KF_SELECT_DEFAULT, HostLoadString(IDS_SELECT_FILE_TITLE))) {
    return Outcome::kDone;
  }
  // The check mark stays where it was: a file from anywhere is no listed set.
  return DoneIf(HostLoadShortcutSet(chosen, KF_SHORTCUTS_REPLACE));
}

Shortcuts::Outcome Shortcuts::StoreStartupSet() {
  const HostPath startupName = StartupSetName();
  const bool replaces = HostFileExists(startupSetFile);
  if (replaces && !HostQuestion(HostLoadString(IDS_ASK_OVERWRITE_STARTUP))) return Outcome::kDone;
  currentSet = startupName;
  if (replaces && !KeepPreviousVersion(startupSetFile)) return Outcome::kFailed;
  if (!HostSaveShortcutSet(startupSetFile)) return Outcome::kFailed;
  ForgetUnfinishedRestoreOfCurrentSet();
  return Outcome::kDone;
}

Shortcuts::Outcome Shortcuts::LoadStartupSet() {
  // Only moves the check mark: the start-up set reaches the host's table at
  // launch (KF_MSG_RELOAD_STARTUP_SET), not from here.
  if (!HostFileExists(startupSetFile)) return Outcome::kFailed;
  currentSet = StartupSetName();
  return Outcome::kDone;
}

Shortcuts::Outcome Shortcuts::LoadStandardSet() {
  if (!HostFileExists(standardSetFile)) return Outcome::kFailed;
  currentSet = StandardSetName();
  return LoadOrOfferPreviousVersion(standardSetFile);
}

Shortcuts::Outcome Shortcuts::LoadListedSet(Int32 id) {
  // Ids address the list as the last sub-menu build left it; one beyond its
  // end (the host's menu and the list out of step) names no set.
  const Int32 index = id - SUBID_FIRST_SAVED;
  if (index < 0 || index >= savedSets.GetCount()) return Outcome::kFailed;
  const HostPath& file = savedSets.At(index);
  currentSet = file.GetFilePart();
  return LoadOrOfferPreviousVersion(file);
}

Shortcuts::Outcome Shortcuts::RestorePreviousVersion() {
  // The entry is offered for the checked set only while it has a previous
  // version; a pick from a menu out of step with the folder finds none.
  const HostPath file = CurrentSetFile();
  if (file.IsEmpty() || !HasPreviousVersion(file)) return Outcome::kFailed;
  if (!HostQuestion(HostLoadString(IDS_ASK_RESTORE_PREVIOUS))) return Outcome::kDone;
  const SwapStep from = currentSet.IsEqual(unfinishedRestore) ? unfinishedRestoreStep : SwapStep::kParkSet;
  const SwapStep stopped = SwapWithPreviousVersion(file, from);
  ForgetUnfinishedRestoreOfCurrentSet();
  if (stopped != SwapStep::kDone) {
    // A failed park leaves the set and its previous version untouched; a
    // later failure may have left a version in the swap file alone.
    if (stopped != SwapStep::kParkSet) {
      unfinishedRestore = currentSet;
      unfinishedRestoreStep = stopped;
    }
    return Outcome::kFailed;
  }
  // The start-up set reaches the table at launch, as its entry says; any
  // other set is loaded as picking its entry would.
  if (currentSet.IsEqual(StartupSetName())) return Outcome::kDone;
  return DoneIf(HostLoadShortcutSet(file, KF_SHORTCUTS_REPLACE));
}

Shortcuts::Outcome Shortcuts::LoadOrOfferPreviousVersion(const HostPath& file) {
  if (HostLoadShortcutSet(file, KF_SHORTCUTS_REPLACE)) return Outcome::kDone;
  if (!HasPreviousVersion(file)) return Outcome::kFailed;
  // The question tells the user that the set could not be loaded; a no
  // leaves it at that. The set's files stay as they are either way.
  if (!HostQuestion(HostLoadString(IDS_ASK_LOAD_PREVIOUS))) return Outcome::kFailedAndTold;
  return DoneIf(HostLoadShortcutSet(PreviousVersionFile(file), KF_SHORTCUTS_REPLACE));
}

void Shortcuts::ForgetUnfinishedRestoreOfCurrentSet() {
  if (!currentSet.IsEqual(unfinishedRestore)) return;
  unfinishedRestore = HostPath();
  unfinishedRestoreStep = SwapStep::kDone;
}

HostPath Shortcuts::CurrentSetFile() const {
  if (currentSet.IsEmpty()) return HostPath();
  HostPath file(setsFolder);
  file.Join(currentSet);
  return file;
}
