#include "tests/hardening/session_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/plugin_ids.h"

namespace keyfold_hardening {

std::vector<Step> SessionSteps(const FolderContents& contents) {
  std::vector<std::string> sets = contents.savedSets;
  std::sort(sets.begin(), sets.end());
  const std::string& first = sets.front();
  const int32_t last = SUBID_FIRST_SAVED + static_cast<int32_t>(sets.size()) - 1;

  std::vector<Step> steps = LaunchSteps();
  auto add = [&](Step pick) {
    steps.push_back(Menu());
    steps.push_back(ReopenMenu());
    steps.push_back(std::move(pick));
  };
  add(Pick(last));
  add(Pick(SUBID_STANDARD));
  add(Pick(SUBID_STARTUP));
  add(Pick(SUBID_LOAD_FILE, UserActions{{}, {}, {"shortcuts/" + first + ".shortcut"}}));
  add(Pick(SUBID_STORE_STARTUP, UserActions{{}, {true}, {}}, {"user/shortcuts/startup.shortcut"}));
  add(Pick(SUBID_SAVE_AS, SaveAs("gamma"), {"user/shortcuts/gamma.shortcut"}));
  add(Pick(SUBID_SAVE_AS, SaveAs(first, {true}), {"user/shortcuts/" + first + ".shortcut"}));
  steps.push_back(Menu());
  steps.push_back(ReopenMenu());
  steps.push_back(Shutdown());
  return steps;
}

void RunNormally(const FolderContents& contents, const std::vector<Step>& steps, SessionRecord& normal) {
  ASSERT_EQ(steps.size(), kShutdownStep + 1);
  normal = RunSession(contents, steps);
  ASSERT_EQ(normal.imbalances, std::vector<std::string>{});
  ASSERT_EQ(normal.problems, std::vector<std::string>{});
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // A sub-menu is opened again only after a failed build.
    ASSERT_EQ(normal.steps[i].ran, steps[i].kind != StepKind::kReopenMenu) << "step " << i;
    if (normal.steps[i].ran) { ASSERT_EQ(normal.steps[i].answer, 1) << "step " << i; }
    ASSERT_EQ(normal.steps[i].namedOutside, std::vector<std::string>{}) << "step " << i;
  }
  ASSERT_EQ(normal.steps[kStartStep].written.count("user/shortcuts/startup.shortcut"), 1u)
      << "the launch creates the start-up set";
  std::vector<std::string> listed;
  for (const auto& entry : normal.steps[kFirstMenuStep].menu.entries) {
    if (entry.id >= SUBID_FIRST_SAVED) listed.push_back(entry.Text());
  }
  std::vector<std::string> sets = contents.savedSets;
  std::sort(sets.begin(), sets.end());
  ASSERT_EQ(listed, sets) << "a folder, hidden file or package named like a set is no set";
}

}  // namespace keyfold_hardening
