#include "tests/hardening/failed_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/hardening/session_script.h"
#include "tests/support/plugin_files.h"
#include "tests/support/plugin_ids.h"

namespace keyfold_hardening {

namespace {

using keyfold_test::PluginString;

// Each entry as "<id> <label as stored>", so that a difference reads plainly.
std::vector<std::string> Entries(const hostkit::SubMenu& menu) {
  std::vector<std::string> entries;
  for (const auto& entry : menu.entries) entries.push_back(std::to_string(entry.id) + " " + entry.label);
  return entries;
}

// The labels as stored (with the marker) or as shown (without).
std::vector<std::string> Labels(const hostkit::SubMenu& menu, bool withMark) {
  std::vector<std::string> labels;
  for (const auto& entry : menu.entries) labels.push_back(withMark ? entry.label : entry.Text());
  return labels;
}

// The label (without the marker) of the checked entry; nothing when none is.
std::optional<std::string> MarkedLabel(const hostkit::SubMenu& menu) {
  for (const auto& entry : menu.entries) {
    if (entry.Checked()) return entry.Text();
  }
  return std::nullopt;
}

bool IsMenu(StepKind kind) { return kind == StepKind::kMenu || kind == StepKind::kReopenMenu; }

// The files below the outer folder that the normal run wrote at step `at`
// and the run did not, and what a later step may therefore do otherwise.
class Unwritten {
 public:
  Unwritten(const StepOutcome& run, const StepOutcome& normal) {
    const std::string sets = "user/shortcuts/";
    const std::string suffix = ".shortcut";
    for (const auto& [file, bytes] : normal.written) {
      if (run.written.count(file) != 0) continue;
      files_.push_back(file);
      if (file.starts_with(sets) && file.ends_with(suffix)) {
        labels_.push_back(file.substr(sets.size(), file.size() - sets.size() - suffix.size()));
      }
    }
  }
  // Lines that name none of the files, labels that are none of their sets.
  std::vector<std::string> Lines(std::vector<std::string> lines) const {
    std::erase_if(lines, [&](const std::string& line) { return Names(line); });
    return lines;
  }
  std::vector<std::string> Labels(std::vector<std::string> labels) const {
    std::erase_if(labels, [&](const std::string& label) {
      return std::find(labels_.begin(), labels_.end(), label) != labels_.end();
    });
    return labels;
  }
  std::map<std::string, std::string, std::less<>> Files(std::map<std::string, std::string, std::less<>> files) const {
    std::erase_if(files, [&](const auto& file) { return Names(file.first); });
    return files;
  }
  // Whether `lines` name one of the files: the normal run used it there.
  bool AnyNamed(const std::vector<std::string>& lines) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return Names(line); });
  }

 private:
  bool Names(const std::string& text) const {
    return std::any_of(files_.begin(), files_.end(),
                       [&](const std::string& file) { return text.find(file) != std::string::npos; });
  }
  std::vector<std::string> files_;
  std::vector<std::string> labels_;
};

// The step during which call `n` of `function` was made.
std::size_t StepOfCall(const SessionRecord& record, const std::string& function, int64_t n) {
  std::size_t step = 0;
  while (step < record.steps.size() && record.steps[step].CallsAfter(function) < n) ++step;
  return step;
}

}  // namespace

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

void ExpectSameStep(const StepOutcome& run, const StepOutcome& normal, std::size_t i) {
  SCOPED_TRACE("step " + std::to_string(i));
  EXPECT_EQ(run.ran, normal.ran);
  EXPECT_EQ(run.answer, normal.answer);
  EXPECT_EQ(Entries(run.menu), Entries(normal.menu));
  EXPECT_EQ(run.messages, normal.messages);
  EXPECT_EQ(run.questions, normal.questions);
  EXPECT_EQ(run.requests, normal.requests);
  EXPECT_EQ(run.changed, normal.changed);
  EXPECT_EQ(run.written, normal.written);
  EXPECT_EQ(run.table, normal.table);
}

bool ExpectFailedOrAsNormal(const SessionRecord& run, const SessionRecord& normal, const std::vector<Step>& steps,
                            std::size_t at, bool canTell) {
  const StepOutcome& got = run.steps[at];
  const StepOutcome& want = normal.steps[at];
  const StepKind kind = steps[at].kind;
  const bool failed = got.answer != want.answer && got.answer == FailedAnswer(kind);
  if (!failed) {
    EXPECT_EQ(got.answer, want.answer) << "step " << at << " answered neither as normal nor as failed";
    ExpectSameStep(got, want, at);
    return false;
  }
  SCOPED_TRACE("step " + std::to_string(at) + ", failed");
  EXPECT_EQ(got.requestsAfterRefusal, std::vector<std::string>{}) << "loaded, saved or copied after the loss";
  // Nothing was left for the user to answer: the answer could not be acted on.
  EXPECT_EQ(got.askedAfterRefusal, std::vector<std::string>{}) << "asked the user after the loss";
  // What was written before the loss was written as in the normal run.
  for (const auto& [file, bytes] : got.written) {
    auto same = want.written.find(file);
    EXPECT_TRUE(same != want.written.end() && same->second == bytes) << "wrote " << file;
  }
  if (kind == StepKind::kPick && canTell) {
    // Told once, in the plug-in's words.
    EXPECT_EQ(got.messages, std::vector<std::string>{PluginString(IDS_ERROR)});
  } else if (kind != StepKind::kPick) {
    EXPECT_EQ(got.messages, std::vector<std::string>{}) << "the host's start or end spoke";
  }
  return true;
}

void ExpectLaterSteps(const SessionRecord& run, const SessionRecord& normal, const std::vector<Step>& steps,
                      std::size_t at, bool failed) {
  const StepKind kind = steps[at].kind;
  std::size_t next = at + 1;
  if (failed && kind == StepKind::kMenu) {
    // Opened again, the sub-menu is whole.
    EXPECT_TRUE(run.steps[next].ran) << "step " << next;
    EXPECT_EQ(Entries(run.steps[next].menu), Entries(normal.steps[at].menu)) << "step " << next;
    ++next;
  }
  // The entry may lose its copy of the library's path, and with it the
  // resources and the command, without failing: it has no failure to
  // answer.
  const bool pathLost = kind == StepKind::kInit && run.steps[kResourcesStep].answer != normal.steps[kResourcesStep].answer;
  if (IsMenu(kind) || (!failed && !pathLost)) {
    // Nothing of the plug-in's state was lost: the rest of the session is
    // the normal one.
    for (std::size_t i = next; i < steps.size(); ++i) ExpectSameStep(run.steps[i], normal.steps[i], i);
    return;
  }

  const Unwritten unwritten(run.steps[at], normal.steps[at]);
  const bool launch = at <= kStartStep;
  const bool registered = run.steps[kFirstMenuStep].ran;
  if (failed && kind == StepKind::kStart) {
    EXPECT_FALSE(registered) << "a failed start registered its command";
  }
  bool tablesAgree = run.steps[at].table == normal.steps[at].table;
  // After a failed pick the mark may stay where it was, move as without the
  // failure or be on no entry, until a later pick moves it.
  bool markKept = kind != StepKind::kPick;
  std::optional<std::string> markBefore;
  for (std::size_t i = 0; i < at; ++i) {
    if (run.steps[i].menu.built) markBefore = MarkedLabel(run.steps[i].menu);
  }
  for (std::size_t i = next; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i) + " after step " + std::to_string(at) + " failed");
    const Step& step = steps[i];
    const StepOutcome& got = run.steps[i];
    const StepOutcome& want = normal.steps[i];
    if ((IsMenu(step.kind) || step.kind == StepKind::kPick) && launch && !registered) {
      EXPECT_FALSE(got.ran) << "a command of a launch that registered none";
      tablesAgree = got.table == want.table;
      continue;
    }
    EXPECT_EQ(got.ran, want.ran);
    if (!got.ran || !want.ran) continue;
    if (pathLost && i == kResourcesStep) {
      // Without its copy of the library's path the entry finds no resources.
      EXPECT_EQ(got.answer, -1);
    } else {
      EXPECT_EQ(got.answer, want.answer) << "the loss was remembered";
    }
    EXPECT_EQ(got.messages, want.messages);
    EXPECT_EQ(got.questions, want.questions);
    EXPECT_EQ(unwritten.Lines(got.requests), unwritten.Lines(want.requests));
    if (tablesAgree && !unwritten.AnyNamed(want.requests)) {
      // From the same table, the same table and the same bytes saved.
      EXPECT_EQ(got.table, want.table);
      EXPECT_EQ(unwritten.Lines(got.changed), unwritten.Lines(want.changed));
      EXPECT_EQ(unwritten.Files(got.written), unwritten.Files(want.written));
    } else {
      // Another table saved: other bytes, in the files the user named.
      for (const std::string& file : got.changed) {
        EXPECT_NE(std::find(step.mayWrite.begin(), step.mayWrite.end(), file), step.mayWrite.end()) << file;
      }
    }
    tablesAgree = got.table == want.table;
    if (IsMenu(step.kind)) {
      EXPECT_EQ(got.menu.built, want.menu.built);
      if (markKept) {
        EXPECT_EQ(unwritten.Labels(Labels(got.menu, true)), unwritten.Labels(Labels(want.menu, true)));
      } else {
        EXPECT_EQ(unwritten.Labels(Labels(got.menu, false)), unwritten.Labels(Labels(want.menu, false)));
        const std::optional<std::string> mark = MarkedLabel(got.menu);
        EXPECT_TRUE(!mark || mark == markBefore || mark == MarkedLabel(want.menu)) << "marks " << *mark;
      }
    }
    if (step.kind == StepKind::kPick && step.value != SUBID_LOAD_FILE) markKept = true;
  }
}

void ExpectEachCallRefusedAlone(
    const FolderContents& contents, const std::string& function,
    const std::function<void(const SessionRecord& run, const SessionRecord& normal, std::size_t at)>& more) {
  const std::vector<Step> steps = SessionSteps(contents);
  SessionRecord normal;
  ASSERT_NO_FATAL_FAILURE(RunNormally(contents, steps, normal));
  const int64_t calls = normal.steps.back().CallsAfter(function);
  ASSERT_GT(calls, 0) << function << " is called in a whole session";

  // One more than there are: the run is the normal one.
  for (int64_t n = 1; n <= calls + 1; ++n) {
    const std::size_t at = StepOfCall(normal, function, n);
    SCOPED_TRACE(function + " call " + std::to_string(n) + " refused (step " + std::to_string(at) + ")");
    const SessionRecord run =
        RunSession(contents, steps, [&](hostkit::FaultPlan& plan) { plan.RefuseCall(function, n); });
    EXPECT_EQ(run.imbalances, std::vector<std::string>{});
    EXPECT_EQ(run.problems, std::vector<std::string>{});
    for (std::size_t i = 0; i < std::min(at, steps.size()); ++i) ExpectSameStep(run.steps[i], normal.steps[i], i);
    if (at == steps.size()) continue;
    EXPECT_TRUE(run.steps[at].refused) << "the call was not made where the normal run made it";
    for (const StepOutcome& outcome : run.steps) {
      EXPECT_EQ(outcome.namedOutside, std::vector<std::string>{}) << "a file outside the user folder";
    }
    const bool failed = ExpectFailedOrAsNormal(run, normal, steps, at);
    ExpectLaterSteps(run, normal, steps, at, failed);
    if (more) more(run, normal, at);
  }
}

}  // namespace keyfold_hardening
