// The host's allocator fails once, at every allocation the hardening session
// makes in turn with 40 saved sets: the entry's copy of the library's path,
// the command object, and every growth of the saved-set list while the sets
// are listed, at every sub-menu. The hook that needed the memory fails and
// then loads, saves and copies nothing; everything else goes on as without
// the failure (failed_step.h), and every block and host value comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hardening/failed_step.h"
#include "tests/hardening/session_script.h"

namespace keyfold_hardening {
namespace {

TEST(AllocationFailureTest, EachAllocationFailingAloneIsAnsweredAndLeavesNothingBehind) {
  FolderContents folder;
  for (int i = 0; i < 40; ++i) folder.savedSets.push_back("set" + std::to_string(100 + i));
  const std::vector<Step> steps = SessionSteps(folder);
  ExpectEachCallRefusedAlone(folder, "memory.Alloc", [&](const SessionRecord& run, const SessionRecord& normal,
                                                         std::size_t at) {
    // The path and the command at the start; then every sub-menu grows the
    // list of 40 sets several times.
    EXPECT_EQ(normal.steps[kReloadStep].CallsAfter("memory.Alloc"), 2);
    EXPECT_GE(normal.steps[kFirstMenuStep].CallsAfter("memory.Alloc") - 2, 3);
    switch (steps[at].kind) {
      case StepKind::kInit:
        // No copy of the library's path: started, but without resources, so
        // without the command.
        EXPECT_FALSE(run.steps[kFirstMenuStep].ran);
        break;
      case StepKind::kStart:
        EXPECT_EQ(run.steps[at].answer, 0) << "no memory for the command object";
        break;
      case StepKind::kMenu:
      case StepKind::kReopenMenu:
        // The list could not grow: no sub-menu, nothing stored.
        EXPECT_EQ(run.steps[at].answer, 0);
        EXPECT_TRUE(run.steps[at].menu.entries.empty());
        break;
      default:
        ADD_FAILURE() << "a step that keeps nothing beyond its call allocated memory (step " << at << ")";
    }
  });
}

}  // namespace
}  // namespace keyfold_hardening
