// The one session every hardening test runs, and its run without a failure,
// with which each compares its runs.
//
// The launch (action 1, message 1, action 2, message 1001); then seven
// picks, each after the sub-menu and the sub-menu opened again (which runs
// only when the build before it failed): the last saved set, the standard
// set, the start-up set's entry, the first saved set from the file
// selector, store as start-up set (answered yes), save as "gamma" and save
// as the first saved set (overwrite answered yes); then the sub-menu once
// more and the end.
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
inline constexpr std::size_t kLastMenuStep = kOverwriteStep + 1;
inline constexpr std::size_t kShutdownStep = kLastMenuStep + 2;

// The session over `contents`, which holds at least one saved set and none
// named "gamma"; "last" and "first" are by byte order, the host's listing
// order here.
std::vector<Step> SessionSteps(const FolderContents& contents);

// Runs the session without a failure into `normal` and fails the test
// unless it went as it must for the other runs to be judged by it: every
// step ran (the sub-menus opened again excepted) and answered TRUE,
// everything came back, the launch created the start-up set, no file
// outside the user folder was named, and the first sub-menu lists the
// saved sets and nothing else. Use in ASSERT_NO_FATAL_FAILURE.
void RunNormally(const FolderContents& contents, const std::vector<Step>& steps, SessionRecord& normal);

}  // namespace keyfold_hardening
