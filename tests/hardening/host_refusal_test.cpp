// Every function any host may refuse says no from its k-th call on, for every k
// at which the plug-in calls it in the hardening session: start,
// KF_MSG_RELOAD_STARTUP_SET, the sub-menus and every sub-command, the save-as
// dialog included. Whatever the host refuses, the plug-in answers as it is
// meant to, tells the user of a failure once, writes no file the user did not
// ask for, names no file outside the user folder, and gives back everything it
// was given. A refusal the plug-in must read as a failure fails the step, which
// then loads, saves and copies nothing, or changes nothing at all
// (failed_step.h); one it must take as the host's answer ("no such file",
// "cancelled") has a rule that says what follows. Every function of the list
// has its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostkit/faults.h"
#include "tests/hardening/failed_step.h"
#include "tests/hardening/session_script.h"
#include "tests/hardening/set_versions.h"
#include "tests/support/plugin_files.h"
#include "tests/support/plugin_ids.h"

namespace keyfold_hardening {
namespace {

using namespace keyfold_test;

const FolderContents kFolder{false, {"alpha", "beta"}};

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = SessionSteps(kFolder);
  return steps;
}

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

// How the plug-in must read the function's refusal.
enum class Reading {
  kFailure,  // as a failure of what it needed: a lost value, a request not done
  kAnswer,   // as the host's answer: no such file, no entry, the user backed out
};

struct Row {
  Reading reading;
  Rule rule;  // what the refusal must lead to, beyond the rules every run keeps
};

bool IsMenu(StepKind kind) { return kind == StepKind::kMenu || kind == StepKind::kReopenMenu; }

void ExpectNotRegistered(const SessionRecord& run) {
  for (std::size_t i = kFirstMenuStep; i < kShutdownStep; ++i) {
    EXPECT_FALSE(run.steps[i].ran) << "step " << i << " found a registered command";
  }
}

// The start-up set is made before the command is registered, so only a
// start that fails before the copy leaves the folder as it was.
void ExpectFailedStart(const SessionRecord& run, bool beforeCopy) {
  EXPECT_EQ(run.steps[kStartStep].answer, 0);
  if (beforeCopy) {
    EXPECT_TRUE(run.steps[kStartStep].changed.empty()) << "a failed start wrote a file";
  }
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
  for (std::size_t step : kSaveAsSteps) {
    if (r.From(step)) ExpectQuietNothing(run, step);
  }
}

// A failure the user hears of: told once, nothing written.
void ExpectToldAndUnwritten(const SessionRecord& run, std::size_t step) {
  EXPECT_EQ(run.steps[step].messages, std::vector<std::string>{PluginString(IDS_ERROR)}) << "step " << step;
  EXPECT_TRUE(run.steps[step].changed.empty()) << "step " << step;
}

// What a failed write over a set changed: at most its previous version,
// kept before the write; the set itself is as it was.
void ExpectOnlyPreviousKept(const SessionRecord& run, std::size_t step) {
  for (const std::string& file : run.steps[step].changed) {
    EXPECT_TRUE(file.ends_with(".shortcut.previous")) << "step " << step << " wrote " << file;
  }
}


// Every sub-menu built from the step after the first refusal on.
template <typename Check>
void ForEachLaterMenu(const SessionRecord& run, const Refusal& r, Check check) {
  for (std::size_t step = r.firstStep + 1; step < Steps().size(); ++step) {
    if (IsMenu(Steps()[step].kind) && run.steps[step].menu.built) {
      SCOPED_TRACE("step " + std::to_string(step));
      check(run.steps[step].menu);
    }
  }
}

std::vector<std::string> SavedLabels(const hostkit::SubMenu& menu) {
  std::vector<std::string> labels;
  for (const auto& entry : menu.entries) {
    if (entry.id >= SUBID_FIRST_SAVED) labels.push_back(entry.Text());
  }
  return labels;
}

// The host answered "not a folder", "not hidden" or "not a package" for
// the entry that is one: from then on it is listed as a set.
Rule ListsFromThenOn(const std::string& label) {
  return [label](const SessionRecord& run, const Refusal& r) {
    ForEachLaterMenu(run, r, [&](const hostkit::SubMenu& menu) {
      const auto labels = SavedLabels(menu);
      EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label << " is not listed";
    });
  };
}

// The listing ends early or names no entry: the sub-menus built after it
// list no saved set.
void ListsNoSetFromThenOn(const SessionRecord& run, const Refusal& r) {
  ForEachLaterMenu(run, r, [](const hostkit::SubMenu& menu) {
    EXPECT_EQ(SavedLabels(menu), std::vector<std::string>{});
  });
}

const std::map<std::string, Row, std::less<>>& Rows() {
  static const std::map<std::string, Row, std::less<>> rows = {
      {"memory.Alloc",
       {Reading::kFailure,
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
            for (std::size_t step = r.firstStep; step < Steps().size(); ++step) {
              if (IsMenu(Steps()[step].kind) && run.steps[step].ran) {
                EXPECT_EQ(run.steps[step].answer, 0) << "step " << step;
              }
            }
          }
        }}},
      {"path.Create", {Reading::kFailure, nullptr}},
      {"path.CreateFromText", {Reading::kFailure, nullptr}},
      {"path.CreateFromString", {Reading::kFailure, nullptr}},
      {"path.Copy", {Reading::kFailure, nullptr}},
      {"string.Create", {Reading::kFailure, nullptr}},
      {"string.CreateFromText", {Reading::kFailure, nullptr}},
      {"string.Copy", {Reading::kFailure, nullptr}},
      {"container.SetString",
       {Reading::kFailure,
        [](const SessionRecord& run, const Refusal& r) {
          // An entry the host could not store leaves the menu incomplete:
          // the build fails rather than show it so.
          for (std::size_t step = r.firstStep; step < Steps().size(); ++step) {
            if (IsMenu(Steps()[step].kind) && run.steps[step].ran) {
              EXPECT_EQ(run.steps[step].answer, 0) << "step " << step;
            }
          }
        }}},
      {"file.GetFolder",
       {Reading::kFailure,
        [](const SessionRecord& run, const Refusal& r) {
          // No user folder: no standard set to be found, and no path made
          // without it (checked for every run).
          if (r.k == 1) ExpectFailedStart(run, true);
        }}},
      {"file.FileExists",
       {Reading::kAnswer,
        [](const SessionRecord& run, const Refusal& r) {
          if (r.k == 1) ExpectFailedStart(run, true);
          // Where the first question of a sub-command finds no file or
          // folder.
          const Step& step = Steps()[r.firstStep];
          if (r.firstInStep && step.kind == StepKind::kPick &&
              (step.value == SUBID_SAVE_AS || step.value == SUBID_STARTUP || step.value == SUBID_STANDARD ||
               step.value == SUBID_RESTORE_PREVIOUS)) {
            ExpectReportedFailure(run, r.firstStep);
          }
          // A set the host cannot load, said to have no previous version.
          for (std::size_t broken : kLoadBrokenSteps) {
            if (r.firstInStep && r.firstStep == broken) ExpectReportedFailure(run, broken);
          }
        }}},
      {"file.CopyFile",
       {Reading::kFailure,
        [](const SessionRecord& run, const Refusal& r) {
          // The start copies the host's table; every later copy keeps or
          // swaps a set's versions, and once it fails, no set is written
          // over and the failure is told once.
          if (r.k == 1) {
            ExpectFailedStart(run, true);
            return;
          }
          for (std::size_t step : kOverwritingSteps) {
            if (!r.From(step)) continue;
            ExpectToldAndUnwritten(run, step);
            // The dialog tells of the failed save itself and answers TRUE.
            EXPECT_EQ(run.steps[step].answer, Steps()[step].value == SUBID_SAVE_AS ? 1 : 0) << "step " << step;
          }
          for (std::size_t step : kRestoringSteps) {
            if (step > r.firstStep || (step == r.firstStep && r.firstInStep)) {
              EXPECT_EQ(run.steps[step].answer, 0) << "step " << step;
              ExpectToldAndUnwritten(run, step);
            }
          }
        }}},
      {"file.SelectFile",
       {Reading::kAnswer, [](const SessionRecord& run, const Refusal&) { ExpectQuietNothing(run, kLoadFileStep); }}},
      {"browser.Create",
       {Reading::kFailure,
        [](const SessionRecord& run, const Refusal& r) {
          for (std::size_t step = r.firstStep; step < Steps().size(); ++step) {
            if (!IsMenu(Steps()[step].kind) || !run.steps[step].ran) continue;
            EXPECT_EQ(run.steps[step].answer, 0) << "step " << step;
            EXPECT_TRUE(run.steps[step].menu.entries.empty()) << "step " << step;
          }
        }}},
      {"browser.Init", {Reading::kAnswer, ListsNoSetFromThenOn}},
      {"browser.Next", {Reading::kAnswer, ListsNoSetFromThenOn}},
      {"browser.IsFolder", {Reading::kAnswer, ListsFromThenOn("folder")}},
      {"browser.IsHidden", {Reading::kAnswer, ListsFromThenOn(".hidden")}},
      {"browser.IsPackage", {Reading::kAnswer, ListsFromThenOn("bundle")}},
      {"browser.GetFileName", {Reading::kAnswer, ListsNoSetFromThenOn}},
      {"message.Show",
       {Reading::kAnswer,
        [](const SessionRecord& run, const Refusal& r) {
          // A question that cannot be shown reads as No: nothing is
          // replaced, restored or loaded instead, and nothing can be told.
          for (std::size_t step : kOverwritingSteps) {
            if (r.From(step)) ExpectQuietNothing(run, step);
          }
          for (std::size_t step : kRestoringSteps) {
            if (!r.From(step)) continue;
            EXPECT_TRUE(run.steps[step].messages.empty()) << "step " << step;
            EXPECT_TRUE(run.steps[step].changed.empty()) << "step " << step;
          }
          for (std::size_t step : kLoadBrokenSteps) {
            if (!r.From(step)) continue;
            EXPECT_EQ(run.steps[step].answer, 0) << "step " << step;
            EXPECT_TRUE(run.steps[step].messages.empty()) << "step " << step;
            EXPECT_EQ(run.steps[step].requests.size(), 1u) << "step " << step << " loaded the previous version";
          }
        }}},
      {"resource.Load",
       {Reading::kFailure,
        [](const SessionRecord& run, const Refusal&) {
          EXPECT_EQ(run.steps[kResourcesStep].answer, -1);
          EXPECT_EQ(run.steps[kStartStep].answer, 1);
          ExpectNotRegistered(run);
        }}},
      {"resource.GetString",
       {Reading::kAnswer,
        [](const SessionRecord& run, const Refusal& r) {
          // The command's name reads empty: started, but without the
          // command.
          if (r.k == 1) {
            EXPECT_EQ(run.steps[kStartStep].answer, 1);
            ExpectNotRegistered(run);
          }
        }}},
      {"bitmap.Create",
       {Reading::kFailure, [](const SessionRecord& run, const Refusal&) { ExpectFailedStart(run, false); }}},
      {"bitmap.LoadFile",
       {Reading::kFailure, [](const SessionRecord& run, const Refusal&) { ExpectFailedStart(run, false); }}},
      {"command.Register",
       {Reading::kFailure, [](const SessionRecord& run, const Refusal&) { ExpectFailedStart(run, false); }}},
      {"dialog.Create", {Reading::kAnswer, ExpectSaveAsUnopened}},
      {"dialog.LoadLayout", {Reading::kAnswer, ExpectSaveAsUnopened}},
      {"dialog.OpenModal", {Reading::kAnswer, ExpectSaveAsUnopened}},
      // The name reads empty: the dialog stays open until the user backs
      // out.
      {"dialog.GetFieldText", {Reading::kAnswer, ExpectSaveAsUnopened}},
      {"dialog.RequestClose",
       {Reading::kAnswer,
        [](const SessionRecord& run, const Refusal& r) {
          // The set is saved before the dialog asks to close (a set written
          // over after its previous version is kept); the dialog that will
          // not close is closed by the user, which hands no name back.
          for (std::size_t step : kSaveAsSteps) {
            if (!r.From(step)) continue;
            EXPECT_EQ(run.steps[step].answer, 1) << "step " << step;
            const auto& requests = run.steps[step].requests;
            const std::size_t kept = step == kSaveNewStep ? 0 : 1;
            EXPECT_TRUE(requests.size() == kept + 1 && requests[kept].starts_with("shortcut.SaveSet(") &&
                        requests[kept].ends_with(") -> TRUE"))
                << "step " << step << " saved no set";
            if (kept == 1) {
              EXPECT_TRUE(requests[0].starts_with("file.CopyFile(") && requests[0].ends_with(") -> TRUE"))
                  << "step " << step << " kept no previous version";
            }
          }
        }}},
      {"shortcut.LoadSet",
       {Reading::kFailure,
        [](const SessionRecord& run, const Refusal& r) {
          if (r.k == 1) { EXPECT_EQ(run.steps[kReloadStep].answer, -1); }
          for (std::size_t step : {kLoadListedStep, kLoadStandardStep, kLoadFileStep, kLoadBrokenTakenStep}) {
            if (r.From(step)) ExpectReportedFailure(run, step);
          }
          // A restore that cannot load the set it restored fails once the
          // versions have changed places.
          for (std::size_t step : {kRestoreStep, kRestoreBackStep, kRestoreStandardStep}) {
            if (r.From(step)) ExpectReportedFailure(run, step);
          }
          if (r.From(kLoadBrokenDeclinedStep)) {
            EXPECT_EQ(run.steps[kLoadBrokenDeclinedStep].answer, 0);
            EXPECT_TRUE(run.steps[kLoadBrokenDeclinedStep].messages.empty());
          }
        }}},
      {"shortcut.SaveSet",
       {Reading::kAnswer,
        [](const SessionRecord& run, const Refusal& r) {
          if (r.From(kStoreStartupStep)) {
            ExpectReportedFailure(run, kStoreStartupStep);
            ExpectOnlyPreviousKept(run, kStoreStartupStep);
          }
          // A save that fails in the dialog is reported there; the
          // sub-command still answers TRUE, and the next sub-menu marks no
          // entry.
          for (std::size_t step : kSaveAsSteps) {
            if (!r.From(step)) continue;
            EXPECT_EQ(run.steps[step].answer, 1) << "step " << step;
            EXPECT_EQ(run.steps[step].messages, std::vector<std::string>{PluginString(IDS_ERROR)});
            ExpectOnlyPreviousKept(run, step);
            for (const auto& entry : run.steps[step + 1].menu.entries) EXPECT_FALSE(entry.Checked()) << "step " << step + 1;
          }
          for (std::size_t step = r.firstStep; step < Steps().size(); ++step) {
            EXPECT_EQ(run.steps[step].requestsAfterRefusal, std::vector<std::string>{}) << "step " << step;
          }
        }}},
      {"shortcut.PostUpdate",
       {Reading::kFailure,
        [](const SessionRecord& run, const Refusal&) {
          // Its answer is not the plug-in's concern.
          EXPECT_EQ(run.steps[kReloadStep].answer, 1);
        }}},
  };
  return rows;
}

// Whether the last sub-menu before `step` was built and lacks entry `id`.
// (A build that failed may still have listed the sets.)
bool ShownMenuLacks(const SessionRecord& run, std::size_t step, int32_t id) {
  for (std::size_t i = step; i-- > 0;) {
    if (!IsMenu(Steps()[i].kind) || !run.steps[i].ran) continue;
    const auto& entries = run.steps[i].menu.entries;
    return run.steps[i].menu.built &&
           std::none_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.id == id; });
  }
  return false;
}

// What every run keeps, whatever is refused: steps before the first
// refusal go as without it, and a later step answers as without it or as
// failed.
void ExpectSound(const SessionRecord& run, const SessionRecord& normal, const Refusal& r) {
  const std::vector<Step>& steps = Steps();
  EXPECT_EQ(run.imbalances, std::vector<std::string>{});
  EXPECT_EQ(run.problems, std::vector<std::string>{});
  ExpectNoVersionLost(run);
  // A failure the user must hear of is said once, in the plug-in's words;
  // without the message box or a text for it, it goes unsaid.
  const bool canTell = r.function != "message.Show" && r.function != "string.Create";
  const std::string error = PluginString(IDS_ERROR);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    const StepOutcome& outcome = run.steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    if (!outcome.ran) continue;
    if (i < r.firstStep) ExpectSameStep(outcome, normal.steps[i], i);
    const std::vector<std::string> mayWrite = FilesStepMayWrite(run, steps, i);
    for (const std::string& changed : outcome.changed) {
      EXPECT_NE(std::find(mayWrite.begin(), mayWrite.end(), changed), mayWrite.end()) << "wrote " << changed;
    }
    EXPECT_EQ(outcome.namedOutside, std::vector<std::string>{}) << "a file outside the user folder";
    for (const std::string& text : outcome.messages) EXPECT_TRUE(text == error || text.empty()) << text;
    switch (step.kind) {
      case StepKind::kInit:
        // The host's table and the library's path are sound: no refusal of
        // a service makes the plug-in refuse the host.
        EXPECT_EQ(outcome.answer, 1);
        break;
      case StepKind::kMessage:
        // Handled as without the refusal, or failed.
        EXPECT_TRUE(outcome.answer == normal.steps[i].answer || outcome.answer == -1) << outcome.answer;
        break;
      case StepKind::kStart:
        // A failed start registers nothing.
        if (outcome.answer == 0) {
          ExpectNotRegistered(run);
        } else {
          EXPECT_EQ(outcome.answer, 1);
        }
        break;
      case StepKind::kMenu:
      case StepKind::kReopenMenu: {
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
          EXPECT_EQ(outcome.messages.size(), canTell && !DeclinedPreviousVersion(step, outcome) ? 1u : 0u);
        } else if (step.value != SUBID_SAVE_AS) {
          EXPECT_TRUE(outcome.messages.empty());
        } else {
          EXPECT_LE(outcome.messages.size(), 1u);
        }
        // A saved set's id that the last sub-menu did not show names none.
        if (step.value >= SUBID_FIRST_SAVED && ShownMenuLacks(run, i, step.value)) {
          EXPECT_EQ(outcome.answer, 0) << "loaded a set the sub-menu did not list";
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

class HostRefusalTest : public ::testing::TestWithParam<std::string> {};

TEST_P(HostRefusalTest, EveryCallSiteSayingNoIsAnsweredSoundly) {
  const std::string& function = GetParam();
  const auto row = Rows().find(function);
  ASSERT_TRUE(row != Rows().end()) << "any host may refuse " << function
                               << ", and nothing says what that must lead to: give it a row";
  ASSERT_TRUE(row->second.reading == Reading::kFailure || row->second.rule)
      << "a refusal taken as the host's answer needs a rule that says what follows";
  SessionRecord normal;
  ASSERT_NO_FATAL_FAILURE(RunNormally(kFolder, Steps(), normal));
  const int64_t calls = normal.steps.back().CallsAfter(function);
  // A row that the session never reaches would check nothing.
  ASSERT_GT(calls, 0) << function << " is not called in a whole session: drive it or drop its row";

  for (int64_t k = 1; k <= calls; ++k) {
    Refusal refusal{function, k, 0};
    while (normal.steps[refusal.firstStep].CallsAfter(function) < k) ++refusal.firstStep;
    refusal.firstInStep =
        refusal.firstStep == 0 || normal.steps[refusal.firstStep - 1].CallsAfter(function) == k - 1;
    SCOPED_TRACE(function + " refused from call " + std::to_string(k) + " (step " +
                 std::to_string(refusal.firstStep) + ")");
    const SessionRecord run =
        RunSession(kFolder, Steps(), [&](hostkit::FaultPlan& plan) { plan.RefuseFrom(function, k); });
    ExpectSound(run, normal, refusal);
    if (row->second.reading == Reading::kFailure) {
      const bool canTell = function != "string.Create";
      ExpectFailedOrAsNormal(run, normal, Steps(), refusal.firstStep, canTell);
    }
    if (row->second.rule) row->second.rule(run, refusal);
  }
}

// The rows are made from the list of what any host may refuse.
INSTANTIATE_TEST_SUITE_P(Services, HostRefusalTest, ::testing::ValuesIn(hostkit::FunctionsAnyHostMayRefuse()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

TEST(HostRefusalRows, EachIsAFunctionAnyHostMayRefuse) {
  const auto& refusable = hostkit::FunctionsAnyHostMayRefuse();
  for (const auto& [function, row] : Rows()) {
    EXPECT_NE(std::find(refusable.begin(), refusable.end(), function), refusable.end()) << function;
  }
}

// A step's count of a name no call has would read 0 for ever, and every
// "never called" check on it would pass after a rename.
TEST(HostRefusalRows, StepCallCountsRefuseNamesNoCallHas) {
  SessionRecord normal;
  ASSERT_NO_FATAL_FAILURE(RunNormally(kFolder, Steps(), normal));
  const StepOutcome& last = normal.steps.back();
  EXPECT_THROW(last.CallsAfter("shortcut.Load"), std::invalid_argument);
  EXPECT_THROW(last.CallsAfter("BuildMenu"), std::invalid_argument);
  EXPECT_GT(last.CallsAfter("shortcut.LoadSet"), 0);
  EXPECT_GT(last.CallsAfter("BuildSubMenu"), 0);
}

}  // namespace
}  // namespace keyfold_hardening
