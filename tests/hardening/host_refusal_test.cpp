// Every host service, and every function that makes a host value, says no
// from its k-th call on, for every k at which the plug-in calls it in a
// whole session: start, message 1001, the sub-menu and every sub-command,
// the save-as dialog included. Whatever the host refuses, the plug-in
// answers as it is meant to, tells the user of a failure once, writes no
// file the user did not ask for, and gives back everything it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/hardening/session_record.h"
#include "tests/support/plugin_files.h"
#include "tests/support/plugin_ids.h"

namespace keyfold_hardening {
namespace {

using namespace keyfold_test;

// Step numbers of the session below.
enum : std::size_t {
  kInitStep, kResourcesStep, kStartStep, kReloadStep, kFirstMenuStep, kLoadListedStep,
  kLoadStandardStep, kMarkStartupStep, kLoadFileStep, kStoreStartupStep, kSaveNewStep,
  kOverwriteStep, kLastMenuStep, kShutdownStep
};

std::vector<Step> Steps() {
  std::vector<Step> steps = LaunchSteps();
  steps.push_back(Menu());
  steps.push_back(Pick(SUBID_FIRST_SAVED + 1));
  steps.push_back(Pick(SUBID_STANDARD));
  steps.push_back(Pick(SUBID_STARTUP));
  steps.push_back(Pick(SUBID_LOAD_FILE, UserActions{{}, {}, {"shortcuts/alpha.shortcut"}}));
  steps.push_back(Pick(SUBID_STORE_STARTUP, UserActions{{}, {true}, {}}, {"user/shortcuts/startup.shortcut"}));
  steps.push_back(Pick(SUBID_SAVE_AS, SaveAs("gamma"), {"user/shortcuts/gamma.shortcut"}));
  steps.push_back(Pick(SUBID_SAVE_AS, SaveAs("alpha", {true}), {"user/shortcuts/alpha.shortcut"}));
  steps.push_back(Menu());
  steps.push_back(Shutdown());
  return steps;
}

const FolderContents kFolder{false, {"alpha", "beta"}};

// Where the refusals start: the k-th call of `function`, made during step
// `firstStep` of the session without refusals.
struct Refusal {
  std::string function;
  int64_t k = 0;
  std::size_t firstStep = 0;
  bool firstInStep = false;  // no earlier call of the step was refused
  bool From(std::size_t step) const { return step >= firstStep; }
};

using Rule = std::function<void(const SessionRecord&, const Refusal&)>;

struct Row {
  const char* function;
  Rule rule;  // what the refusal must lead to, beyond the rules every run keeps
};

std::ostream& operator<<(std::ostream& out, const Row& row) { return out << row.function; }

void ExpectNotRegistered(const SessionRecord& run) {
  for (std::size_t i = kFirstMenuStep; i < kShutdownStep; ++i) {
    EXPECT_FALSE(run.steps[i].ran) << "step " << i << " found a registered command";
  }
}

// The start-up set is made before the command is registered, so only a
// start that fails before the copy leaves the folder as it was.
void ExpectFailedStart(const SessionRecord& run, bool beforeCopy) {
  EXPECT_EQ(run.steps[kStartStep].answer, 0);
  if (beforeCopy) EXPECT_TRUE(run.steps[kStartStep].changed.empty()) << "a failed start wrote a file";
  ExpectNotRegistered(run);
}

void ExpectReportedFailure(const SessionRecord& run, std::size_t step) {
  EXPECT_EQ(run.steps[step].answer, 0) << "step " << step;
  EXPECT_EQ(run.steps[step].messages, std::vector<std::string>{PluginString(IDS_ERROR)}) << "step " << step;
}

// The user backed out or the dialog could not be shown: nothing said,
// nothing written.
void ExpectQuietNothing(const SessionRecord& run, std::size_t step) {
  EXPECT_EQ(run.steps[step].answer, 1) << "step " << step;
  EXPECT_TRUE(run.steps[step].messages.empty()) << "step " << step;
  EXPECT_TRUE(run.steps[step].changed.empty()) << "step " << step;
}

void ExpectSaveAsUnopened(const SessionRecord& run, const Refusal& r) {
  for (std::size_t step : {kSaveNewStep, kOverwriteStep}) {
    if (r.From(step)) ExpectQuietNothing(run, step);
  }
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"memory.Alloc",
       [](const SessionRecord& run, const Refusal& r) {
         if (r.k == 1) {  // the entry's copy of the library's path
           EXPECT_EQ(run.steps[kInitStep].answer, 1);
           EXPECT_EQ(run.steps[kResourcesStep].answer, -1);
           EXPECT_EQ(run.steps[kStartStep].answer, 1);
           ExpectNotRegistered(run);
         } else if (r.k == 2) {  // the command object
           EXPECT_EQ(run.steps[kStartStep].answer, 0);
           ExpectNotRegistered(run);
         } else {  // the saved-set list of every later sub-menu
           for (std::size_t step : {kFirstMenuStep, kLastMenuStep}) {
             if (r.From(step)) EXPECT_EQ(run.steps[step].answer, 0) << "step " << step;
           }
         }
       }},
      {"path.Create", nullptr},
      {"path.CreateFromText", nullptr},
      {"path.CreateFromString", nullptr},
      {"path.Copy", nullptr},
      {"string.Create", nullptr},
      {"string.CreateFromText", nullptr},
      {"string.Copy", nullptr},
      {"container.SetString",
       [](const SessionRecord& run, const Refusal& r) {
         // An entry the host could not store leaves the menu incomplete: the
         // build fails rather than show it so.
         for (std::size_t step : {kFirstMenuStep, kLastMenuStep}) {
           if (r.From(step)) EXPECT_EQ(run.steps[step].answer, 0) << "step " << step;
         }
       }},
      {"file.GetFolder",
       [](const SessionRecord& run, const Refusal& r) {
         // No user folder: no standard set to be found.
         if (r.k == 1) ExpectFailedStart(run, true);
       }},
      {"file.FileExists",
       [](const SessionRecord& run, const Refusal& r) {
         if (r.k == 1) ExpectFailedStart(run, true);
         // Where the first question of a sub-command finds no file or folder.
         const Step step = Steps()[r.firstStep];
         if (r.firstInStep && step.kind == StepKind::kPick &&
             (step.value == SUBID_SAVE_AS || step.value == SUBID_STARTUP || step.value == SUBID_STANDARD)) {
           ExpectReportedFailure(run, r.firstStep);
         }
       }},
      {"file.CopyFile",
       [](const SessionRecord& run, const Refusal&) { ExpectFailedStart(run, true); }},
      {"file.SelectFile",
       [](const SessionRecord& run, const Refusal&) { ExpectQuietNothing(run, kLoadFileStep); }},
      {"browser.Create",
       [](const SessionRecord& run, const Refusal& r) {
         for (std::size_t step : {kFirstMenuStep, kLastMenuStep}) {
           if (!r.From(step)) continue;
           EXPECT_EQ(run.steps[step].answer, 0) << "step " << step;
           EXPECT_TRUE(run.steps[step].menu.entries.empty()) << "step " << step;
         }
         // The list stays as the failed listing left it: empty.
         if (r.From(kFirstMenuStep)) ExpectReportedFailure(run, kLoadListedStep);
       }},
      {"browser.Init", nullptr},
      {"browser.Next", nullptr},
      {"browser.IsFolder", nullptr},
      {"browser.IsHidden", nullptr},
      {"browser.IsPackage", nullptr},
      {"browser.GetFileName", nullptr},
      {"message.Show",
       [](const SessionRecord& run, const Refusal& r) {
         // A question that cannot be shown reads as No: nothing is replaced.
         if (r.From(kStoreStartupStep)) ExpectQuietNothing(run, kStoreStartupStep);
         if (r.From(kOverwriteStep)) ExpectQuietNothing(run, kOverwriteStep);
       }},
      {"resource.Load",
       [](const SessionRecord& run, const Refusal&) {
         EXPECT_EQ(run.steps[kResourcesStep].answer, -1);
         EXPECT_EQ(run.steps[kStartStep].answer, 1);
         ExpectNotRegistered(run);
       }},
      {"resource.GetString",
       [](const SessionRecord& run, const Refusal& r) {
         // The command's name reads empty: started, but without the command.
         if (r.k == 1) {
           EXPECT_EQ(run.steps[kStartStep].answer, 1);
           ExpectNotRegistered(run);
         }
       }},
      {"bitmap.Create", [](const SessionRecord& run, const Refusal&) { ExpectFailedStart(run, false); }},
      {"bitmap.LoadFile", [](const SessionRecord& run, const Refusal&) { ExpectFailedStart(run, false); }},
      {"command.Register", [](const SessionRecord& run, const Refusal&) { ExpectFailedStart(run, false); }},
      {"dialog.Create", ExpectSaveAsUnopened},
      {"dialog.LoadLayout", ExpectSaveAsUnopened},
      {"dialog.OpenModal", ExpectSaveAsUnopened},
      {"dialog.GetFieldText",
       // The name reads empty: the dialog stays open until the user backs out.
       ExpectSaveAsUnopened},
      {"dialog.RequestClose", nullptr},
      {"shortcut.LoadSet",
       [](const SessionRecord& run, const Refusal& r) {
         if (r.k == 1) EXPECT_EQ(run.steps[kReloadStep].answer, -1);
         for (std::size_t step : {kLoadListedStep, kLoadStandardStep, kLoadFileStep}) {
           if (r.From(step)) ExpectReportedFailure(run, step);
         }
       }},
      {"shortcut.SaveSet",
       [](const SessionRecord& run, const Refusal& r) {
         if (r.From(kStoreStartupStep)) {
           ExpectReportedFailure(run, kStoreStartupStep);
           EXPECT_TRUE(run.steps[kStoreStartupStep].changed.empty());
         }
         // A save that fails in the dialog is reported there; the sub-command
         // still answers TRUE, and no entry is marked afterwards.
         for (std::size_t step : {kSaveNewStep, kOverwriteStep}) {
           if (!r.From(step)) continue;
           EXPECT_EQ(run.steps[step].answer, 1) << "step " << step;
           EXPECT_EQ(run.steps[step].messages, std::vector<std::string>{PluginString(IDS_ERROR)});
           EXPECT_TRUE(run.steps[step].changed.empty()) << "step " << step;
         }
         if (r.From(kOverwriteStep)) {
           for (const auto& entry : run.steps[kLastMenuStep].menu.entries) EXPECT_FALSE(entry.Checked());
         }
       }},
      {"shortcut.PostUpdate",
       [](const SessionRecord& run, const Refusal&) {
         // Its answer is not the plug-in's concern.
         EXPECT_EQ(run.steps[kReloadStep].answer, 1);
       }},
  };
  return rows;
}

bool Allowed(const Step& step, const std::string& changed) {
  return std::find(step.mayWrite.begin(), step.mayWrite.end(), changed) != step.mayWrite.end();
}

// What every run keeps, whatever is refused: steps before the first refusal
// go as without it, and a later step answers as without it or as failed.
void ExpectSound(const SessionRecord& run, const SessionRecord& normal, const std::vector<Step>& steps,
                 const Refusal& r) {
  EXPECT_EQ(run.imbalances, std::vector<std::string>{});
  EXPECT_EQ(run.problems, std::vector<std::string>{});
  // A failure the user must hear of is said once, in the plug-in's words;
  // without the message box or a text for it, it goes unsaid.
  const bool canTell = r.function != "message.Show" && r.function != "string.Create";
  const std::string error = PluginString(IDS_ERROR);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    const StepOutcome& outcome = run.steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    if (!outcome.ran) continue;
    for (const std::string& changed : outcome.changed) {
      EXPECT_TRUE(Allowed(step, changed)) << "wrote " << changed;
    }
    for (const std::string& text : outcome.messages) EXPECT_TRUE(text == error || text.empty()) << text;
    if (i < r.firstStep) {
      EXPECT_EQ(outcome.answer, normal.steps[i].answer) << "before the first refusal";
      EXPECT_EQ(outcome.messages, normal.steps[i].messages) << "before the first refusal";
      EXPECT_EQ(outcome.changed, normal.steps[i].changed) << "before the first refusal";
    }
    switch (step.kind) {
      case StepKind::kInit:
        // The host's table and the library's path are sound: no refusal of
        // a service makes the plug-in refuse the host.
        EXPECT_EQ(outcome.answer, 1);
        break;
      case StepKind::kMessage:
        // Handled as without the refusal, or failed; a failed message does
        // not move the check mark or show anything (checked below).
        EXPECT_TRUE(outcome.answer == normal.steps[i].answer || outcome.answer == -1) << outcome.answer;
        break;
      case StepKind::kStart:
        // A failed start registers nothing.
        if (outcome.answer == 0) {
          for (std::size_t later = i + 1; later < steps.size(); ++later) {
            if (steps[later].kind == StepKind::kMenu || steps[later].kind == StepKind::kPick) {
              EXPECT_FALSE(run.steps[later].ran) << "step " << later << " found a command of a failed start";
            }
          }
        } else {
          EXPECT_EQ(outcome.answer, 1);
        }
        break;
      case StepKind::kMenu: {
        // A menu the plug-in calls built is whole: whatever the listing
        // found, the separator and the three actions are there.
        if (outcome.menu.built) {
          for (int32_t id : {KF_MENU_SEPARATOR, SUBID_LOAD_FILE, SUBID_SAVE_AS, SUBID_STORE_STARTUP}) {
            EXPECT_TRUE(std::any_of(outcome.menu.entries.begin(), outcome.menu.entries.end(),
                                    [&](const auto& entry) { return entry.id == id; }))
                << "no entry " << id;
          }
        }
        const auto marks = std::count_if(outcome.menu.entries.begin(), outcome.menu.entries.end(),
                                         [](const auto& entry) { return entry.Checked(); });
        EXPECT_LE(marks, 1);
        break;
      }
      case StepKind::kPick:
        if (outcome.answer == 0) {
          EXPECT_EQ(outcome.messages.size(), canTell ? 1u : 0u);
        } else if (step.value != SUBID_SAVE_AS) {
          EXPECT_TRUE(outcome.messages.empty());
        } else {
          EXPECT_LE(outcome.messages.size(), 1u);
        }
        break;
      case StepKind::kShutdown:
        break;
    }
    if (step.kind != StepKind::kPick) {
      EXPECT_TRUE(outcome.messages.empty() && outcome.questions.empty()) << "the host's start or end spoke";
    }
  }
}

class HostRefusalTest : public ::testing::TestWithParam<Row> {};

TEST_P(HostRefusalTest, EveryCallSiteSayingNoIsAnsweredSoundly) {
  const Row& row = GetParam();
  const std::vector<Step> steps = Steps();
  const SessionRecord normal = RunSession(kFolder, steps);
  ASSERT_TRUE(normal.imbalances.empty() && normal.problems.empty());
  for (std::size_t i = 0; i < steps.size(); ++i) ASSERT_EQ(normal.steps[i].answer, 1) << "step " << i;
  const int64_t calls = normal.steps.back().CallsAfter(row.function);
  // A row that the session never reaches would check nothing.
  ASSERT_GT(calls, 0) << row.function << " is not called in a whole session: drive it or drop its row";

  for (int64_t k = 1; k <= calls; ++k) {
    Refusal refusal{row.function, k, 0};
    while (normal.steps[refusal.firstStep].CallsAfter(row.function) < k) ++refusal.firstStep;
    refusal.firstInStep =
        refusal.firstStep == 0 || normal.steps[refusal.firstStep - 1].CallsAfter(row.function) == k - 1;
    SCOPED_TRACE(std::string(row.function) + " refused from call " + std::to_string(k) + " (step " +
                 std::to_string(refusal.firstStep) + ")");
    const SessionRecord run = RunSession(kFolder, steps, [&](hostkit::FaultPlan& plan) {
      plan.RefuseFrom(row.function, k);
    });
    ExpectSound(run, normal, steps, refusal);
    if (row.rule) row.rule(run, refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(Services, HostRefusalTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           std::string name = info.param.function;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace
}  // namespace keyfold_hardening
