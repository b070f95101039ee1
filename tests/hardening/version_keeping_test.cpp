// Every call to the host made while a set is kept, restored or offered in
// its previous version, refused alone, one at a time: the keeps before each
// write over a set, every restore, and the loads of the set the host cannot
// load. Whatever single call fails, no version of any set is lost (the
// set's and its previous version's bytes, followed through the rest of the
// session: set_versions.h), no step tells the user more than once, and
// every block and host value comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostkit/faults.h"
#include "tests/hardening/session_script.h"
#include "tests/hardening/set_versions.h"

namespace keyfold_hardening {
namespace {

const FolderContents kFolder{false, {"alpha", "beta"}};

std::vector<std::size_t> VersionSteps() {
  std::vector<std::size_t> steps(std::begin(kOverwritingSteps), std::end(kOverwritingSteps));
  steps.insert(steps.end(), std::begin(kRestoringSteps), std::end(kRestoringSteps));
  steps.push_back(kRestoreDeclinedStep);
  steps.insert(steps.end(), std::begin(kLoadBrokenSteps), std::end(kLoadBrokenSteps));
  return steps;
}

// The request line of call `n` of file.CopyFile in `record`: every copy is
// a request.
std::string CopyRequest(const SessionRecord& record, int64_t n) {
  for (const StepOutcome& step : record.steps) {
    for (const std::string& line : step.requests) {
      if (line.starts_with("file.CopyFile(") && --n == 0) return line;
    }
  }
  return {};
}

TEST(VersionKeepingTest, NoCallFailingAloneLosesAVersion) {
  const std::vector<Step> steps = SessionSteps(kFolder);
  SessionRecord normal;
  ASSERT_NO_FATAL_FAILURE(RunNormally(kFolder, steps, normal));

  int runs = 0;
  for (const std::string& function : hostkit::FunctionsAnyHostMayRefuse()) {
    for (const std::size_t step : VersionSteps()) {
      const int64_t before = normal.steps[step - 1].CallsAfter(function);
      const int64_t after = normal.steps[step].CallsAfter(function);
      for (int64_t n = before + 1; n <= after; ++n) {
        ++runs;
        SCOPED_TRACE(function + " call " + std::to_string(n) + " refused alone (step " + std::to_string(step) + ")");
        const SessionRecord run =
            RunSession(kFolder, steps, [&](hostkit::FaultPlan& plan) { plan.RefuseCall(function, n); });
        EXPECT_EQ(run.imbalances, std::vector<std::string>{});
        EXPECT_EQ(run.problems, std::vector<std::string>{});
        EXPECT_TRUE(run.steps[step].refused) << "the call was not made where the normal run made it";
        ExpectNoVersionLost(run);
        for (std::size_t i = 0; i < run.steps.size(); ++i) {
          EXPECT_LE(run.steps[i].messages.size(), 1u) << "step " << i << " told the user more than once";
        }
      }
    }
  }
  // The copies, the questions, the loads and the values they need.
  EXPECT_GT(runs, 100);
}

// The restore of the last saved set fails at its last copy, which leaves
// the set's own version in the swap file alone: the restore after it goes
// on from that copy instead of parking the set there first.
TEST(VersionKeepingTest, RestoreFailingAtItsLastCopyLeavesNoVersionForTheNextRestoreToLose) {
  const std::vector<Step> steps = SessionSteps(kFolder);
  SessionRecord normal;
  ASSERT_NO_FATAL_FAILURE(RunNormally(kFolder, steps, normal));
  // The restore's three copies are the last three calls of its step.
  const int64_t lastCopy = normal.steps[kRestoreStep].CallsAfter("file.CopyFile");
  ASSERT_NE(CopyRequest(normal, lastCopy).find(".shortcut.swap\", "), std::string::npos)
      << CopyRequest(normal, lastCopy);
  const SessionRecord run =
      RunSession(kFolder, steps, [&](hostkit::FaultPlan& plan) { plan.RefuseCall("file.CopyFile", lastCopy); });
  ASSERT_TRUE(run.steps[kRestoreStep].refused);
  ASSERT_EQ(run.steps[kRestoreStep].answer, 0);
  ExpectNoVersionLost(run);
}

}  // namespace
}  // namespace keyfold_hardening
