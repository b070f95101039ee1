// The command's sub-menu: which entries, in which order, with which labels,
// and where the check mark is.
#include <gtest/gtest.h>

#include <bit>
#include <ostream>

#include "hostkit/path_rules.h"
#include "tests/support/plugin_test.h"

namespace keyfold_test {
namespace {

using hostkit::SubMenu;
using IdList = std::vector<int32_t>;

class SubMenuTest : public PluginTest {
 protected:
  // The labels of the saved-set entries (ids from 2000), as shown.
  static std::vector<std::string> SavedLabels(const SubMenu& menu) {
    std::vector<std::string> labels;
    for (const auto& entry : menu.entries) {
      if (entry.id >= SUBID_FIRST_SAVED) labels.push_back(entry.Text());
    }
    return labels;
  }
};

TEST_F(SubMenuTest, FreshStartShowsTheReservedSetsTheSeparatorAndTheActions) {
  LaunchStarted();
  SubMenu menu = Menu();
  ASSERT_TRUE(menu.built);
  const std::vector<hostkit::MenuEntry> expected = {
      {SUBID_STARTUP, PluginString(IDS_STARTUP_SET) + "&c&"},
      {SUBID_STANDARD, PluginString(IDS_STANDARD_SET)},
      {KF_MENU_SEPARATOR, ""},
      {SUBID_LOAD_FILE, PluginString(IDS_LOAD_FROM_FILE)},
      {SUBID_SAVE_AS, PluginString(IDS_SAVE_AS)},
      {SUBID_STORE_STARTUP, PluginString(IDS_STORE_STARTUP)},
  };
  EXPECT_EQ(menu.entries, expected);
  EXPECT_EQ(Menu().entries, expected) << "a second build differs";
  Finish();
}

TEST_F(SubMenuTest, SavedSetsFollowInTheOrderTheFolderDeliversThem) {
  UseFolder({.savedSets = {"zeta", "alpha", "middle set", "beta"}});
  // An order no sort of the names gives, nor the order they were made in.
  hostkit::HostOptions options;
  options.folderOrder = hostkit::FolderOrder::kGiven;
  options.givenOrder = {"middle set.shortcut", "zeta.shortcut", "beta.shortcut", "alpha.shortcut"};
  MakeHost(options);
  LaunchStarted();
  SubMenu menu = Menu();
  ASSERT_TRUE(menu.built);
  EXPECT_EQ(Ids(menu), (IdList{SUBID_STARTUP, 2000, 2001, 2002, 2003, SUBID_STANDARD, KF_MENU_SEPARATOR,
                            SUBID_LOAD_FILE, SUBID_SAVE_AS, SUBID_STORE_STARTUP}));
  EXPECT_EQ(SavedLabels(menu), (std::vector<std::string>{"middle set", "zeta", "beta", "alpha"}));
  EXPECT_EQ(CheckedIds(menu), IdList{SUBID_STARTUP});
  Finish();
}

// The saved-set list grows geometrically: a build makes at most a
// logarithm of the sets' number of allocations, plus a constant, however
// many sets the folder holds.
TEST_F(SubMenuTest, ABuildAllocatesLogarithmicallyInTheSets) {
  LaunchStarted();
  int sets = 0;
  for (int wanted : {0, 1, 4, 5, 64, 2000}) {
    for (; sets < wanted; ++sets) WriteBytes(folder->SetFile("set" + std::to_string(sets)), "x");
    const int64_t before = host->Calls().Count("memory.Alloc");
    const SubMenu menu = Menu();
    ASSERT_TRUE(menu.built) << sets;
    EXPECT_EQ(SavedLabels(menu).size(), std::size_t(sets));
    const int64_t allocations = host->Calls().Count("memory.Alloc") - before;
    EXPECT_LE(allocations, std::bit_width(unsigned(sets)) + 2) << sets << " sets";
  }
  Finish();
}

TEST_F(SubMenuTest, OnlyVisibleFilesWithTheSetSuffixAreListed) {
  UseFolder({.savedSets = {"kept"}});
  const auto sets = folder->Sets();
  WriteBytes(sets / "notes.txt", "x");
  WriteBytes(sets / "backup.shortcut.bak", "x");
  WriteBytes(sets / "shortcut", "x");
  WriteBytes(sets / ".hidden.shortcut", "x");
  WriteBytes(sets / "UPPER.SHORTCUT", "x");
  std::filesystem::create_directory(sets / "folder.shortcut");
  hostkit::HostOptions options;
  options.folderOrder = hostkit::FolderOrder::kByName;
  MakeHost(options);
  LaunchStarted();
  // Whether the suffix test minds letter case is the host's rule.
  const std::vector<std::string> expected =
      hostkit::kPlatformPathStyle == hostkit::PathStyle::kPosix
          ? std::vector<std::string>{"kept"}
          : std::vector<std::string>{"UPPER", "kept"};
  EXPECT_EQ(SavedLabels(Menu()), expected);
  Finish();
}

struct MissingCase {
  const char* name;
  const char* removed;  // the reserved set removed after the start
  IdList ids;
  IdList checked;
};

std::ostream& operator<<(std::ostream& out, const MissingCase& c) { return out << c.name; }

class MissingReservedSetTest : public SubMenuTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingReservedSetTest, ItsEntryIsLeftOutAndTheRestStays) {
  UseFolder({.savedSets = {"work"}});
  LaunchStarted();
  std::filesystem::remove(folder->SetFile(GetParam().removed));
  SubMenu menu = Menu();
  ASSERT_TRUE(menu.built);
  EXPECT_EQ(Ids(menu), GetParam().ids);
  EXPECT_EQ(CheckedIds(menu), GetParam().checked);
  Finish();
}

INSTANTIATE_TEST_SUITE_P(
    ReservedSets, MissingReservedSetTest,
    ::testing::Values(MissingCase{"startup", "startup",
                                  {2000, SUBID_STANDARD, KF_MENU_SEPARATOR, SUBID_LOAD_FILE, SUBID_SAVE_AS, SUBID_STORE_STARTUP},
                                  {}},
                      MissingCase{"standard", "standard",
                                  {SUBID_STARTUP, 2000, KF_MENU_SEPARATOR, SUBID_LOAD_FILE, SUBID_SAVE_AS, SUBID_STORE_STARTUP},
                                  {SUBID_STARTUP}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SubMenuTest, SavedSetIsLabelledByItsNameAndCarriesTheMarkWhenCurrent) {
  UseFolder({.savedSets = {"my set"}});
  LaunchStarted();
  ASSERT_EQ(Ids(Menu())[1], 2000);
  ASSERT_TRUE(Pick(2000));
  SubMenu menu = Menu();
  EXPECT_EQ(Entry(menu, 2000).label, "my set&c&");
  EXPECT_EQ(CheckedIds(menu), IdList{2000});
  // The current set's file goes away: nothing is marked any more.
  std::filesystem::remove(folder->SetFile("my set"));
  EXPECT_EQ(CheckedIds(Menu()), IdList{});
  Finish();
}

TEST_F(SubMenuTest, MissingSetsFolderListsNothingAndIsNoFailure) {
  UseFolder({.savedSets = {"work"}});
  LaunchStarted();
  std::filesystem::remove_all(folder->Sets());
  SubMenu menu = Menu();
  EXPECT_TRUE(menu.built);
  EXPECT_EQ(Ids(menu), (IdList{KF_MENU_SEPARATOR, SUBID_LOAD_FILE, SUBID_SAVE_AS, SUBID_STORE_STARTUP}));
  Finish();
}

TEST_F(SubMenuTest, ListThatCannotGrowKeepsWhatItFoundForThePicks) {
  // Six sets: the list's first block holds four, the fifth needs a second.
  UseFolder({.savedSets = {"s1", "s2", "s3", "s4", "s5", "s6"}});
  LaunchStarted();
  const std::vector<std::string> whole = SavedLabels(Menu());
  ASSERT_EQ(whole.size(), 6u);
  host->Faults().RefuseCall("memory.Alloc", 2);
  EXPECT_FALSE(Menu().built);
  host->Faults().Clear();

  // The four entries found before the failure still answer their ids.
  std::size_t mark = Mark();
  EXPECT_TRUE(Pick(2003));
  EXPECT_EQ(LinesSince(mark, {"shortcut.LoadSet"}),
            Expand({"shortcut.LoadSet({set:" + whole[3] + "}, 0) -> TRUE"}));
  mark = Mark();
  EXPECT_FALSE(Pick(2004));
  EXPECT_EQ(LinesSince(mark, {"shortcut.LoadSet"}), std::vector<std::string>{});
  EXPECT_EQ(user.messages, std::vector<std::string>{PluginString(IDS_ERROR)});
  Finish();
}

struct RescanFailure {
  const char* name;
  const char* refused;  // the host function that fails from its first call on
  bool built;
};

std::ostream& operator<<(std::ostream& out, const RescanFailure& c) { return out << c.name; }

class RescanFailureTest : public SubMenuTest, public ::testing::WithParamInterface<RescanFailure> {};

TEST_P(RescanFailureTest, FailedListingStoresNothingAndEmptiesTheList) {
  UseFolder({.savedSets = {"work"}});
  LaunchStarted();
  ASSERT_EQ(SavedLabels(Menu()), std::vector<std::string>{"work"});
  host->Faults().RefuseFrom(GetParam().refused, 1);
  SubMenu menu = Menu();
  EXPECT_EQ(menu.built, GetParam().built);
  if (!menu.built) { EXPECT_TRUE(menu.entries.empty()); }
  if (menu.built) { EXPECT_EQ(SavedLabels(menu), std::vector<std::string>{}); }
  host->Faults().Clear();

  // The list was emptied: the saved set's old id addresses nothing.
  std::size_t mark = Mark();
  EXPECT_FALSE(Pick(2000));
  EXPECT_EQ(user.messages, std::vector<std::string>{PluginString(IDS_ERROR)});
  EXPECT_EQ(LinesSince(mark, {"shortcut.LoadSet"}), std::vector<std::string>{});
  EXPECT_EQ(SavedLabels(Menu()), std::vector<std::string>{"work"}) << "the next build recovers";
  Finish();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RescanFailureTest,
    ::testing::Values(RescanFailure{"no_folder_iterator", "browser.Create", false},
                      RescanFailure{"list_cannot_grow", "memory.Alloc", false},
                      RescanFailure{"folder_unreadable", "browser.Init", true},
                      // The reserved names and the suffix cannot be made, so
                      // the reserved sets cannot be told from saved ones.
                      RescanFailure{"no_memory_for_names", "path.CreateFromText", false},
                      RescanFailure{"no_memory_for_texts", "string.CreateFromText", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyfold_test
