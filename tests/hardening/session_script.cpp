/*
 * Builds the fixed list of steps for a whole plug-in session and checks that a run without faults
 * goes as that list expects. SessionSteps puts a menu step and a reopen step before each pick,
 * between the launch steps and the shutdown; RunNormally hands such a list to RunSession and
 * checks the record. The two are tied by position: the step constants index the record, so adding,
 * dropping or moving a step means changing them too. Both derive the listed sets from the folder
 * contents, so they must be given the same ones.
 */
#include "tests/hardening/session_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/hardening/set_versions.h"
#include "tests/support/plugin_files.h"
#include "tests/support/plugin_ids.h"

namespace keyfold_hardening {

namespace {

using keyfold_test::PluginString;

// Relative to the outer folder, as a step's mayWrite and an outcome's changed name files.
const std::string kSets = "user/shortcuts/";

std::string SetFile(const std::string& name) { return kSets + name + ".shortcut"; }

// The files a write over the set `name` may change: the set and its
// previous version; and those a restore may: the swap file as well.
std::vector<std::string> KeptFiles(const std::string& name) { return {SetFile(name), SetFile(name) + ".previous"}; }
std::vector<std::string> SwappedFiles(const std::string& name) {
  std::vector<std::string> files = KeptFiles(name);
  files.push_back(SetFile(name) + ".swap");
  return files;
}

// The sets the sub-menu lists, in its order, with `added` among them.
std::vector<std::string> Listing(const FolderContents& contents, std::vector<std::string> added = {}) {
  std::vector<std::string> sets = contents.savedSets;
  sets.push_back(kBrokenSet);
  // An added name must not be a saved set already: duplicates stay, and a second copy would shift
  // the ids of the sets sorted after it.
  sets.insert(sets.end(), added.begin(), added.end());
  std::sort(sets.begin(), sets.end());
  return sets;
}

int32_t IdIn(const std::vector<std::string>& listing, const std::string& name) {
  const auto at = std::find(listing.begin(), listing.end(), name);
  // With saved sets alpha and beta the listing is alpha, beta, broken, so beta gets
  // SUBID_FIRST_SAVED + 1. An unlisted name gets the id just past the last set, not an error.
  return SUBID_FIRST_SAVED + static_cast<int32_t>(at - listing.begin());
}

bool Offers(const hostkit::SubMenu& menu, int32_t id) {
  return std::any_of(menu.entries.begin(), menu.entries.end(), [&](const auto& entry) { return entry.id == id; });
}

}  // namespace

std::vector<Step> SessionSteps(const FolderContents& contents) {
  std::vector<std::string> sets = contents.savedSets;
  std::sort(sets.begin(), sets.end());
  // Needs at least one saved set; with exactly one, first and last are the same.
  const std::string& first = sets.front();
  const std::string& last = sets.back();
  const std::vector<std::string> before = Listing(contents);
  const std::vector<std::string> after = Listing(contents, {"gamma"});
  const UserActions yes{{}, {true}, {}};
  const UserActions no{{}, {false}, {}};

  std::vector<Step> steps = LaunchSteps();
  // Each pick takes three places whether or not the reopen step runs, so positions hold under
  // faults too. After the four launch steps the picks sit at 6, 9, 12 and so on, each two places
  // after its menu.
  auto add = [&](Step pick) {
    steps.push_back(Menu());
    steps.push_back(ReopenMenu());
    steps.push_back(std::move(pick));
  };
  add(Pick(IdIn(before, last)));
  add(Pick(SUBID_STANDARD));
  add(Pick(SUBID_STARTUP));
  // The file selector's path is relative to the user folder, so it lacks the leading user/ of
  // kSets.
  add(Pick(SUBID_LOAD_FILE, UserActions{{}, {}, {"shortcuts/" + first + ".shortcut"}}));
  add(Pick(SUBID_STORE_STARTUP, yes, KeptFiles("startup")));
  add(Pick(SUBID_SAVE_AS, SaveAs("gamma"), {SetFile("gamma")}));
  add(Pick(SUBID_SAVE_AS, SaveAs(last, {true}), KeptFiles(last)));
  // The save just before leaves a previous version to restore; the second restore swaps the two
  // back.
  add(Pick(SUBID_RESTORE_PREVIOUS, yes, SwappedFiles(last)));
  add(Pick(SUBID_RESTORE_PREVIOUS, yes, SwappedFiles(last)));
  add(Pick(SUBID_SAVE_AS, SaveAs("standard", {true}), KeptFiles("standard")));
  add(Pick(SUBID_RESTORE_PREVIOUS, yes, SwappedFiles("standard")));
  add(Pick(SUBID_SAVE_AS, SaveAs("startup", {true}), KeptFiles("startup")));
  add(Pick(SUBID_RESTORE_PREVIOUS, yes, SwappedFiles("startup")));
  add(Pick(SUBID_RESTORE_PREVIOUS, no));
  add(Pick(IdIn(after, kBrokenSet), yes));
  add(Pick(IdIn(after, kBrokenSet), no));
  steps.push_back(Menu());
  steps.push_back(ReopenMenu());
  steps.push_back(Shutdown());
  return steps;
}

// The record comes back through a parameter because the ASSERT macros need a function returning
// void. They end only this function, so a caller must check for fatal failures before relying on
// the record.
void RunNormally(const FolderContents& contents, const std::vector<Step>& steps, SessionRecord& normal) {
  ASSERT_EQ(steps.size(), kShutdownStep + 1);
  normal = RunSession(contents, steps);
  ASSERT_EQ(normal.imbalances, std::vector<std::string>{});
  ASSERT_EQ(normal.problems, std::vector<std::string>{});
  ASSERT_NO_FATAL_FAILURE(ExpectNoVersionLost(normal));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // A sub-menu is opened again only after a failed build.
    ASSERT_EQ(normal.steps[i].ran, steps[i].kind != StepKind::kReopenMenu) << "step " << i;
    if (normal.steps[i].ran) { ASSERT_EQ(normal.steps[i].answer, i == kFailingNormalStep ? 0 : 1) << "step " << i; }
    ASSERT_EQ(normal.steps[i].namedOutside, std::vector<std::string>{}) << "step " << i;
  }
  // A start-up set left with the same bytes would not count as written.
  ASSERT_EQ(normal.steps[kStartStep].written.count("user/shortcuts/startup.shortcut"), 1u)
      << "the launch creates the start-up set";
  std::vector<std::string> listed;
  for (const auto& entry : normal.steps[kFirstMenuStep].menu.entries) {
    if (entry.id >= SUBID_FIRST_SAVED) listed.push_back(entry.Text());
  }
  ASSERT_EQ(listed, Listing(contents)) << "a folder, hidden file or package named like a set is no set";

  // Every write over a set kept what the set held before in its previous
  // version, and every restore made the set and its previous version change
  // places: the paths the later checks rely on were taken.
  for (const std::size_t step : kOverwritingSteps) {
    // Only files whose bytes changed are in written, so the saved table must differ from what the
    // set held.
    const auto& written = normal.steps[step].written;
    ASSERT_EQ(written.size(), 2u) << "step " << step << " wrote the set and its previous version";
  }
  for (const std::size_t step : kRestoringSteps) {
    ASSERT_TRUE(Offers(normal.steps[step - 2].menu, SUBID_RESTORE_PREVIOUS)) << "step " << step;
    ASSERT_EQ(normal.steps[step].questions, std::vector<std::string>{PluginString(IDS_ASK_RESTORE_PREVIOUS)});
    const auto& written = normal.steps[step].written;
    ASSERT_EQ(written.size(), 3u) << "step " << step << " wrote the set, its previous version and the swap file";
    const auto set = written.begin();  // "x.shortcut" sorts before its previous and swap files
    const auto previous = std::next(set);
    ASSERT_NE(set->second, previous->second) << "step " << step << " swapped two different versions";
  }
  ASSERT_TRUE(normal.steps[kRestoreStartupStep].requests.size() == 3 &&
              normal.steps[kRestoreStandardStep].requests.size() == 4)
      << "the restored start-up set is not loaded, the standard set is";
  ASSERT_TRUE(normal.steps[kRestoreDeclinedStep].written.empty());
  for (const std::size_t step : kLoadBrokenSteps) {
    ASSERT_EQ(normal.steps[step].questions, std::vector<std::string>{PluginString(IDS_ASK_LOAD_PREVIOUS)});
    ASSERT_TRUE(normal.steps[step].messages.empty()) << "step " << step;
  }
  // One request for the broken set, one for its previous version; declining leaves just the first.
  ASSERT_EQ(normal.steps[kLoadBrokenTakenStep].requests.size(), 2u) << "the previous version is loaded";
  ASSERT_EQ(normal.steps[kLoadBrokenDeclinedStep].requests.size(), 1u);
}

}  // namespace keyfold_hardening
