// The sub-menu's entries at work: what the host is asked, in which order and
// with which arguments, what the user is shown, the answer, and where the
// check mark is afterwards.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <tuple>

#include "hostkit/path_rules.h"
#include "tests/support/plugin_test.h"

namespace keyfold_test {
namespace {

using IdList = std::vector<int32_t>;

// What a case changes before its entry is picked.
struct Stage {
  // Const covers only the object: the cases still remove and overwrite the files it points to.
  const UserFolder& folder;
  hostkit::Host& host;
  hostkit::QueuedUser& user;
};

// The table below fills the fields by position, so a field added or moved here shifts the meaning
// of each row.
struct SubCommandCase {
  const char* name;
  std::vector<std::string> savedSets;  // listed by name: "play" is 2000, "work" 2001
  // Runs after the menu was built and picksBefore were made, so a file it removes was still there
  // when the saved sets got their ids. Null changes nothing.
  std::function<void(Stage&)> arrange;
  // Each of these must succeed. {2001} puts the mark on "work" first, which lets a case tell a
  // mark that stayed from one that went back to the start-up entry.
  IdList picksBefore;
  int32_t id;
  // Not the same as something having been done: a cancelled file choice and a declined overwrite
  // both answer true.
  bool answer;
  // Compared in full and in order, after Expand has replaced the parts in braces. Calls outside
  // these four groups do not count, so a case need not list them.
  std::vector<std::string> calls;  // file, shortcut set, message and dialog calls
  IdList checkedAfter;
  // Null compares with the table as it stood just before the pick, not as it was at the start.
  const char* tableFrom;  // the set the host's table holds afterwards; null: unchanged
};

std::ostream& operator<<(std::ostream& out, const SubCommandCase& c) { return out << c.name; }

class SubCommandTest : public PluginTest {};

// Each case in English and in a language of other letters, so that a text
// taken from the wrong table shows in the calls.
class SubCommandCaseTest : public SubCommandTest,
                           public ::testing::WithParamInterface<std::tuple<SubCommandCase, const char*>> {};

TEST_P(SubCommandCaseTest, AsksTheHostInOrderAndMovesTheMark) {
  const auto& [c, language] = GetParam();
  // The order matters: the host is made over a folder that already holds the sets, and by-name
  // order ties "play" to 2000 and "work" to 2001 whatever order the file system gives.
  UseFolder({.savedSets = c.savedSets});
  hostkit::HostOptions options;
  options.folderOrder = hostkit::FolderOrder::kByName;
  options.language = language;
  MakeHost(options);
  LaunchStarted();
  // The build fills the list that the saved-set ids point into, so it has to come before any pick
  // from 2000 up.
  ASSERT_TRUE(Menu().built);
  for (int32_t id : c.picksBefore) ASSERT_TRUE(Pick(id)) << "pick " << id;
  Stage stage{*folder, *host, user};
  if (c.arrange) c.arrange(stage);
  // Copied after the earlier picks and the arrangement, so that only the pick under test can make
  // a difference.
  const hostkit::ShortcutTable before = host->Shortcuts();
  user.messages.clear();

  // Taken right before the pick to leave out the calls of the launch, the first build and the
  // earlier picks. The lines are read before Menu() builds again below, so that build's calls stay
  // out too.
  std::size_t mark = Mark();
  EXPECT_EQ(Pick(c.id) != 0, c.answer);
  EXPECT_EQ(LinesSince(mark, {"file.", "shortcut.", "message.", "dialog."}), Expand(c.calls));
  EXPECT_EQ(CheckedIds(Menu()), c.checkedAfter);
  if (c.tableFrom != nullptr) {
    EXPECT_EQ(host->Shortcuts(), UserFolder::DistinctTable(c.tableFrom));
  } else {
    EXPECT_EQ(host->Shortcuts(), before);
  }
  EXPECT_TRUE(user.Spent());
  Finish();
}

const std::vector<std::string> kTwoSets = {"play", "work"};
// 48 is KF_DIALOG_MESSAGE and the answer 1 is KF_ANSWER_OK.
const std::string kError = "message.Show({string:IDS_ERROR}, 48) -> 1";

// Makes the plug-in's FileExists question answer FALSE, so the entry fails before any load is
// tried.
void Remove(Stage& s, const char* set) { std::filesystem::remove(s.folder.SetFile(set)); }
// Leaves the file in place but unloadable: FileExists still answers TRUE and the failure first
// shows at LoadSet.
void Corrupt(Stage& s, const char* set) { WriteBytes(s.folder.SetFile(set), "KEYFOLD-SHORTCUTS 1\n"); }

// Combine runs each case once per language. A set that is found but fails to load still takes the
// mark, and its .previous file is looked for before the error; a missing file leaves the mark
// alone. Storing over an existing start-up set asks first (36, answered 6 for yes or 7 for no),
// then copies the old file to .previous before saving. Without the sets folder no entry is
// checked, because the reserved sets' files went with it.
INSTANTIATE_TEST_SUITE_P(
    Entries, SubCommandCaseTest,
    ::testing::Combine(::testing::Values(
        // The start-up entry only moves the mark; it loads nothing.
        SubCommandCase{"startup_entry", kTwoSets, nullptr, {2001}, SUBID_STARTUP, true,
                       {"file.FileExists({startup}, 0) -> TRUE"}, {SUBID_STARTUP}, nullptr},
        SubCommandCase{"startup_entry_without_file", kTwoSets, [](Stage& s) { Remove(s, "startup"); },
                       {2001}, SUBID_STARTUP, false,
                       {"file.FileExists({startup}, 0) -> FALSE", kError}, {2001}, nullptr},
        SubCommandCase{"standard_entry", kTwoSets, nullptr, {}, SUBID_STANDARD, true,
                       {"file.FileExists({standard}, 0) -> TRUE",
                        "shortcut.LoadSet({standard}, 0) -> TRUE"},
                       {SUBID_STANDARD}, "standard"},
        SubCommandCase{"standard_entry_unloadable", kTwoSets, [](Stage& s) { Corrupt(s, "standard"); },
                       {}, SUBID_STANDARD, false,
                       {"file.FileExists({standard}, 0) -> TRUE",
                        "shortcut.LoadSet({standard}, 0) -> FALSE",
                        "file.FileExists({file:standard.shortcut.previous}, 0) -> FALSE", kError},
                       {SUBID_STANDARD}, nullptr},
        SubCommandCase{"standard_entry_without_file", kTwoSets, [](Stage& s) { Remove(s, "standard"); },
                       {}, SUBID_STANDARD, false,
                       {"file.FileExists({standard}, 0) -> FALSE", kError}, {SUBID_STARTUP}, nullptr},
        SubCommandCase{"saved_set", kTwoSets, nullptr, {}, 2001, true,
                       {"shortcut.LoadSet({set:work}, 0) -> TRUE"}, {2001}, "work"},
        SubCommandCase{"saved_set_unloadable", kTwoSets, [](Stage& s) { Corrupt(s, "work"); }, {}, 2001,
                       false,
                       {"shortcut.LoadSet({set:work}, 0) -> FALSE",
                        "file.FileExists({file:work.shortcut.previous}, 0) -> FALSE", kError},
                       {2001}, nullptr},
        SubCommandCase{"saved_set_with_empty_list", {}, nullptr, {}, 2000, false, {kError},
                       {SUBID_STARTUP}, nullptr},
        // Past the end of a non-empty list: reported, and nothing outside
        // the list is read.
        SubCommandCase{"past_the_list", kTwoSets, nullptr, {}, 2002, false, {kError}, {SUBID_STARTUP},
                       nullptr},
        SubCommandCase{"far_past_the_list", kTwoSets, nullptr, {}, INT_MAX, false, {kError},
                       {SUBID_STARTUP}, nullptr},
        // Loading from a chosen file leaves the mark, even on a saved set.
        SubCommandCase{"load_from_file", kTwoSets,
                       [](Stage& s) { s.user.Choose(hostkit::paths::FromFileSystem(s.folder.SetFile("play"))); },
                       {}, SUBID_LOAD_FILE, true,
                       {"file.SelectFile(\"\", 0, 0, {string:IDS_SELECT_FILE_TITLE}) -> TRUE",
                        "shortcut.LoadSet({set:play}, 0) -> TRUE"},
                       {SUBID_STARTUP}, "play"},
        SubCommandCase{"load_from_file_cancelled", kTwoSets, [](Stage& s) { s.user.ChooseNothing(); },
                       {2001}, SUBID_LOAD_FILE, true,
                       {"file.SelectFile(\"\", 0, 0, {string:IDS_SELECT_FILE_TITLE}) -> FALSE"}, {2001}, nullptr},
        SubCommandCase{"load_from_file_unloadable", kTwoSets,
                       [](Stage& s) {
                         Corrupt(s, "play");
                         // Through the file choice, a failed load goes straight to the error, with
                         // no question about a .previous file as there is for a set picked by its
                         // own entry.
                         s.user.Choose(hostkit::paths::FromFileSystem(s.folder.SetFile("play")));
                       },
                       {}, SUBID_LOAD_FILE, false,
                       {"file.SelectFile(\"\", 0, 0, {string:IDS_SELECT_FILE_TITLE}) -> TRUE",
                        "shortcut.LoadSet({set:play}, 0) -> FALSE", kError},
                       {SUBID_STARTUP}, nullptr},
        SubCommandCase{"store_startup_confirmed", kTwoSets, [](Stage& s) { s.user.Answer(true); }, {2001},
                       SUBID_STORE_STARTUP, true,
                       {"file.FileExists({startup}, 0) -> TRUE", "message.Show({string:IDS_ASK_OVERWRITE_STARTUP}, 36) -> 6",
                        "file.CopyFile({startup}, {file:startup.shortcut.previous}, 3) -> TRUE",
                        "shortcut.SaveSet({startup}) -> TRUE"},
                       {SUBID_STARTUP}, "work"},
        SubCommandCase{"store_startup_declined", kTwoSets, [](Stage& s) { s.user.Answer(false); }, {2001},
                       SUBID_STORE_STARTUP, true,
                       {"file.FileExists({startup}, 0) -> TRUE", "message.Show({string:IDS_ASK_OVERWRITE_STARTUP}, 36) -> 7"},
                       {2001}, "work"},
        SubCommandCase{"store_startup_without_file", kTwoSets, [](Stage& s) { Remove(s, "startup"); },
                       {}, SUBID_STORE_STARTUP, true,
                       {"file.FileExists({startup}, 0) -> FALSE", "shortcut.SaveSet({startup}) -> TRUE"},
                       {SUBID_STARTUP}, nullptr},
        SubCommandCase{"store_startup_save_fails", kTwoSets,
                       [](Stage& s) {
                         // The start-up file exists, so the question comes before the save;
                         // without a yes the refused call would never be reached.
                         s.user.Answer(true);
                         // Refuses SaveSet from its first call on. The copy to .previous is not
                         // refused and succeeds first, and the mark moves to the start-up entry
                         // although the save failed.
                         s.host.Faults().RefuseFrom("shortcut.SaveSet", 1);
                       },
                       {2001}, SUBID_STORE_STARTUP, false,
                       {"file.FileExists({startup}, 0) -> TRUE", "message.Show({string:IDS_ASK_OVERWRITE_STARTUP}, 36) -> 6",
                        "file.CopyFile({startup}, {file:startup.shortcut.previous}, 3) -> TRUE",
                        "shortcut.SaveSet({startup}) -> FALSE [refused]", kError},
                       {SUBID_STARTUP}, "work"},
        SubCommandCase{"save_as_without_sets_folder", kTwoSets,
                       [](Stage& s) { std::filesystem::remove_all(s.folder.Sets()); }, {}, SUBID_SAVE_AS, false,
                       {"file.FileExists({sets}, 1) -> FALSE", kError}, {}, nullptr}),
                       ::testing::Values("us", "jp")),
    [](const auto& info) {
      // Gives names such as startup_entry_us and startup_entry_jp. Without the language the two
      // runs of a case would have the same name.
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
    });

// Reads the written file back into a table of its own, where the cases above see only that SaveSet
// was called and what it answered.
TEST_F(SubCommandTest, StoredStartupSetHoldsTheCurrentTable) {
  UseFolder({.savedSets = {"work"}});
  LaunchStarted();
  ASSERT_TRUE(Menu().built);
  // Gives the host the table of "work", so that storing any other table would show in the
  // comparison at the end.
  ASSERT_TRUE(Pick(2000));
  user.Answer(true);
  ASSERT_TRUE(Pick(SUBID_STORE_STARTUP));
  hostkit::ShortcutTable stored;
  ASSERT_TRUE(stored.LoadFile(folder->SetFile("startup"), false));
  EXPECT_EQ(stored, UserFolder::DistinctTable("work"));
  Finish();
}

TEST_F(SubCommandTest, IdsThatNameNoEntryDoNothing) {
  LaunchStarted();
  ASSERT_TRUE(Menu().built);
  // The values sit at the edges: 999 is one below the first action, 1005 is the gap between 1004
  // and 1006, and 1999 is one below the first saved set. Unlike an id past the end of the saved
  // list, they answer true and show no error.
  for (int32_t id : {0, 999, 1005, 1999, -1, INT_MIN}) {
    // A count of service calls instead of log lines chosen by prefix, so a call of any group would
    // fail the check.
    int64_t mark = host->Calls().ServiceCallCount();
    EXPECT_TRUE(Pick(id)) << "id " << id;
    EXPECT_EQ(ServiceCallsSince(mark), 0) << "id " << id;
  }
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(CheckedIds(Menu()), IdList{SUBID_STARTUP});
  Finish();
}

TEST_F(SubCommandTest, SetAddedAfterTheMenuWasBuiltHasNoIdUntilTheNextBuild) {
  UseFolder({.savedSets = {"a-first"}});
  hostkit::HostOptions options;
  options.folderOrder = hostkit::FolderOrder::kByName;
  MakeHost(options);
  LaunchStarted();
  ASSERT_TRUE(Menu().built);
  // Were the folder read again at the pick, 2000 would now mean "0-before" and 2001 "a-first". No
  // Menu() may come between here and the picks, since a build renews the list.
  folder->WriteSet("0-before");  // sorts before the listed set
  std::size_t mark = Mark();
  EXPECT_TRUE(Pick(2000));
  EXPECT_FALSE(Pick(2001));
  // One line for two picks: 2000 still loads the set it was listed for, and 2001, past the end of
  // a one-entry list, tries no load.
  EXPECT_EQ(LinesSince(mark, {"shortcut.LoadSet"}), Expand({"shortcut.LoadSet({set:a-first}, 0) -> TRUE"}));
  Finish();
}

}  // namespace
}  // namespace keyfold_test
