// Shortcuts: the plug-in's one command and the catalogue of shortcut-set
// files behind its sub-menu.
//
// The host owns the object from its registration on and calls its hooks on
// its user-interface thread, one at a time; nothing here is locked. The
// object never reads or writes a set's contents: the host loads and saves
// sets, lists the sets folder and shows every dialog.
#pragma once

#include "command/host_path_list.h"
#include "command/previous_version.h"
#include "command/shortcuts_ids.h"
#include "host/command.h"
#include "host/values.h"

class Shortcuts : public CommandData {
 public:
  // Names the sets folder and the reserved sets; touches no file.
  Shortcuts();
  ~Shortcuts() override;

  bool RunSubCommand(void* context, Int32 id) override;
  bool BuildSubMenu(void* context, HostContainer& menu) override;
  // Shows the one error message (IDS_ERROR).
  void ReportFailure() override;

  // Rebuilds savedSets from the sets folder, in the order the host lists it.
  // False when the host gave no folder iterator (the list is then empty) or
  // the list could not grow (it keeps what was appended before).
  bool RescanSets();

 private:
  // How a sub-command ended: done (a refusal by the user included), failed
  // and still to be reported, or failed with the user told already.
  enum class Outcome { kDone, kFailed, kFailedAndTold };
  static Outcome DoneIf(bool done) { return done ? Outcome::kDone : Outcome::kFailed; }

  // The sub-commands.
  Outcome SaveSetAs();
  Outcome LoadSetFromFile();
  Outcome StoreStartupSet();
  Outcome LoadStartupSet();
  Outcome LoadStandardSet();
  Outcome LoadListedSet(Int32 id);
  Outcome RestorePreviousVersion();

  // Loads the set file `file`; when the host cannot load it and it has a
  // previous version, offers that instead.
  Outcome LoadOrOfferPreviousVersion(const HostPath& file);
  // The file of currentSet in the sets folder; an empty path when no set is
  // current.
  HostPath CurrentSetFile() const;
  // After currentSet was written over or restored: what its swap file holds
  // is no longer a version to keep.
  void ForgetUnfinishedRestoreOfCurrentSet();

  // Full paths of the sets in setsFolder other than the reserved ones, as
  // the last RescanSets found them; entry k is sub-menu id SUBID_FIRST_SAVED + k.
  HostPathList savedSets;
  // <user folder>/shortcuts
  HostPath setsFolder;
  HostPath startupSetFile;
  HostPath standardSetFile;
  // Bare file name of the set made current last (marked in the sub-menu); may
  // be empty or name a file that is gone.
  HostPath currentSet;
  // The set whose last restore stopped at a copy that may have left a
  // version in its swap file alone (bare file name; empty when none), and
  // that copy: its next restore goes on from there rather than parking the
  // set over that version. Kept for this session only; a write over the set
  // starts its history afresh.
  HostPath unfinishedRestore;
  SwapStep unfinishedRestoreStep = SwapStep::kDone;
};
