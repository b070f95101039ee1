// Why the host refuses a set file, as its own parser tells it; the order in
// which it lists a folder; the groups of its factory table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/host.h"
#include "hostkit/name_order.h"
#include "hostkit/path_rules.h"
#include "hostkit/set_file_format.h"
#include "hostkit/whole_file.h"
#include "hostkit/shortcut_table.h"
#include "hostkit/queued_user.h"
#include "tests/support/temp_folder.h"

namespace keyfold_test {
namespace {

namespace fs = std::filesystem;
using hostkit::SetFileFault;

const std::string kHeader = "KEYFOLD-SHORTCUTS 1\n";

struct BrokenCase {
  // Shown in failure messages to tell the cases apart.
  const char* name;
  std::string bytes;
  std::optional<int> line;  // none: the file as a whole
  const char* says;         // a fragment of the reason
};

// Also fixes which reason wins when several could apply. The binary file starts with 0x89, which
// is not UTF-8, yet is refused for its missing header. Text that is not UTF-8 is reported by its
// byte, while valid UTF-8 with a forbidden character is reported as a bad command name.
TEST(SetFileFaults, EachRefusalNamesItsLineAndWhy) {
  const BrokenCase cases[] = {
      {"empty", "", std::nullopt, "empty"},
      {"too large", kHeader + std::string(hostkit::kMaxSetFileBytes, '#'), std::nullopt, "larger than"},
      {"not UTF-8, on the line of the bad byte", kHeader + "E\tMove\nR\tRot\xFF" "ate\nEND 2\n", 3,
       "not UTF-8 text (byte 0xFF)"},
      {"foreign file", "<?xml version=\"1.0\"?>\n<scene/>\n", 1, "no KEYFOLD-SHORTCUTS header"},
      {"byte-order mark before the header", "\xEF\xBB\xBF" + kHeader + "END 0\n", 1, "no KEYFOLD-SHORTCUTS header"},
      {"other version", "KEYFOLD-SHORTCUTS 2\nEND 0\n", 1, "format version 2; this host reads version 1"},
      {"a line that is no binding", kHeader + "E\tMove\nCtrl+Z Undo\nEND 2\n", 3,
       "expected \"<chord><TAB><command>\", found \"Ctrl+Z Undo\""},
      {"a blank line among the bindings", kHeader + "\nEND 0\n", 2, "expected \"<chord><TAB><command>\""},
      {"an END line without a count", kHeader + "END two\n", 2, "expected \"END <number of bindings>\""},
      {"unknown chord spelling", kHeader + "E\tMove\nCtrl+Hyper+Z\tUndo\nEND 2\n", 3,
       "unknown key chord \"Ctrl+Hyper+Z\""},
      {"command name with a control character", kHeader + "E\tMo\x01ve\nEND 1\n", 2, "not a command name"},
      {"empty command name", kHeader + "E\t\nEND 1\n", 2, "not a command name: \"\""},
      {"duplicate chord, in another spelling", kHeader + "Ctrl+Z\tUndo\nE\tMove\nctrl+z\tRedo\nEND 3\n", 4,
       "Ctrl+Z is bound twice (first on line 2)"},
      {"no END line", kHeader + "E\tMove\nR\tRotate\n", 3, "no END line after this one"},
      {"header alone", kHeader, 1, "no END line after this one"},
      {"cut short inside a binding", kHeader + "E\tMove\nR\tRot", 3, "ends inside this line"},
      {"cut short inside the header", "KEYFOLD-SHORTCUTS 1", 1, "ends inside this line"},
      {"END without its final LF", kHeader + "E\tMove\nEND 1", 3, "the END line has no line end"},
      {"a line after END", kHeader + "E\tMove\nEND 1\nR\tRotate\n", 4, "text after the END line"},
      {"a blank line after END", kHeader + "END 0\n\n", 3, "text after the END line"},
      {"END count too high", kHeader + "E\tMove\nEND 2\n", 3, "END says 2 bindings, but the file has 1"},
      {"END count too low", kHeader + "E\tMove\nR\tRotate\nEND 1\n", 4, "END says 1 bindings, but the file has 2"},
      {"CR LF line ends count lines alike", "KEYFOLD-SHORTCUTS 1\r\nE\tMove\r\nE\tScale\r\nEND 2\r\n", 3,
       "E is bound twice (first on line 2)"},
      {"foreign binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1, "no KEYFOLD-SHORTCUTS header"},
      {"header with a blank after it", "KEYFOLD-SHORTCUTS 1 \nEND 0\n", 1, "format version"},
      {"END count with a sign", kHeader + "E\tMove\nEND +1\n", 3, "expected \"END <number of bindings>\""},
      {"END count with a leading zero", kHeader + "E\tMove\nEND 01\n", 3, "expected \"END <number of bindings>\""},
      {"END count beyond any number", kHeader + "END 99999999999999999999999\n", 2, "expected \"END <number of bindings>\""},
      {"a binding with two tabs", kHeader + "Ctrl+Z\tUndo\tRedo\nEND 1\n", 2, "not a command name"},
      {"overlong UTF-8", kHeader + "Ctrl+Z\tUndo \xC0\xAF\nEND 1\n", 2, "not UTF-8 text (byte 0xC0)"},
      {"a NUL byte", kHeader + std::string("Ctrl+Z\tUn\0do\nEND 1\n", 16), 2, "not a command name"},
      {"an encoded surrogate", kHeader + "E\tMove\nR\tRot\xED\xA0\x80" "ate\nEND 2\n", 3, "not UTF-8 text (byte 0xED)"},
      {"a pair of surrogates, as CESU-8 writes U+1F600", kHeader + "E\tSmile \xED\xA0\xBD\xED\xB8\x80\nEND 1\n", 2,
       "not UTF-8 text (byte 0xED)"},
      {"a command name with a C1 control", kHeader + "E\tMo\xC2\x85ve\nEND 1\n", 2, "not a command name"},
      {"a command name with DEL", kHeader + "E\tMo\x7Fve\nEND 1\n", 2, "not a command name"},
      {"a command name with RLO", kHeader + "E\tevoM\xE2\x80\xAE\nEND 1\n", 2, "not a command name"},
      {"a command name with U+2028", kHeader + "E\tMo\xE2\x80\xA8ve\nEND 1\n", 2, "not a command name"},
      {"a command name with U+FEFF", kHeader + "E\t\xEF\xBB\xBFMove\nEND 1\n", 2, "not a command name"},
  };
  for (const BrokenCase& c : cases) {
    const hostkit::SetFileRead read = hostkit::ReadSetFileText(c.bytes);
    // Ends the whole test, as the fault says nothing about a file that was accepted.
    ASSERT_FALSE(read.bindings.has_value()) << c.name;
    // An empty optional equals only another empty one, so a case without a line also fails if the
    // parser names one.
    EXPECT_EQ(read.fault.line, c.line) << c.name << ": " << read.fault.Text();
    EXPECT_NE(read.fault.what.find(c.says), std::string::npos) << c.name << ": " << read.fault.Text();
    // ParseSetFile gives no reason but has to refuse the same files.
    EXPECT_FALSE(hostkit::ParseSetFile(c.bytes).has_value()) << c.name;
  }
}

// Walks through each possible point at which writing could have stopped, including the cut that
// loses just the final line feed after END.
TEST(SetFileFaults, EveryCutOfAValidFileIsRefusedWithAReason) {
  const std::string text = hostkit::FormatSetFile(hostkit::ShortcutTable::Factory().Bindings());
  // The text ends in a line feed, so the number of line feeds is the number of lines and the
  // highest line a fault may name.
  const int lines = int(std::count(text.begin(), text.end(), '\n'));
  // Starts at 1 because an empty file is refused as a whole, without a line, and would fail the
  // check for one below.
  for (std::size_t length = 1; length < text.size(); ++length) {
    const hostkit::SetFileRead read = hostkit::ReadSetFileText(std::string_view(text).substr(0, length));
    ASSERT_FALSE(read.bindings.has_value()) << length;
    ASSERT_TRUE(read.fault.line.has_value()) << length;
    EXPECT_LE(*read.fault.line, lines) << length;
    EXPECT_NE(read.fault.what.find("cut short"), std::string::npos) << length << ": " << read.fault.Text();
  }
  // The uncut text has to be accepted, or the loop would prove nothing.
  EXPECT_TRUE(hostkit::ReadSetFileText(text).bindings.has_value());
}

// A file that cannot be opened has no line to blame, so the fault carries just the system's
// message. The expected text is made from the standard error code and not written out, as its
// wording differs between platforms.
TEST(SetFileFaults, FilesThatCannotBeReadGetTheSystemsReason) {
  TempFolder folder;
  fs::create_directory(folder.Path() / "dir.shortcut");
  const hostkit::SetFileRead missing = hostkit::ReadSetFile(folder.Path() / "none.shortcut");
  const hostkit::SetFileRead directory = hostkit::ReadSetFile(folder.Path() / "dir.shortcut");
  ASSERT_FALSE(missing.bindings || directory.bindings);
  EXPECT_EQ(missing.fault, (SetFileFault{std::nullopt, std::make_error_code(std::errc::no_such_file_or_directory).message()}));
  EXPECT_EQ(directory.fault, (SetFileFault{std::nullopt, std::make_error_code(std::errc::is_a_directory).message()}));

  WriteBytes(folder.Path() / "cut.shortcut", kHeader + "E\tMove\n");
  hostkit::ShortcutTable table = hostkit::ShortcutTable::Factory();
  const hostkit::SetFileOutcome loaded = table.LoadFile(folder.Path() / "cut.shortcut", false);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.fault->Text(), "line 2: no END line after this one (the file may be cut short)");
  // The binding for E was read before the fault was found, yet none of the file reaches the table:
  // a refused load leaves it as it was.
  EXPECT_EQ(table, hostkit::ShortcutTable::Factory());
}

// The plug-in's requests through the table: the host keeps why it refused
// the last one.
class RefusedRequestTest : public ::testing::Test {
 protected:
  // Makes a host path and keeps it for the destructor to destroy. Tests must not destroy what they
  // get from here.
  KfPath* Path(const fs::path& file) {
    paths_.push_back(t.path->CreateFromText(hostkit::paths::FromFileSystem(file).c_str()));
    return paths_.back();
  }
  // The body runs before the members are destroyed, so host and its table t still exist when the
  // paths are given back.
  ~RefusedRequestTest() override {
    for (KfPath* path : paths_) t.path->Destroy(path);
  }
  // The order of these members matters: host is built from folder and user, and t from host. They
  // are destroyed in reverse, so the host is gone before the folder and the user it was given.
  TempFolder folder;
  hostkit::QueuedUser user;
  hostkit::Host host{folder.Path(), folder.Path(), user};
  const KfHostInterface& t = *host.Interface();

 private:
  std::vector<KfPath*> paths_;
};

// One host is used throughout, so each check also shows that a newer refusal replaces the one
// before it.
TEST_F(RefusedRequestTest, LoadSaveAndCopyKeepTheirReason) {
  EXPECT_FALSE(host.LastRefusedRequest().has_value());
  const fs::path broken = folder.Path() / "broken.shortcut";
  WriteBytes(broken, kHeader + "E\tMove\nE\tScale\nEND 2\n");
  EXPECT_FALSE(t.shortcut->LoadSet(Path(broken), 0));
  ASSERT_TRUE(host.LastRefusedRequest().has_value());
  EXPECT_EQ(host.LastRefusedRequest()->function, "shortcut.LoadSet");
  EXPECT_EQ(host.LastRefusedRequest()->file, broken);
  EXPECT_EQ(host.LastRefusedRequest()->fault.Text(), "line 3: E is bound twice (first on line 2)");

  // A load that succeeds leaves the last refusal as it was.
  const fs::path good = folder.Path() / "good.shortcut";
  WriteBytes(good, kHeader + "E\tMove\nEND 1\n");
  EXPECT_TRUE(t.shortcut->LoadSet(Path(good), 0));
  EXPECT_EQ(host.LastRefusedRequest()->file, broken);

  // The target is a folder with something in it, which a file cannot replace, so the save fails
  // after the path was accepted. The reason comes from the system and has no line.
  fs::create_directories(folder.Path() / "taken.shortcut" / "inside");
  EXPECT_FALSE(t.shortcut->SaveSet(Path(folder.Path() / "taken.shortcut")));
  EXPECT_EQ(host.LastRefusedRequest()->function, "shortcut.SaveSet");
  EXPECT_EQ(host.LastRefusedRequest()->file, folder.Path() / "taken.shortcut");
  EXPECT_FALSE(host.LastRefusedRequest()->fault.line.has_value());
  EXPECT_FALSE(host.LastRefusedRequest()->fault.what.empty());

  // The fault names the path that caused it: the source when that is missing, the target in the
  // copy below, where the source is good and the target already exists.
  EXPECT_FALSE(t.file->CopyFile(Path(folder.Path() / "none"), Path(folder.Path() / "copy"), 3));
  EXPECT_EQ(host.LastRefusedRequest()->function, "file.CopyFile");
  EXPECT_EQ(host.LastRefusedRequest()->file, folder.Path() / "none");
  EXPECT_EQ(host.LastRefusedRequest()->fault.what,
            std::make_error_code(std::errc::no_such_file_or_directory).message());
  // 2 lacks the low bit that 3 has above, and with it the leave to replace a file.
  EXPECT_FALSE(t.file->CopyFile(Path(good), Path(broken), 2));
  EXPECT_EQ(host.LastRefusedRequest()->file, broken) << "an existing target without the replace flag";
  EXPECT_EQ(host.LastRefusedRequest()->fault.what, std::make_error_code(std::errc::file_exists).message());
}

// The file does not exist, so an actual attempt to load it would have recorded a reason. That none
// is there shows that a planned refusal comes before the file is touched.
TEST_F(RefusedRequestTest, APlannedRefusalLeavesNoReason) {
  // Planned from the first call on, so the single load below is already refused.
  host.Faults().RefuseFrom("shortcut.LoadSet", 1);
  EXPECT_FALSE(t.shortcut->LoadSet(Path(folder.Path() / "none.shortcut"), 0));
  EXPECT_FALSE(host.LastRefusedRequest().has_value());
}

// Each name in `ordered` comes before the next, by CompareNames and by a
// sort of a shuffled copy, whose keys are worked out once per name.
void ExpectInOrder(const std::vector<std::string>& ordered) {
  // Written as i + 1 < size because size() - 1 would wrap round for an empty list. Both directions
  // are compared, since a comparison that is wrong in one of them can still sort some lists
  // correctly.
  for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
    EXPECT_LT(hostkit::CompareNames(ordered[i], ordered[i + 1]), 0) << ordered[i] << " | " << ordered[i + 1];
    EXPECT_GT(hostkit::CompareNames(ordered[i + 1], ordered[i]), 0) << ordered[i] << " | " << ordered[i + 1];
  }
  for (const std::string& name : ordered) EXPECT_EQ(hostkit::CompareNames(name, name), 0) << name;
  // Reversed and then rotated by a third, which gives the same mixed order on each run: a b c d e
  // f becomes f e d c b a and then d c b a f e.
  std::vector<std::string> shuffled(ordered.rbegin(), ordered.rend());
  std::rotate(shuffled.begin(), shuffled.begin() + shuffled.size() / 3, shuffled.end());
  hostkit::SortNames(shuffled);
  // Neighbours alone were compared above; the sort also has to place names that are far apart.
  EXPECT_EQ(shuffled, ordered);
}

// Digit runs compare as numbers, so "2" comes before "10" and "Set 2b" before "Set 10". Letter
// case is set aside at first, or "Banana" would come before "apple"; it decides only between names
// that are otherwise equal, and "S" has the lower byte, so "Set 2" precedes "set 2".
TEST(NameOrder, AsAFileManagerShowsNames) {
  // The same on every build, the hand-written order's included.
  ExpectInOrder({
      // Names equal but for letter case: by their bytes.
      "", "1", "2", "10", "apple", "Banana", "cherry", "Set 2", "set 2", "Set 2b", "Set 10", "Set 10a",
      "Set 100",
      // Digit runs longer than any integer.
      "v99999999999999999999999", "v100000000000000000000000", "x9y", "x10", "zebra",
  });
}

TEST(NameOrder, IsThePlatformsOwnForAccentsZerosAndPunctuation) {
  // Asked at run time, as it depends on how hostkit was built. Skipping leaves the test at once,
  // so the lists below are not tried against the hand-written order.
  if (!hostkit::NameOrderIsThePlatforms()) {
    GTEST_SKIP() << "this build found no ICU for its target and keeps the hand-written order, "
                    "which puts accented letters after \"z\"";
  }
#ifdef _WIN32
  // StrCmpLogicalW as Wine, which runs these tests, has it: one letter at a
  // time, so an accented letter comes after every name with its base
  // letter at that place; digits before any other character.
  ExpectInOrder({"apple", "\xC3\x85ngstr\xC3\xB6m", "Banana", "Emile", "Eta", "ezra", "\xC3\x89" "chelle",
                 "\xC3\xA9mile", "\xC3\xA9t\xC3\xA9", "\xC3\x96lfarben", "set2", "Set 2", "Set 10", "zebra"});
  // Leading zeros count for nothing (the bytes then decide); punctuation
  // after the digits; bytes that are not UTF-8 (U+FFFD) before the letters.
  ExpectInOrder({"007", "7", "x001", "x01", "x1", "x-1", "x_1", "z\xFE", "z\xFF", "zebra"});
#else
  // ICU's root collator: accented letters beside their base letter, letter
  // case ignored.
  ExpectInOrder({"\xC3\x85ngstr\xC3\xB6m", "apple", "Banana", "\xC3\x89" "chelle", "Emile",
                 "\xC3\xA9mile", "Eta", "\xC3\xA9t\xC3\xA9", "ezra", "\xC3\x96lfarben", "Set 2",
                 "Set 10", "set2", "zebra"});
  // Leading zeros count for nothing (the bytes then decide); punctuation
  // before the digits; bytes that are not UTF-8 (U+FFFD) after the letters.
  ExpectInOrder({"007", "7", "x_1", "x-1", "x001", "x01", "x1", "zebra", "z\xFE", "z\xFF"});
#endif
}

// Goes through the plug-in's own interface and not SortNames, so it also covers the option that
// selects this order and the browser that applies it.
TEST(NameOrder, TheHostListsAFolderInIt) {
  TempFolder folder;
  // Out of order on purpose. "b" has no extension and is still expected, so the listing must not
  // filter by file type.
  std::vector<std::string> names = {"Set 10.shortcut", "Set 2.shortcut", "cherry.shortcut",
                                    "apple.shortcut", "Banana.shortcut", "b"};
  std::vector<std::string> expected = {"apple.shortcut", "b", "Banana.shortcut", "cherry.shortcut",
                                       "Set 2.shortcut", "Set 10.shortcut"};
#ifndef _WIN32
  // Names that differ in letter case alone are two files only where the
  // file system tells them apart; bytes then decide.
  names.push_back("B");
  // Index 1 lies between "apple.shortcut" and "b": the two names are equal but for case, and "B"
  // has the lower byte.
  expected.insert(expected.begin() + 1, "B");
#endif
  for (const std::string& name : names) WriteBytes(folder.Path() / hostkit::paths::ToFileSystem(name), "x");
  hostkit::QueuedUser user;
  hostkit::HostOptions options;
  // The order is an option of the host and has to be set before the host is built from it.
  options.folderOrder = hostkit::FolderOrder::kNatural;
  hostkit::Host host(folder.Path(), folder.Path(), user, options);
  const KfHostInterface& t = *host.Interface();
  KfPath* dir = t.path->CreateFromText(hostkit::paths::FromFileSystem(folder.Path()).c_str());
  KfPath* name = t.path->Create();
  KfString* text = t.string->Create();
  KfBrowser* browser = t.browser->Create();
  std::vector<std::string> listed;
  ASSERT_TRUE(t.browser->Init(browser, dir, 0));
  // Next moves to an entry and has to come before GetFileName, for the first entry too; false ends
  // the listing.
  while (t.browser->Next(browser)) {
    ASSERT_TRUE(t.browser->GetFileName(browser, name));
    t.path->GetText(name, text);
    // Stored as a std::string of its own, because the same name and text objects are filled again
    // on the next turn.
    listed.push_back(t.string->Chars(text));
  }
  // The test created these four objects through the table and gives them back the same way, while
  // the host still exists.
  t.browser->Destroy(browser);
  t.string->Destroy(text);
  t.path->Destroy(name);
  t.path->Destroy(dir);
  EXPECT_EQ(listed, expected);
}

// The groups and the list of known commands are kept apart, so a command added to one of them
// alone fails here.
TEST(FactoryGroups, HoldEveryCommandOfTheHostOnceInMenuOrder) {
  std::map<std::string, int> seen;
  std::vector<std::string> names;
  for (const auto& group : hostkit::ShortcutTable::FactoryGroups()) {
    EXPECT_FALSE(group.commands.empty()) << group.name;
    names.push_back(group.name);
    // Counts across all groups, so a command listed in two groups reaches 2 and fails below.
    for (const std::string& command : group.commands) ++seen[command];
  }
  for (const std::string& command : hostkit::ShortcutTable::KnownCommands()) {
    // A command in no group is added here with the count 0, which fails this check.
    EXPECT_EQ(seen[command], 1) << command;
  }
  // After the loop seen holds all known commands, so a larger size means that a group names
  // something else.
  EXPECT_EQ(seen.size(), hostkit::ShortcutTable::KnownCommands().size())
      << "a group names a command the host does not have";
  EXPECT_EQ(names, (std::vector<std::string>{"File", "Edit", "Selection", "Tools", "Objects", "Settings", "Render",
                                             "Windows", "View", "Animation"}));
  // The first and last command of the first group stand for the order inside a group, which the
  // counts above do not look at.
  const auto& file = hostkit::ShortcutTable::FactoryGroups().front().commands;
  EXPECT_EQ(file.front(), "New Scene");
  EXPECT_EQ(file.back(), "Quit");
}

}  // namespace
}  // namespace keyfold_test
