// The one session every hardening test runs, and its run without a failure,
// with which each compares its runs.
//
// The launch (KF_ACTION_INIT, KF_MSG_INIT_RESOURCES, KF_ACTION_START,
// KF_MSG_RELOAD_STARTUP_SET); then the picks, each after the sub-menu and
// the sub-menu opened again (which runs only when the build before it
// failed):
//  - the last saved set, the standard set, the start-up set's entry, the
//    first saved set from the file selector;
//  - store as start-up set (answered yes), which keeps the start-up set's
//    previous version; save as "gamma"; save as the last saved set
//    (overwrite answered yes), which keeps its previous version;
//  - restore the last saved set's previous version (yes), and restore
//    again (yes), which undoes the first restore;
//  - save as "standard" (yes) and restore it (yes); save as "startup"
//    (yes) and restore it (yes), which loads nothing; restore answered no;
// Each write over a set saves a table that the set does not hold, so that
// every version written over differs from the one that replaces it.
//  - the set "broken", which the host cannot load, twice: its previous
//    version offered and taken (yes), then offered and declined (no), which
//    leaves the pick failed without a message;
// then the sub-menu once more and the end.
#pragma once

#include <cstddef>
#include <vector>

#include "tests/hardening/session_record.h"

namespace keyfold_hardening {

enum : std::size_t { kInitStep, kResourcesStep, kStartStep, kReloadStep, kFirstMenuStep };
// Pick `i` (from 0) comes after its sub-menu and that sub-menu opened again.
constexpr std::size_t PickStep(std::size_t i) { return kFirstMenuStep + 3 * i + 2; }
inline constexpr std::size_t kLoadListedStep = PickStep(0);
inline constexpr std::size_t kLoadStandardStep = PickStep(1);
inline constexpr std::size_t kMarkStartupStep = PickStep(2);
inline constexpr std::size_t kLoadFileStep = PickStep(3);
inline constexpr std::size_t kStoreStartupStep = PickStep(4);
inline constexpr std::size_t kSaveNewStep = PickStep(5);
inline constexpr std::size_t kOverwriteStep = PickStep(6);
inline constexpr std::size_t kRestoreStep = PickStep(7);
inline constexpr std::size_t kRestoreBackStep = PickStep(8);
inline constexpr std::size_t kOverwriteStandardStep = PickStep(9);
inline constexpr std::size_t kRestoreStandardStep = PickStep(10);
inline constexpr std::size_t kOverwriteStartupStep = PickStep(11);
inline constexpr std::size_t kRestoreStartupStep = PickStep(12);
inline constexpr std::size_t kRestoreDeclinedStep = PickStep(13);
inline constexpr std::size_t kLoadBrokenTakenStep = PickStep(14);
inline constexpr std::size_t kLoadBrokenDeclinedStep = PickStep(15);
inline constexpr std::size_t kLastMenuStep = kLoadBrokenDeclinedStep + 1;
inline constexpr std::size_t kShutdownStep = kLastMenuStep + 2;

// The picks that write over a set after its previous version is kept.
inline constexpr std::size_t kOverwritingSteps[] = {kStoreStartupStep, kOverwriteStep, kOverwriteStandardStep,
                                                    kOverwriteStartupStep};
// The saves in the save-as dialog.
inline constexpr std::size_t kSaveAsSteps[] = {kSaveNewStep, kOverwriteStep, kOverwriteStandardStep,
                                               kOverwriteStartupStep};
// The restores the user answers yes to.
inline constexpr std::size_t kRestoringSteps[] = {kRestoreStep, kRestoreBackStep, kRestoreStandardStep,
                                                  kRestoreStartupStep};
// The loads of the set the host cannot load.
inline constexpr std::size_t kLoadBrokenSteps[] = {kLoadBrokenTakenStep, kLoadBrokenDeclinedStep};

// The one step of the normal run that answers as failed: the previous
// version declined, the pick fails, told by the question alone.
inline constexpr std::size_t kFailingNormalStep = kLoadBrokenDeclinedStep;

// The session over `contents`, which holds at least one saved set and none
// named "gamma" or "broken"; "last" and "first" are by byte order, the
// host's listing order here.
std::vector<Step> SessionSteps(const FolderContents& contents);

// Runs the session without a failure into `normal` and fails the test
// unless it went as it must for the other runs to be judged by it: every
// step ran (the sub-menus opened again excepted) and answered TRUE (the
// declined previous version FALSE), everything came back, the launch
// created the start-up set, no file outside the user folder was named, the
// first sub-menu lists the sets and nothing else, every set written over
// kept its previous version, every restore was offered and swapped the two
// versions, and the broken set's previous version was offered twice and
// loaded once. Use in ASSERT_NO_FATAL_FAILURE.
void RunNormally(const FolderContents& contents, const std::vector<Step>& steps, SessionRecord& normal);

}  // namespace keyfold_hardening
