// The save-as dialog: the names it refuses and accepts, the overwrite
// question, a failed save, and what it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "hostkit/path_rules.h"
#include "tests/support/plugin_test.h"

namespace keyfold_test {
namespace {

using IdList = std::vector<int32_t>;

// The host on Windows finds the suffix whatever its letter case, as Windows
// does; the host on Linux compares bytes.
constexpr bool kFoldsCase = hostkit::kPlatformPathStyle == hostkit::PathStyle::kWindows;
// A set's file name leaves room for ".previous" within 255 bytes, so a name
// the suffix is added to holds at most 237.
constexpr std::size_t kLongestAddedTo =
    255 - std::string_view(".previous").size() - std::string_view(".shortcut").size();
// "€", three bytes in UTF-8.
const std::string kEuro = "\xE2\x82\xAC";

const std::vector<std::string> kDialogCalls = {"file.", "shortcut.", "message.", "dialog.LoadLayout",
                                               "dialog.OpenModal"};

class SaveAsDialogTest : public PluginTest {
 protected:
  // The file of the set named `name` (UTF-8 on every system): the name
  // with ".shortcut" added, whatever it holds.
  std::filesystem::path TypedSetFile(const std::string& name) const { return SetFileNamed(name + ".shortcut"); }
  // The file `fileName` in the sets folder, and the same as the call
  // records quote it.
  std::filesystem::path SetFileNamed(const std::string& fileName) const {
    return folder->Sets() / hostkit::paths::ToFileSystem(fileName);
  }
  std::string QuotedSetFile(const std::string& fileName) const { return Quoted({"shortcuts", fileName}); }

  std::size_t SetFileCount() const {
    auto files = std::filesystem::directory_iterator(folder->Sets());
    return static_cast<std::size_t>(std::distance(files, std::filesystem::directory_iterator()));
  }

  // The id of the entry labelled `name`, checked or not; 0 when none.
  static int32_t IdOf(const hostkit::SubMenu& menu, const std::string& name) {
    for (const auto& entry : menu.entries) {
      if (entry.Text() == name) return entry.id;
    }
    return 0;
  }

  // Whether `file` holds the host's current table.
  ::testing::AssertionResult HoldsCurrentTable(const std::filesystem::path& file) {
    hostkit::ShortcutTable saved;
    if (!saved.LoadFile(file, false)) return ::testing::AssertionFailure() << file << " does not load";
    if (!(saved == host->Shortcuts())) {
      return ::testing::AssertionFailure() << file << " holds another table";
    }
    return ::testing::AssertionSuccess();
  }
};

class RefusedNameTest : public SaveAsDialogTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RefusedNameTest, OkKeepsTheDialogOpenAndCancelThenChangesNothing) {
  LaunchStarted();
  ASSERT_TRUE(Menu().built);
  const std::size_t files = SetFileCount();
  user.Type(GetParam()).PressOk();  // and then, with nothing left to do, Cancel
  std::size_t mark = Mark();
  EXPECT_TRUE(Pick(SUBID_SAVE_AS));
  EXPECT_EQ(LinesSince(mark, kDialogCalls),
            Expand({"file.FileExists({sets}, 1) -> TRUE",
                    "dialog.OpenModal(dialog#1, -1, -1, 0, 0) -> TRUE",
                    "dialog.LoadLayout(dialog#1, resources#1, {id:DLG_SHORTCUT_FILE}, 0) -> TRUE"}));
  EXPECT_EQ(user.dialogTitles.size(), 3u) << "the dialog closed on the refused OK";
  EXPECT_TRUE(user.messages.empty());
  EXPECT_TRUE(user.questions.empty());
  EXPECT_EQ(SetFileCount(), files);
  EXPECT_EQ(CheckedIds(Menu()), IdList{SUBID_STARTUP});
  Finish();
}

INSTANTIATE_TEST_SUITE_P(
    Names, RefusedNameTest,
    ::testing::Values(
        // Empty, or another folder than the sets folder.
        "", "a/b", "a\\b", "C:x", ".", "..", "/", "sub/", "\\x",
        // A dot-file, hidden by the host and so never listed.
        ".hidden", ".x.shortcut",
        // Characters no Windows file name holds; a colon would write a stream.
        "a:b", "rig:v2", "a?b", "a<b", "a>b", "a|b", "a\"b", "a*b", "a\tb", "a\x01" "b", "end\x1f",
        std::string("ok\0x", 4),
        // Windows devices, whatever the letter case and whatever follows the
        // first dot or the spaces, however many, that end the name before it;
        // each superscript digit Windows reads as a port's number.
        "CON", "nul.txt", "Com1", "LPT9", "aux.tar.gz", "prn ", "con .x", "con  .x", "AUX   ", "nul  .txt",
        "COM\xC2\xB9", "COM\xC2\xB2", "com\xC2\xB3", "LPT\xC2\xB9", "lpt\xC2\xB2", "LPT\xC2\xB3.txt",
        // The ports numbered 0, and the console's own names.
        "COM0", "lpt0.x", "CONIN$", "conout$", "CONOUT$.shortcut", "conin$ .txt",
        // A file name one byte over the limit: with the suffix added; the
        // name itself when it ends in the suffix; a three-byte letter across
        // the limit, though the name has fewer letters than the limit bytes.
        std::string(kLongestAddedTo + 1, 'n'), std::string(kLongestAddedTo + 1, 'n') + ".shortcut",
        std::string(kLongestAddedTo - 2, 'n') + kEuro,
        // A label ending in the check mark's marker would always look checked.
        "ga&c&", "ga&c&.shortcut"),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

struct AcceptedName {
  std::string name;
  std::string file;       // the set's file; empty: the name with ".shortcut" added
  bool exists = false;    // so the overwrite question comes (answered yes)
  int32_t checkedId = 0;  // 0: the new saved-set entry
};

std::ostream& operator<<(std::ostream& out, const AcceptedName& c) {
  return out << '"' << (c.name.size() > 40 ? c.name.substr(0, 20) + "..." : c.name) << "\" (" << c.name.size()
             << " bytes)";
}

class AcceptedNameTest : public SaveAsDialogTest, public ::testing::WithParamInterface<AcceptedName> {};

TEST_P(AcceptedNameTest, SavesTheCurrentTableUnderTheNameAsTypedAndMarksIt) {
  const AcceptedName& c = GetParam();
  const std::string file = c.file.empty() ? c.name + ".shortcut" : c.file;
  LaunchStarted();
  ASSERT_TRUE(Menu().built);
  user.Type(c.name).PressOk();
  if (c.exists) user.Answer(true);
  const std::string before = c.exists ? ReadBytes(SetFileNamed(file)) : std::string();
  std::size_t mark = Mark();
  EXPECT_TRUE(Pick(SUBID_SAVE_AS));

  // The question and the save name the set's one file.
  const std::string set = QuotedSetFile(file);
  std::vector<std::string> calls = Expand({"file.FileExists({sets}, 1) -> TRUE",
                                           "dialog.OpenModal(dialog#1, -1, -1, 0, 0) -> TRUE",
                                           "dialog.LoadLayout(dialog#1, resources#1, {id:DLG_SHORTCUT_FILE}, 0) -> TRUE"});
  calls.push_back("file.FileExists(" + set + ", 0) -> " + (c.exists ? "TRUE" : "FALSE"));
  if (c.exists) {
    calls.push_back(Expand({"message.Show({string:IDS_ASK_OVERWRITE}, 36) -> 6"})[0]);
    calls.push_back("file.CopyFile(" + set + ", " + QuotedSetFile(file + ".previous") + ", 3) -> TRUE");
  }
  calls.push_back("shortcut.SaveSet(" + set + ") -> TRUE");
  EXPECT_EQ(LinesSince(mark, kDialogCalls), calls);
  EXPECT_EQ(user.dialogTitles.size(), 2u) << "the dialog stayed open after the save";
  EXPECT_TRUE(user.messages.empty());
  EXPECT_TRUE(HoldsCurrentTable(SetFileNamed(file)));
  if (c.exists) {
    EXPECT_EQ(ReadBytes(SetFileNamed(file + ".previous")), before);
  }

  // Listed under exactly the file's name less its suffix, and marked; a
  // reserved set is marked at its own entry and listed nowhere else.
  hostkit::SubMenu menu = Menu();
  const std::string label = file.substr(0, file.size() - std::string(".shortcut").size());
  const int32_t listed = IdOf(menu, label);
  if (c.checkedId != 0) {
    EXPECT_EQ(listed, 0) << "a reserved set listed as a saved set";
    EXPECT_EQ(CheckedIds(menu), IdList{c.checkedId});
  } else {
    EXPECT_GE(listed, SUBID_FIRST_SAVED) << "no entry for the new set";
    EXPECT_EQ(CheckedIds(menu), IdList{listed});
  }
  EXPECT_TRUE(user.Spent());
  Finish();
}

INSTANTIATE_TEST_SUITE_P(
    Names, AcceptedNameTest,
    ::testing::Values(
        AcceptedName{"my set"}, AcceptedName{" leading"}, AcceptedName{"trailing "},
        AcceptedName{"startup", "startup.shortcut", true, SUBID_STARTUP},
        AcceptedName{"standard", "standard.shortcut", true, SUBID_STANDARD},
        // Dots: the whole name stays the set's name.
        AcceptedName{"Rig v1.2"}, AcceptedName{"v2."},
        // A name that already has the suffix is the file's name, as the
        // host's suffix test judges it: the host on Windows ignores letter
        // case there, the host on Linux does not. The question and the mark
        // follow that file.
        AcceptedName{"Rig.shortcut", "Rig.shortcut"},
        AcceptedName{"Rig.SHORTCUT", kFoldsCase ? "Rig.SHORTCUT" : "Rig.SHORTCUT.shortcut"},
        AcceptedName{"startup.shortcut", "startup.shortcut", true, SUBID_STARTUP},
        // Near device names, but none.
        AcceptedName{"COM"}, AcceptedName{"LPT"}, AcceptedName{"lpt10.x"}, AcceptedName{"Nullable"},
        AcceptedName{"CONIN"}, AcceptedName{"CONOUT"},
        // Superscript four is no port's number.
        AcceptedName{"COM\xE2\x81\xB4"},
        AcceptedName{"#%&!'()[]{}"},
        // The marker elsewhere than at the label's end.
        AcceptedName{"a&c&b"}, AcceptedName{"&c& first"}, AcceptedName{"ga&c"},
        // "Набор 1" and "快捷键 v1.0", in UTF-8.
        AcceptedName{"\xD0\x9D\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x80 1"},
        AcceptedName{"\xE5\xBF\xAB\xE6\x8D\xB7\xE9\x94\xAE v1.0"},
        // File names exactly at the limit: with the suffix added, the name
        // itself, and a three-byte letter at the end.
        AcceptedName{std::string(kLongestAddedTo, 'n')},
        AcceptedName{std::string(kLongestAddedTo, 'n') + ".shortcut", std::string(kLongestAddedTo, 'n') + ".shortcut"},
        AcceptedName{std::string(kLongestAddedTo - 3, 'n') + kEuro}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

// Names that differ only after their last dot are two sets: saving the
// second neither asks about nor replaces the first.
TEST_F(SaveAsDialogTest, NamesDifferingAfterTheirLastDotAreTwoSets) {
  LaunchStarted();
  ASSERT_TRUE(Menu().built);
  user.Type("Rig v1.2").PressOk();
  EXPECT_TRUE(Pick(SUBID_SAVE_AS));
  const hostkit::ShortcutTable first = host->Shortcuts();
  ASSERT_TRUE(host->Shortcuts().Bind("F2", "Bevel"));
  user.Type("Rig v1.3").PressOk();
  EXPECT_TRUE(Pick(SUBID_SAVE_AS));
  EXPECT_TRUE(user.questions.empty()) << "asked to overwrite another set";

  hostkit::ShortcutTable kept;
  ASSERT_TRUE(kept.LoadFile(TypedSetFile("Rig v1.2"), false));
  EXPECT_TRUE(kept == first) << "the first set was replaced";
  EXPECT_TRUE(HoldsCurrentTable(TypedSetFile("Rig v1.3")));
  hostkit::SubMenu menu = Menu();
  std::vector<std::string> saved;
  for (const auto& entry : menu.entries) {
    if (entry.id >= SUBID_FIRST_SAVED) saved.push_back(entry.Text());
  }
  std::sort(saved.begin(), saved.end());  // in the folder's order
  EXPECT_EQ(saved, (std::vector<std::string>{"Rig v1.2", "Rig v1.3"}));
  EXPECT_EQ(CheckedIds(menu), IdList{IdOf(menu, "Rig v1.3")});
  Finish();
}

TEST_F(SaveAsDialogTest, DeclinedOverwriteKeepsTheTextAndAsksAgainOnTheNextOk) {
  UseFolder({.savedSets = {"work"}});
  LaunchStarted();
  ASSERT_TRUE(Menu().built);
  const std::string before = ReadBytes(folder->SetFile("work"));
  user.Type("work").PressOk().Answer(false).PressOk().Answer(true);
  EXPECT_TRUE(Pick(SUBID_SAVE_AS));
  EXPECT_EQ(user.questions,
            (std::vector<std::string>{PluginString(IDS_ASK_OVERWRITE), PluginString(IDS_ASK_OVERWRITE)}));
  ASSERT_GE(user.fieldsSeen.size(), 3u);
  EXPECT_EQ(user.fieldsSeen[2], std::vector<std::string>{"work"}) << "the typed text was lost";
  EXPECT_EQ(host->Calls().Count("shortcut.SaveSet"), 1);
  EXPECT_NE(ReadBytes(folder->SetFile("work")), before);
  EXPECT_TRUE(HoldsCurrentTable(folder->SetFile("work")));
  hostkit::SubMenu menu = Menu();
  EXPECT_EQ(CheckedIds(menu), IdList{IdOf(menu, "work")});
  Finish();
}

TEST_F(SaveAsDialogTest, DeclinedOverwriteThenCancelLeavesTheSetAsItWas) {
  UseFolder({.savedSets = {"work"}});
  LaunchStarted();
  ASSERT_TRUE(Menu().built);
  const std::string before = ReadBytes(folder->SetFile("work"));
  user.Type("work").PressOk().Answer(false).PressCancel();
  EXPECT_TRUE(Pick(SUBID_SAVE_AS));
  EXPECT_EQ(host->Calls().Count("shortcut.SaveSet"), 0);
  EXPECT_EQ(ReadBytes(folder->SetFile("work")), before);
  EXPECT_EQ(CheckedIds(Menu()), IdList{SUBID_STARTUP});
  Finish();
}

TEST_F(SaveAsDialogTest, FailedSaveIsReportedOnceByTheDialogAndLeavesNothingMarked) {
  LaunchStarted();
  ASSERT_TRUE(Menu().built);
  host->Faults().RefuseFrom("shortcut.SaveSet", 1);
  user.Type("fresh").PressOk();
  EXPECT_TRUE(Pick(SUBID_SAVE_AS)) << "the dialog reported the failure itself";
  EXPECT_EQ(user.messages, std::vector<std::string>{PluginString(IDS_ERROR)});
  EXPECT_EQ(user.dialogTitles.size(), 2u) << "the dialog stayed open after the failed save";
  EXPECT_FALSE(std::filesystem::exists(folder->SetFile("fresh")));
  host->Faults().Clear();
  EXPECT_EQ(CheckedIds(Menu()), IdList{});
  Finish();
}

TEST_F(SaveAsDialogTest, DialogWithoutItsLayoutDoesNotOpenAndChangesNothing) {
  PluginCopy copy;
  copy.RemoveResource("dialogs.dlg");
  MakeHost({}, copy.LibraryFile());
  LaunchStarted();
  ASSERT_TRUE(Menu().built);
  std::size_t mark = Mark();
  EXPECT_TRUE(Pick(SUBID_SAVE_AS));
  EXPECT_EQ(LinesSince(mark, kDialogCalls),
            Expand({"file.FileExists({sets}, 1) -> TRUE",
                    "dialog.OpenModal(dialog#1, -1, -1, 0, 0) -> FALSE",
                    "dialog.LoadLayout(dialog#1, resources#1, {id:DLG_SHORTCUT_FILE}, 0) -> FALSE"}));
  EXPECT_TRUE(user.dialogTitles.empty());
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(CheckedIds(Menu()), IdList{SUBID_STARTUP});
  Finish();
}

}  // namespace
}  // namespace keyfold_test
