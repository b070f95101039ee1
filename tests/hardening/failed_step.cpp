#include "tests/hardening/failed_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "hostkit/text_quote.h"
#include "tests/hardening/session_script.h"
#include "tests/hardening/set_versions.h"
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

bool Offers(const hostkit::SubMenu& menu, int32_t id) {
  return std::any_of(menu.entries.begin(), menu.entries.end(), [&](const auto& entry) { return entry.id == id; });
}

// The labels as shown, without the restore entry, whose presence follows
// the files (ExpectRestoreOfferedAsFilesSay).
std::vector<std::string> LabelsBesideRestore(const hostkit::SubMenu& menu, bool withMark) {
  hostkit::SubMenu rest = menu;
  std::erase_if(rest.entries, [](const auto& entry) { return entry.id == SUBID_RESTORE_PREVIOUS; });
  return Labels(rest, withMark);
}

// The set file ("user/shortcuts/x.shortcut") of the entry `menu` marks;
// empty when it marks none.
std::string MarkedSetFile(const hostkit::SubMenu& menu) {
  for (const auto& entry : menu.entries) {
    if (!entry.Checked()) continue;
    if (entry.id == SUBID_STARTUP) return "user/shortcuts/startup.shortcut";
    if (entry.id == SUBID_STANDARD) return "user/shortcuts/standard.shortcut";
    if (entry.id >= SUBID_FIRST_SAVED) return "user/shortcuts/" + entry.Text() + ".shortcut";
  }
  return {};
}

// The last sub-menu built before step `i`; null when none was.
const hostkit::SubMenu* LastShownMenu(const SessionRecord& record, const std::vector<Step>& steps, std::size_t i) {
  while (i-- > 0) {
    if (IsMenu(steps[i].kind) && record.steps[i].ran && record.steps[i].menu.built) return &record.steps[i].menu;
  }
  return nullptr;
}

// The paths whose bytes differ between the two, or that one lacks.
std::vector<std::string> Differing(const Files& a, const Files& b) {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : a) {
    const auto other = b.find(path);
    if (other == b.end() || other->second != bytes) paths.push_back(path);
  }
  for (const auto& [path, bytes] : b) {
    if (a.find(path) == a.end()) paths.push_back(path);
  }
  return paths;
}

bool NamesAny(const std::vector<std::string>& paths, const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return std::any_of(paths.begin(), paths.end(),
                       [&](const std::string& path) { return line.find("\"" + path + "\"") != std::string::npos; });
  });
}

// A sub-menu offers the restore entry exactly when its marked set has a
// previous version among `files`.
void ExpectRestoreOfferedAsFilesSay(const hostkit::SubMenu& menu, const Files& files) {
  if (!menu.built) return;
  const std::string marked = MarkedSetFile(menu);
  const bool previous = !marked.empty() && files.count(marked + ".previous") != 0;
  EXPECT_EQ(Offers(menu, SUBID_RESTORE_PREVIOUS), previous) << "the restore entry, with " << marked << " marked";
}

// Whether `files` show a restore of `set` that stopped before the set's own
// version was copied over its previous version: the set and its previous
// version alike, that version in the swap file alone. The next restore of
// the set goes on from that copy.
bool RestoreUnfinished(const Files& files, const std::string& set) {
  const auto held = files.find(set);
  const auto previous = files.find(set + ".previous");
  const auto parked = files.find(set + ".swap");
  if (held == files.end() || previous == files.end() || parked == files.end()) return false;
  return held->second == previous->second && parked->second != held->second;
}

// A restore where an earlier failure left another set marked, or the
// marked set without its previous version, than in the normal run: it
// acts on what the last sub-menu showed. Without the entry there it fails,
// told once; with it, it asks, and after a yes it swaps the marked set's
// files alone.
void ExpectRestoreAsShown(const SessionRecord& run, const std::vector<Step>& steps, std::size_t i) {
  const StepOutcome& got = run.steps[i];
  const hostkit::SubMenu* shown = LastShownMenu(run, steps, i);
  ASSERT_NE(shown, nullptr);
  if (!Offers(*shown, SUBID_RESTORE_PREVIOUS)) {
    EXPECT_EQ(got.answer, 0);
    EXPECT_EQ(got.messages, std::vector<std::string>{PluginString(IDS_ERROR)});
    EXPECT_EQ(got.questions, std::vector<std::string>{});
    EXPECT_EQ(got.changed, std::vector<std::string>{});
    return;
  }
  EXPECT_EQ(got.questions, std::vector<std::string>{PluginString(IDS_ASK_RESTORE_PREVIOUS)});
  const std::string set = MarkedSetFile(*shown);
  for (const std::string& file : got.changed) {
    EXPECT_TRUE(file == set || file == set + ".previous" || file == set + ".swap") << "wrote " << file;
  }
  if (steps[i].user.answers == std::vector<bool>{false}) {
    EXPECT_EQ(got.answer, 1);
    EXPECT_EQ(got.changed, std::vector<std::string>{});
  }
  EXPECT_TRUE((got.answer == 1 && got.messages.empty()) ||
              (got.answer == 0 && got.messages == std::vector<std::string>{PluginString(IDS_ERROR)}));
}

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

std::vector<std::string> FilesStepMayWrite(const SessionRecord& run, const std::vector<Step>& steps, std::size_t i) {
  std::vector<std::string> files = steps[i].mayWrite;
  if (steps[i].kind == StepKind::kPick && steps[i].value == SUBID_RESTORE_PREVIOUS) {
    const hostkit::SubMenu* shown = LastShownMenu(run, steps, i);
    const std::string set = shown != nullptr ? MarkedSetFile(*shown) : std::string();
    if (!set.empty()) files.insert(files.end(), {set, set + ".previous", set + ".swap"});
  }
  return files;
}

bool DeclinedPreviousVersion(const Step& step, const StepOutcome& outcome) {
  // The only question of a set's load; its text may read empty.
  const bool loadsSet = step.value == SUBID_STANDARD || step.value >= SUBID_FIRST_SAVED;
  return step.kind == StepKind::kPick && loadsSet && !outcome.questions.empty() &&
         step.user.answers == std::vector<bool>{false};
}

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
  bool failed = got.answer != want.answer && got.answer == FailedAnswer(kind);
  if (!failed && kind == StepKind::kPick && got.answer == want.answer) {
    // A pick that fails in the normal run too (a declined previous version)
    // fails here by going otherwise; a save that the dialog reports itself
    // answers TRUE and fails by telling of it.
    if (want.answer == FailedAnswer(kind)) {
      failed = got.messages != want.messages || got.questions != want.questions || got.requests != want.requests;
    } else {
      failed = steps[at].value == SUBID_SAVE_AS && got.messages != want.messages;
    }
  }
  if (!failed) {
    EXPECT_EQ(got.answer, want.answer) << "step " << at << " answered neither as normal nor as failed";
    ExpectSameStep(got, want, at);
    return false;
  }
  SCOPED_TRACE("step " + std::to_string(at) + ", failed");
  std::vector<std::string> requestsAfter = got.requestsAfterRefusal;
  std::vector<std::string> askedAfter = got.askedAfterRefusal;
  if (!got.refusedCalls.empty() && got.refusedCalls.front() == "shortcut.LoadSet") {
    // A set the host would not load is answered by offering its previous
    // version, as for one it cannot load: the question and the load of the
    // previous version may follow.
    std::erase_if(requestsAfter, [](const std::string& line) {
      return line.starts_with("shortcut.LoadSet(") && line.find(".shortcut.previous\"") != std::string::npos;
    });
    const std::string offer = "message.Show(" + hostkit::Quoted(PluginString(IDS_ASK_LOAD_PREVIOUS)) + ", ";
    std::erase_if(askedAfter, [&](const std::string& line) { return line.starts_with(offer); });
  }
  EXPECT_EQ(requestsAfter, std::vector<std::string>{}) << "loaded, saved or copied after the loss";
  // Nothing was left for the user to answer: the answer could not be acted on.
  EXPECT_EQ(askedAfter, std::vector<std::string>{}) << "asked the user after the loss";
  // What was written before the loss was written as in the normal run.
  for (const auto& [file, bytes] : got.written) {
    auto same = want.written.find(file);
    EXPECT_TRUE(same != want.written.end() && same->second == bytes) << "wrote " << file;
  }
  if (kind == StepKind::kPick && canTell && DeclinedPreviousVersion(steps[at], got)) {
    EXPECT_EQ(got.messages, std::vector<std::string>{}) << "told after the question";
  } else if (kind == StepKind::kPick && canTell) {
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
  // The files of both runs as each step found them.
  Files runFiles = run.laidOut;
  Files normalFiles = normal.laidOut;
  for (std::size_t i = 0; i < next; ++i) {
    Apply(run.steps[i], runFiles);
    Apply(normal.steps[i], normalFiles);
  }
  for (std::size_t i = next; i < steps.size(); ++i, Apply(run.steps[i - 1], runFiles), Apply(normal.steps[i - 1], normalFiles)) {
    SCOPED_TRACE("step " + std::to_string(i) + " after step " + std::to_string(at) + " failed");
    const Step& step = steps[i];
    const StepOutcome& got = run.steps[i];
    const StepOutcome& want = normal.steps[i];
    // Files that an earlier step left other than the normal run did: a step
    // that names one may write other bytes, though from the same table.
    const std::vector<std::string> differing = Differing(runFiles, normalFiles);
    if ((IsMenu(step.kind) || step.kind == StepKind::kPick) && launch && !registered) {
      EXPECT_FALSE(got.ran) << "a command of a launch that registered none";
      tablesAgree = got.table == want.table;
      continue;
    }
    EXPECT_EQ(got.ran, want.ran);
    if (!got.ran || !want.ran) continue;
    if (step.kind == StepKind::kPick && step.value == SUBID_RESTORE_PREVIOUS) {
      const hostkit::SubMenu* shown = LastShownMenu(run, steps, i);
      const hostkit::SubMenu* normallyShown = LastShownMenu(normal, steps, i);
      if (shown != nullptr && normallyShown != nullptr &&
          (MarkedSetFile(*shown) != MarkedSetFile(*normallyShown) ||
           Offers(*shown, SUBID_RESTORE_PREVIOUS) != Offers(*normallyShown, SUBID_RESTORE_PREVIOUS) ||
           RestoreUnfinished(runFiles, MarkedSetFile(*shown)))) {
        ExpectRestoreAsShown(run, steps, i);
        tablesAgree = got.table == want.table;
        continue;
      }
    }
    if (pathLost && i == kResourcesStep) {
      // Without its copy of the library's path the entry finds no resources.
      EXPECT_EQ(got.answer, -1);
    } else {
      EXPECT_EQ(got.answer, want.answer) << "the loss was remembered";
    }
    EXPECT_EQ(got.messages, want.messages);
    EXPECT_EQ(got.questions, want.questions);
    EXPECT_EQ(unwritten.Lines(got.requests), unwritten.Lines(want.requests));
    if (tablesAgree && !unwritten.AnyNamed(want.requests) && !NamesAny(differing, want.requests) &&
        !NamesAny(differing, got.requests)) {
      // From the same table, the same table and the same bytes saved.
      EXPECT_EQ(got.table, want.table);
      EXPECT_EQ(unwritten.Lines(got.changed), unwritten.Lines(want.changed));
      EXPECT_EQ(unwritten.Files(got.written), unwritten.Files(want.written));
    } else {
      // Another table saved, or a set's other bytes kept: other bytes, in
      // the files the user named.
      const std::vector<std::string> mayWrite = FilesStepMayWrite(run, steps, i);
      for (const std::string& file : got.changed) {
        EXPECT_NE(std::find(mayWrite.begin(), mayWrite.end(), file), mayWrite.end()) << file;
      }
    }
    tablesAgree = got.table == want.table;
    if (IsMenu(step.kind)) {
      EXPECT_EQ(got.menu.built, want.menu.built);
      ExpectRestoreOfferedAsFilesSay(got.menu, runFiles);
      if (markKept) {
        EXPECT_EQ(unwritten.Labels(LabelsBesideRestore(got.menu, true)),
                  unwritten.Labels(LabelsBesideRestore(want.menu, true)));
      } else {
        EXPECT_EQ(unwritten.Labels(LabelsBesideRestore(got.menu, false)),
                  unwritten.Labels(LabelsBesideRestore(want.menu, false)));
        const std::optional<std::string> mark = MarkedLabel(got.menu);
        EXPECT_TRUE(!mark || mark == markBefore || mark == MarkedLabel(want.menu)) << "marks " << *mark;
      }
    }
    // Every pick but these two moves the mark.
    if (step.kind == StepKind::kPick && step.value != SUBID_LOAD_FILE && step.value != SUBID_RESTORE_PREVIOUS) {
      markKept = true;
    }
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
    ExpectNoVersionLost(run);
    const bool failed = ExpectFailedOrAsNormal(run, normal, steps, at);
    ExpectLaterSteps(run, normal, steps, at, failed);
    if (more) more(run, normal, at);
  }
}

}  // namespace keyfold_hardening
