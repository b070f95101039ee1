// Every call that makes a host value (a path, a text, a block of memory)
// fails alone, in turn, over a whole session: a launch that creates the
// start-up set from the host's own table, the sub-menu after every step, and
// every sub-command with the save-as dialog. The step that lost the value
// answers either exactly as without the failure or as a failed hook; it never
// writes other bytes than the session without the failure wrote, so nothing
// is copied from the wrong source or saved on an answer nobody gave; and a
// sub-menu that answers TRUE is whole and marks the set that is current.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/hardening/session_record.h"
#include "tests/support/plugin_files.h"
#include "tests/support/plugin_ids.h"

namespace keyfold_hardening {
namespace {

using namespace keyfold_test;

// Every sub-menu is followed by the user opening it again if its build
// failed, so that the next pick meets the list a whole build leaves.
std::vector<Step> Steps() {
  std::vector<Step> steps = LaunchSteps();
  steps.push_back(Menu());
  steps.push_back(ReopenMenu());
  auto add = [&](Step pick) {
    steps.push_back(std::move(pick));
    steps.push_back(Menu());
    steps.push_back(ReopenMenu());
  };
  add(Pick(SUBID_FIRST_SAVED + 1));
  add(Pick(SUBID_STANDARD));
  add(Pick(SUBID_STARTUP));
  add(Pick(SUBID_LOAD_FILE, UserActions{{}, {}, {"shortcuts/alpha.shortcut"}}));
  add(Pick(SUBID_STORE_STARTUP, UserActions{{}, {true}, {}}, {"user/shortcuts/startup.shortcut"}));
  add(Pick(SUBID_SAVE_AS, SaveAs("gamma"), {"user/shortcuts/gamma.shortcut"}));
  add(Pick(SUBID_SAVE_AS, SaveAs("alpha", {true}), {"user/shortcuts/alpha.shortcut"}));
  steps.push_back(Shutdown());
  return steps;
}

// No start-up set: the launch copies it from the host's table.
const FolderContents kFolder{false, {"alpha", "beta"}};

// How each kind of step answers when its hook has failed.
int32_t FailedAnswer(StepKind kind) {
  switch (kind) {
    case StepKind::kMessage:
      return -1;
    case StepKind::kStart:
    case StepKind::kMenu:
    case StepKind::kReopenMenu:
    case StepKind::kPick:
      return 0;
    default:
      return 1;  // the entry's own actions have no failure to answer here
  }
}

// The label (without the marker) of the checked entry; nothing when none is.
std::optional<std::string> MarkedLabel(const hostkit::SubMenu& menu) {
  for (const auto& entry : menu.entries) {
    if (entry.Checked()) return entry.Text();
  }
  return std::nullopt;
}

// Each entry as "<id> <label as stored>", so that a difference reads plainly.
std::vector<std::string> Entries(const hostkit::SubMenu& menu) {
  std::vector<std::string> entries;
  for (const auto& entry : menu.entries) entries.push_back(std::to_string(entry.id) + " " + entry.label);
  return entries;
}

// The step during which call `n` of `function` was made.
std::size_t StepOfCall(const SessionRecord& record, const std::string& function, int64_t n) {
  std::size_t step = 0;
  while (step < record.steps.size() && record.steps[step].CallsAfter(function) < n) ++step;
  return step;
}

void ExpectSameStep(const StepOutcome& run, const StepOutcome& normal, std::size_t i) {
  SCOPED_TRACE("step " + std::to_string(i));
  EXPECT_EQ(run.ran, normal.ran);
  EXPECT_EQ(run.answer, normal.answer);
  EXPECT_EQ(Entries(run.menu), Entries(normal.menu));
  EXPECT_EQ(run.messages, normal.messages);
  EXPECT_EQ(run.questions, normal.questions);
  EXPECT_EQ(run.written, normal.written);
}

// What the step that lost the value may do, and what follows from it.
void ExpectFailedOrUnchanged(const SessionRecord& run, const SessionRecord& normal,
                             const std::vector<Step>& steps, std::size_t at) {
  const StepOutcome& failed = run.steps[at];
  const StepOutcome& expected = normal.steps[at];
  const bool asNormal = failed.answer == expected.answer;
  EXPECT_TRUE(asNormal || failed.answer == FailedAnswer(steps[at].kind))
      << "step " << at << " answered " << failed.answer;

  // Whatever the step wrote is what it writes without the failure: no copy
  // from another source, no save on an answer nobody gave.
  for (const auto& [file, bytes] : failed.written) {
    auto same = expected.written.find(file);
    EXPECT_TRUE(same != expected.written.end() && same->second == bytes) << "step " << at << " wrote " << file;
  }
  if (asNormal && steps[at].kind == StepKind::kMenu) {
    // A build that answers TRUE holds every entry and the mark that belong.
    EXPECT_EQ(Entries(failed.menu), Entries(expected.menu)) << "step " << at;
  }
  if (!asNormal && steps[at].kind == StepKind::kPick) {
    // Told once, in the plug-in's words.
    EXPECT_EQ(failed.messages, std::vector<std::string>{PluginString(IDS_ERROR)}) << "step " << at;
  }
  if (!asNormal && steps[at].kind == StepKind::kStart) {
    for (std::size_t i = at + 1; i < steps.size(); ++i) {
      if (steps[i].kind == StepKind::kMenu || steps[i].kind == StepKind::kPick) {
        EXPECT_FALSE(run.steps[i].ran) << "step " << i << " found a command of a failed start";
      }
    }
  }
}

std::vector<std::string> Labels(const hostkit::SubMenu& menu) {
  std::vector<std::string> labels;
  for (const auto& entry : menu.entries) labels.push_back(entry.Text());
  return labels;
}

// A failed pick may leave the mark where it was or on no entry; the menu is
// otherwise the one without the failure, less a set that was not saved.
void ExpectMenuAfterFailedPick(const SessionRecord& run, const SessionRecord& normal, std::size_t at) {
  const std::size_t menu = at + 1;
  const StepOutcome& after = run.steps[menu];
  if (!after.ran || !after.menu.built) return;
  const std::optional<std::string> mark = MarkedLabel(after.menu);
  const std::optional<std::string> before = MarkedLabel(run.steps[at - 2].menu);
  EXPECT_TRUE(!mark || mark == before || mark == MarkedLabel(normal.steps[menu].menu))
      << "step " << menu << " marks " << *mark;
  std::vector<std::string> expected = Labels(normal.steps[menu].menu);
  const std::string prefix = "user/shortcuts/";
  for (const auto& [file, bytes] : normal.steps[at].written) {
    if (run.steps[at].written.count(file) != 0 || file.rfind(prefix, 0) != 0) continue;
    const std::string label = file.substr(prefix.size(), file.size() - prefix.size() - std::string(".shortcut").size());
    expected.erase(std::remove(expected.begin(), expected.end(), label), expected.end());
  }
  EXPECT_EQ(Labels(after.menu), expected) << "step " << menu;
}

struct Creation {
  const char* function;
};

class ValueFailureTest : public ::testing::TestWithParam<Creation> {};

TEST_P(ValueFailureTest, EachValueMissingAloneFailsItsHookAndNothingElse) {
  const std::string function = GetParam().function;
  const std::vector<Step> steps = Steps();
  const SessionRecord normal = RunSession(kFolder, steps);
  ASSERT_TRUE(normal.imbalances.empty() && normal.problems.empty());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // A sub-menu is opened again only after a failed build.
    ASSERT_EQ(normal.steps[i].ran, steps[i].kind != StepKind::kReopenMenu) << "step " << i;
    if (normal.steps[i].ran) ASSERT_EQ(normal.steps[i].answer, 1) << "step " << i;
  }
  ASSERT_EQ(normal.steps[2].written.count("user/shortcuts/startup.shortcut"), 1u)
      << "the launch creates the start-up set";
  const int64_t calls = normal.steps.back().CallsAfter(function);
  ASSERT_GT(calls, 0) << function << " is called in a whole session";

  for (int64_t n = 1; n <= calls; ++n) {
    const std::size_t at = StepOfCall(normal, function, n);
    SCOPED_TRACE(function + " call " + std::to_string(n) + " fails (step " + std::to_string(at) + ")");
    const SessionRecord run =
        RunSession(kFolder, steps, [&](hostkit::FaultPlan& plan) { plan.RefuseCall(function, n); });
    EXPECT_EQ(run.imbalances, std::vector<std::string>{});
    EXPECT_EQ(run.problems, std::vector<std::string>{});
    for (std::size_t i = 0; i < at; ++i) ExpectSameStep(run.steps[i], normal.steps[i], i);
    ExpectFailedOrUnchanged(run, normal, steps, at);

    const StepKind kind = steps[at].kind;
    const bool asNormal = run.steps[at].answer == normal.steps[at].answer;
    std::size_t rest = at + 1;
    if (!asNormal && kind == StepKind::kMenu) {
      // Opened again, the sub-menu is whole.
      EXPECT_TRUE(run.steps[at + 1].ran);
      EXPECT_EQ(Entries(run.steps[at + 1].menu), Entries(normal.steps[at].menu));
      rest = at + 2;
    }
    if ((asNormal && kind != StepKind::kMessage && kind != StepKind::kInit) || kind == StepKind::kMenu) {
      // Nothing of the plug-in's state was lost: the rest of the session is
      // the normal one.
      for (std::size_t i = rest; i < steps.size(); ++i) ExpectSameStep(run.steps[i], normal.steps[i], i);
    } else if (kind == StepKind::kPick) {
      ExpectMenuAfterFailedPick(run, normal, at);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Creations, ValueFailureTest,
                         ::testing::Values(Creation{"memory.Alloc"}, Creation{"path.Create"},
                                           Creation{"path.CreateFromText"}, Creation{"path.CreateFromString"},
                                           Creation{"path.Copy"}, Creation{"string.Create"},
                                           Creation{"string.CreateFromText"}, Creation{"string.Copy"}),
                         [](const ::testing::TestParamInfo<Creation>& info) {
                           std::string name = info.param.function;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace
}  // namespace keyfold_hardening
