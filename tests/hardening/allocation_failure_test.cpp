// The host's allocator fails once, at every allocation a whole session makes
// in turn: the entry's copy of the library's path, the command object, and
// every growth of the saved-set list while 40 sets are listed, over the
// sub-menu and every sub-command. The hook that needed the memory answers as
// a failed allocation must be answered, everything else goes on as without
// the failure, and every block and host value comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hardening/session_record.h"
#include "tests/support/plugin_files.h"
#include "tests/support/plugin_ids.h"

namespace keyfold_hardening {
namespace {

using namespace keyfold_test;

std::vector<std::string> FortySets() {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("set" + std::to_string(100 + i));
  return names;
}

std::vector<Step> Steps() {
  std::vector<Step> steps = LaunchSteps();
  auto add = [&](Step pick) {
    steps.push_back(Menu());
    steps.push_back(ReopenMenu());
    steps.push_back(std::move(pick));
  };
  add(Pick(SUBID_FIRST_SAVED + 39));
  add(Pick(SUBID_STANDARD));
  add(Pick(SUBID_STARTUP));
  add(Pick(SUBID_LOAD_FILE, UserActions{{}, {}, {"shortcuts/set107.shortcut"}}));
  add(Pick(SUBID_STORE_STARTUP, UserActions{{}, {true}, {}}, {"user/shortcuts/startup.shortcut"}));
  add(Pick(SUBID_SAVE_AS, SaveAs("fresh"), {"user/shortcuts/fresh.shortcut"}));
  steps.push_back(Menu());
  steps.push_back(Shutdown());
  return steps;
}

// The step during which allocation `n` (from 1) was made.
std::size_t StepOfAllocation(const SessionRecord& record, int64_t n) {
  for (std::size_t i = 0; i < record.steps.size(); ++i) {
    if (record.steps[i].CallsAfter("memory.Alloc") >= n) return i;
  }
  return record.steps.size();
}

TEST(AllocationFailureTest, EachAllocationFailingAloneIsAnsweredAndLeavesNothingBehind) {
  const FolderContents folder{false, FortySets()};
  const std::vector<Step> steps = Steps();
  const SessionRecord normal = RunSession(folder, steps);
  ASSERT_TRUE(normal.imbalances.empty() && normal.problems.empty());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // A sub-menu is opened again only after a failed build.
    ASSERT_EQ(normal.steps[i].ran, steps[i].kind != StepKind::kReopenMenu) << "step " << i;
    if (normal.steps[i].ran) ASSERT_EQ(normal.steps[i].answer, 1) << "step " << i;
  }
  const int64_t allocations = normal.steps.back().CallsAfter("memory.Alloc");
  // The path and the command at the start; then every sub-menu grows the
  // list of 40 sets several times.
  const std::size_t firstMenu = LaunchSteps().size();
  ASSERT_EQ(normal.steps[firstMenu - 1].CallsAfter("memory.Alloc"), 2);
  ASSERT_GE(normal.steps[firstMenu].CallsAfter("memory.Alloc") - 2, 3);


  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
    const SessionRecord failed = RunSession(folder, steps, [n](hostkit::FaultPlan& plan) {
      plan.RefuseCall("memory.Alloc", n);
    });
    EXPECT_EQ(failed.imbalances, std::vector<std::string>{});
    EXPECT_EQ(failed.problems, std::vector<std::string>{});
    if (n > allocations) {
      // No allocation failed: the run is the normal one.
      for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(failed.steps[i].answer, normal.steps[i].answer) << "step " << i;
      }
      break;
    }
    const std::size_t at = StepOfAllocation(normal, n);
    ASSERT_LT(at, steps.size());
    for (std::size_t i = 0; i < at; ++i) {
      EXPECT_EQ(failed.steps[i].answer, normal.steps[i].answer) << "step " << i;
    }
    const auto& outcome = failed.steps;
    switch (steps[at].kind) {
      case StepKind::kInit:
        // No copy of the library's path: the start is still accepted, but
        // the resources are looked for in an empty folder, so no command is
        // named and none is registered; the start-up set is still made and
        // reloaded.
        EXPECT_EQ(outcome[0].answer, 1);
        EXPECT_EQ(outcome[1].answer, -1);
        EXPECT_EQ(outcome[2].answer, 1);
        EXPECT_EQ(outcome[3].answer, 1);
        for (std::size_t i = 4; i + 1 < steps.size(); ++i) EXPECT_FALSE(outcome[i].ran) << "step " << i;
        break;
      case StepKind::kStart:
        // No memory for the command object: the start fails, nothing is
        // registered.
        EXPECT_EQ(outcome[at].answer, 0);
        EXPECT_EQ(outcome[at + 1].answer, 1) << "the start-up set is reloaded all the same";
        for (std::size_t i = at + 2; i + 1 < steps.size(); ++i) EXPECT_FALSE(outcome[i].ran) << "step " << i;
        break;
      case StepKind::kMenu:
        // The list could not grow: no sub-menu, nothing stored. Opened
        // again, it is whole, and every other step goes as without the
        // failure.
        EXPECT_EQ(outcome[at].answer, 0);
        EXPECT_TRUE(outcome[at].menu.entries.empty());
        if (steps[at + 1].kind == StepKind::kReopenMenu) {
          EXPECT_EQ(outcome[at + 1].menu.entries, normal.steps[at].menu.entries);
        }
        for (std::size_t i = at + 2; i < steps.size(); ++i) {
          EXPECT_EQ(outcome[i].answer, normal.steps[i].answer) << "step " << i;
          EXPECT_EQ(outcome[i].menu.entries, normal.steps[i].menu.entries) << "step " << i;
          EXPECT_EQ(outcome[i].messages, normal.steps[i].messages) << "step " << i;
        }
        break;
      default:
        ADD_FAILURE() << "a step that keeps nothing beyond its call allocated memory (step " << at << ")";
    }
  }
}

}  // namespace
}  // namespace keyfold_hardening
