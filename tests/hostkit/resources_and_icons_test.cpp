// Reading a plug-in's resource files, and the default icon check.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/host_interface.h"
#include "hostkit/path_rules.h"
#include "hostkit/plugin_resources.h"
#include "hostkit/tiff_header.h"
#include "res/resource_ids.h"
#include "tests/support/temp_folder.h"

namespace keyfold_test {
namespace {

using hostkit::DialogElement;

// The parser takes leading blanks, a tab between id and text, blanks after the closing quote, and
// lines that end in LF or CR LF. In the second entry the file holds say \"hi\"\\\n, which comes
// out as say "hi", one backslash and a line feed. An empty text is a valid entry, not a missing
// one.
TEST(StringResources, ReadsIdsTextsAndEscapes) {
  auto strings = hostkit::ParseStringResources(
      "# comment\n"
      "\n" + std::to_string(IDS_COMMAND_NAME) + " \"Shortcuts\"\r\n"
      "  5\t\"say \\\"hi\\\"\\\\\\n\"  \n"
      "7 \"\"\n");
  // ASSERT rather than EXPECT: the next line dereferences content, which is empty after a refusal.
  ASSERT_TRUE(strings.content.has_value()) << strings.what;
  EXPECT_EQ(*strings.content, (std::map<int32_t, std::string>{
                                  {IDS_COMMAND_NAME, "Shortcuts"}, {5, "say \"hi\"\\\n"}, {7, ""}}));
}

// The parameter is the third line of a string table whose first two lines are good.
class MalformedStrings : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedStrings, AreRefusedWholeAtTheirLine) {
  const auto strings = hostkit::ParseStringResources(std::string("# one\n1 \"fine\"\n") + GetParam());
  EXPECT_FALSE(strings.content.has_value());
  EXPECT_EQ(strings.line, 3);
}

// Among the lines: a text left open, an escape the parser does not know, words after the text, an
// id too large for int32_t, and an id with no blank before its quote. "1 \"twice\"" is well formed
// by itself and fails because the prefix has already used id 1.
INSTANTIATE_TEST_SUITE_P(Lines, MalformedStrings,
                         ::testing::Values("2 \"no end\n", "3 \"bad \\t escape\"\n", "4 \"x\" tail\n",
                                           "\"no id\"\n", "99999999999 \"too big\"\n", "1 \"twice\"\n",
                                           "5\"no blank\"\n", "6\n", "x6 \"y\"\n"));

// A text the host would not show as the file says it, in a string table and
// in a dialog's texts alike: refused at its line, saying why.
TEST(StringResources, TextsThatCannotBeShownAreRefusedAtTheirLineSayingWhy) {
  // The text is a std::string so that it can hold a NUL: "Ta\0b" is given its length of 4, since a
  // plain C string would end after "Ta". Where a literal is split, as in "\x80" "b", the next
  // letter would otherwise be read as another digit of the hex escape.
  const struct {
    std::string text;  // between the quotes
    const char* says;
  } cases[] = {
      {"Tastaturk\xFC" "rzel", "not UTF-8 text (byte 0xFC)"},
      {"Ta\xED\xA0\x80" "b", "not UTF-8 text (byte 0xED)"},
      {std::string("Ta\0b", 4), "the control character U+0000"},
      {"red \x1B[31m", "the control character U+001B"},
      {"bell \x07", "the control character U+0007"},
      {"tab\tinside", "the control character U+0009"},
      {"del \x7F", "the control character U+007F"},
      {"csi \xC2\x9B", "the control character U+009B"},
      {"right \xE2\x80\xAE to left", "the control character U+202E"},
      {"isolate \xE2\x81\xA6", "the control character U+2066"},
      {"line \xE2\x80\xA8 separator", "the control character U+2028"},
      {"paragraph \xE2\x80\xA9", "the control character U+2029"},
      {"Rig&c&", "ends in \"&c&\", which a menu shows as a check mark"},
  };
  for (const auto& c : cases) {
    const auto strings = hostkit::ParseStringResources("# a\n1 \"fine\"\n2 \"" + c.text + "\"\n");
    EXPECT_FALSE(strings.content.has_value()) << c.says;
    EXPECT_EQ(strings.line, 3) << c.says;
    EXPECT_NE(strings.what.find(c.says), std::string::npos) << strings.what;
    const auto dialog = hostkit::ParseDialogTexts("DIALOG 9\n9 \"Title\"\n1 \"" + c.text + "\"\nEND\n");
    EXPECT_FALSE(dialog.content.has_value()) << c.says;
    EXPECT_EQ(dialog.line, 3) << c.says;
    EXPECT_NE(dialog.what.find(c.says), std::string::npos) << dialog.what;
  }
  // A line break from the escape stays; an id of no resource does not.
  EXPECT_TRUE(hostkit::ParseStringResources("1 \"two\\nlines\"\n").content.has_value());
  // -2147483648 is the lowest int32_t, so it is readable as a number and has to be caught by the
  // range check, not by the number parser.
  for (const char* id : {"0", "-1", "-2147483648"}) {
    const auto strings = hostkit::ParseStringResources(std::string(id) + " \"text\"\n");
    EXPECT_FALSE(strings.content.has_value()) << id;
    EXPECT_NE(strings.what.find("outside the resource range (1 to 2147483647)"), std::string::npos)
        << strings.what;
  }
}

// The order of elements in the file is kept in the layout. The second dialog lists button 2 before
// its edit field and button 1 last, so no order of the kinds is required.
TEST(DialogResources, ReadsLayoutsInOrderWithTheirTextIds) {
  auto dialogs = hostkit::ParseDialogResources(
      "# the save dialog\n"
      "DIALOG " + std::to_string(DLG_SHORTCUT_FILE) + "\n"
      "TEXT " + std::to_string(TEXT_SET_NAME) + "\n"
      "EDIT " + std::to_string(EDIT_SET_NAME) + "\n"
      "BUTTON " + std::to_string(KF_COMMAND_OK) + "\n"
      "BUTTON " + std::to_string(KF_COMMAND_CANCEL) + "\n"
      "END\n"
      "DIALOG 5\n"
      "BUTTON 2\n"
      "EDIT 3\n"
      "BUTTON 1\n"
      "END\n");
  // Both assertions have to hold before the elements at index 0 and 1 are touched.
  ASSERT_TRUE(dialogs.content.has_value()) << dialogs.what;
  ASSERT_EQ(dialogs.content->size(), 2u);
  const hostkit::DialogLayout& save = (*dialogs.content)[0];
  EXPECT_EQ(save.id, DLG_SHORTCUT_FILE);
  // Kind and id are compared as pairs, in file order, so an element that is swapped, lost or read
  // as another kind shows up in one comparison.
  const std::vector<std::pair<DialogElement::Kind, int32_t>> expected = {
      {DialogElement::Kind::kText, TEXT_SET_NAME},
      {DialogElement::Kind::kEdit, EDIT_SET_NAME},
      {DialogElement::Kind::kButton, KF_COMMAND_OK},
      {DialogElement::Kind::kButton, KF_COMMAND_CANCEL}};
  std::vector<std::pair<DialogElement::Kind, int32_t>> read;
  for (const DialogElement& element : save.elements) read.emplace_back(element.kind, element.id);
  EXPECT_EQ(read, expected);
  EXPECT_EQ((*dialogs.content)[1].elements.size(), 3u);
}

// A dialog's title is the entry under the dialog's own id, as 9 "Title" inside DIALOG 9. Ids count
// per dialog: 1 is used in both blocks without a clash. Dialog 10 gives no title and still parses,
// as this parser sees no layout to compare with.
TEST(DialogResources, ReadsEachDialogsTexts) {
  auto texts = hostkit::ParseDialogTexts(
      "DIALOG 9\n"
      "9 \"Title\"\n"
      "# the buttons\n"
      "1 \"OK\"\n"
      "END\n"
      "DIALOG 10\n"
      "1 \"Close\"\n"
      "END\n");
  ASSERT_TRUE(texts.content.has_value()) << texts.what;
  EXPECT_EQ(*texts.content, (hostkit::DialogTexts{{9, {{9, "Title"}, {1, "OK"}}}, {10, {{1, "Close"}}}}));
}

// A malformed file, read by the parser of its kind, and the line at fault.
struct MalformedDialogCase {
  // The whole file, line breaks included.
  const char* text;
  // Counted from 1. For a block left open it is the line of its DIALOG, not the end of the file.
  int line;
};

// GoogleTest prints a parameter through this when a case fails, so the message shows the file's
// text instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const MalformedDialogCase& c) { return out << c.text; }

class MalformedLayouts : public ::testing::TestWithParam<MalformedDialogCase> {};

// One bad line empties the whole result, even if complete dialogs came before it.
TEST_P(MalformedLayouts, AreRefusedWholeAtTheirLine) {
  const auto dialogs = hostkit::ParseDialogResources(GetParam().text);
  EXPECT_FALSE(dialogs.content.has_value());
  EXPECT_EQ(dialogs.line, GetParam().line) << dialogs.what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedLayouts,
    ::testing::Values(MalformedDialogCase{"TEXT 3\n", 1}, MalformedDialogCase{"DIALOG 1\nEDIT 2\n", 1},
                      MalformedDialogCase{"DIALOG 1\nDIALOG 2\nEND\nEND\n", 2},
                      MalformedDialogCase{"DIALOG 1\nSLIDER 3\nEND\n", 2},
                      MalformedDialogCase{"DIALOG 1\nEDIT\nEND\n", 2},
                      MalformedDialogCase{"DIALOG 1\nTEXT \"inline\"\nEND\n", 2},
                      MalformedDialogCase{"DIALOG 1\nBUTTON 1 \"OK\"\nEND\n", 2},
                      MalformedDialogCase{"DIALOG 1 \"title\"\nEND\n", 1},
                      MalformedDialogCase{"DIALOG 1\nEDIT 3\nBUTTON 1\nBUTTON 2\nEND\nDIALOG 1\nEND\n", 6},
                      MalformedDialogCase{"DIALOG 1\nEND x\n", 2}, MalformedDialogCase{"END\n", 1},
                      // What the host could not run, or ids no resource has.
                      MalformedDialogCase{"DIALOG 1\nEND\n", 2},
                      MalformedDialogCase{"DIALOG 1\nTEXT 4\nBUTTON 1\nBUTTON 2\nEND\n", 5},
                      MalformedDialogCase{"DIALOG 1\nEDIT 3\nBUTTON 1\nEND\n", 4},
                      MalformedDialogCase{"DIALOG 1\nEDIT 3\nBUTTON 2\nEND\n", 4},
                      MalformedDialogCase{"DIALOG -1\nEND\n", 1},
                      MalformedDialogCase{"DIALOG 1\nEDIT 0\nBUTTON 1\nBUTTON 2\nEND\n", 2},
                      MalformedDialogCase{"DIALOG 1\nTEXT -4\nEND\n", 2},
                      MalformedDialogCase{"# Dialogf\xfc\x68rung\nDIALOG 1\nEND\n", 1}));

// Uses the case type of the layouts, but the files go to the parser for dialog texts.
class MalformedDialogTexts : public ::testing::TestWithParam<MalformedDialogCase> {};

TEST_P(MalformedDialogTexts, AreRefusedWholeAtTheirLine) {
  const auto texts = hostkit::ParseDialogTexts(GetParam().text);
  EXPECT_FALSE(texts.content.has_value());
  EXPECT_EQ(texts.line, GetParam().line) << texts.what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedDialogTexts,
    ::testing::Values(MalformedDialogCase{"1 \"outside\"\n", 1}, MalformedDialogCase{"DIALOG 1\n1 \"a\"\n", 1},
                      MalformedDialogCase{"DIALOG 1\n1 \"a\"\n1 \"b\"\nEND\n", 3},
                      MalformedDialogCase{"DIALOG 1\nTEXT 2\nEND\n", 2},
                      MalformedDialogCase{"DIALOG 1\n2 \"open\nEND\n", 2},
                      MalformedDialogCase{"DIALOG 1\nEND\nDIALOG 1\nEND\n", 3},
                      MalformedDialogCase{"DIALOG 1\n1 \"Gut&c&\"\nEND\n", 2},
                      MalformedDialogCase{"DIALOG 1\n-1 \"Gut\"\nEND\n", 2},
                      MalformedDialogCase{"DIALOG 1\n1 \"G\xc2\x85ut\"\nEND\n", 2}));

// The steps build on each other in one folder: each writes or replaces a file and loads the
// plug-in again, so their order matters.
TEST(PluginResources, EnglishStringsAreRequiredAndDialogsOptional) {
  TempFolder plugin;
  const std::filesystem::path res = plugin.Path() / "res";
  // The language folder exists but is empty, so the fault has to name the missing strings.str and
  // not the folder.
  std::filesystem::create_directories(res / "strings_us");
  const auto missing = hostkit::LoadPluginResources(plugin.Path());
  EXPECT_FALSE(missing.resources.has_value());
  ASSERT_TRUE(missing.fault.has_value());
  EXPECT_EQ(missing.fault->file, res / "strings_us" / "strings.str");

  WriteBytes(res / "strings_us" / "strings.str", "1 \"one\"\n");
  auto strings = hostkit::LoadPluginResources(plugin.Path());
  // The text after << is evaluated only when the assertion fails, so fault is not dereferenced
  // after a successful load.
  ASSERT_TRUE(strings.resources.has_value()) << strings.fault->Text();
  EXPECT_EQ(strings.resources->strings.at(1), "one");
  EXPECT_TRUE(strings.resources->dialogs.empty());

  WriteBytes(res / "dialogs.dlg", "DIALOG 9\nTEXT 3\nEDIT 4\nBUTTON 1\nBUTTON 2\nEND\n");
  // The entries are all there and just the closing END is absent, so the refusal can come from
  // nothing else.
  WriteBytes(res / "strings_us" / "dialogs.str", "DIALOG 9\n9 \"Title\"\n3 \"Label\"\n1 \"OK\"\n2 \"No\"\n");
  const auto unended = hostkit::LoadPluginResources(plugin.Path());
  ASSERT_FALSE(unended.resources.has_value()) << "dialog texts without END";
  // Text() joins the file, the line and the reason. The line is 1, where the open DIALOG stands.
  EXPECT_EQ(unended.fault->Text(),
            hostkit::paths::FromFileSystem(res / "strings_us" / "dialogs.str") + ": line 1: dialog 9 has no END");

  // Now the file is well formed but has no text 3, which the layout's TEXT 3 needs. Each file
  // passes its own parser; the fault appears when the two are joined.
  WriteBytes(res / "strings_us" / "dialogs.str", "DIALOG 9\n9 \"Title\"\n1 \"OK\"\n2 \"No\"\nEND\n");
  const auto unnamed = hostkit::LoadPluginResources(plugin.Path());
  ASSERT_FALSE(unnamed.resources.has_value()) << "a layout's text that no table gives";
  // The texts file is blamed, not the layout that asks for the text.
  EXPECT_EQ(unnamed.fault->file, res / "strings_us" / "dialogs.str");
  EXPECT_NE(unnamed.fault->what.find("no text 3 for dialog 9"), std::string::npos) << unnamed.fault->what;

  WriteBytes(res / "strings_us" / "dialogs.str", "DIALOG 9\n9 \"Title\"\n3 \"Label\"\n1 \"OK\"\n2 \"No\"\nEND\n");
  auto both = hostkit::LoadPluginResources(plugin.Path());
  ASSERT_TRUE(both.resources.has_value()) << both.fault->Text();
  // The pointer leads into both.resources, so it may be used only while that object lives. An
  // unknown id gives nullptr, as for 10 below.
  const hostkit::DialogLayout* dialog = both.resources->FindDialog(9);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title, "Title");
  // The order is TEXT 3, EDIT 4, BUTTON 1, BUTTON 2, so index 0 is the label and index 2 the OK
  // button. EDIT 4 has no entry in the texts file and the load still succeeds: edit fields need no
  // text.
  ASSERT_EQ(dialog->elements.size(), 4u);
  EXPECT_EQ(dialog->elements[0].label, "Label");
  EXPECT_EQ(dialog->elements[2].label, "OK");
  EXPECT_EQ(both.resources->FindDialog(10), nullptr);

  WriteBytes(res / "strings_us" / "dialogs.str", "DIALOG 9\n9 \"Title\"\n3 \"Label\"\n1 \"OK\"\nEND\n");
  const auto fault = hostkit::LoadPluginResources(plugin.Path()).fault;
  ASSERT_TRUE(fault.has_value()) << "a button without its caption";
  EXPECT_NE(fault->what.find("no text 2 for dialog 9"), std::string::npos) << fault->what;
}

// A little-endian TIFF with one directory entry right after the header.
std::string LittleTiff() {
  // The length is given because the bytes contain NULs. The offset 8 points just past the 8-byte
  // header. The whole file is 8 + 2 + 12 + 4 = 26 bytes, which the cut cases below rely on.
  std::string bytes("II*\0\x08\0\0\0", 8);
  bytes += std::string("\x01\0", 2);                      // one entry
  bytes += std::string("\x00\x01\x03\0\x01\0\0\0\x20\0\0\0", 12);  // ImageWidth 32
  bytes += std::string(4, '\0');                          // no next directory
  return bytes;
}

// The same image with the bytes of each number the other way round. The width is a 16-bit value in
// a 4-byte field and sits at the front of it, so 32 is written 00 20 00 00, not 00 00 00 20.
std::string BigEndianTiff() {
  std::string bytes("MM\0*\0\0\0\x08", 8);
  bytes += std::string("\0\x01", 2);
  bytes += std::string("\x01\x00\0\x03\0\0\0\x01\0\x20\0\0", 12);
  bytes += std::string(4, '\0');
  return bytes;
}

struct TiffCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::string bytes;
  bool tiff;
};

// Prints the name, as the bytes are binary.
std::ostream& operator<<(std::ostream& out, const TiffCase& c) { return out << c.name; }

class TiffHeaderTest : public ::testing::TestWithParam<TiffCase> {};

TEST_P(TiffHeaderTest, ChecksMarkMagicAndFirstDirectory) {
  EXPECT_EQ(hostkit::LooksLikeTiff(GetParam().bytes), GetParam().tiff);
}

// Each bad case changes one thing in a good file. Cut to 8 bytes, the offset points at the end of
// the data; cut to 20, the single entry, which runs to byte 22, is incomplete. An offset of 4 puts
// the directory inside the header. The 14-byte file is complete in structure but its directory
// counts 0 entries.
INSTANTIATE_TEST_SUITE_P(
    Headers, TiffHeaderTest,
    ::testing::Values(TiffCase{"little_endian", LittleTiff(), true},
                      TiffCase{"big_endian", BigEndianTiff(), true},
                      TiffCase{"wrong_magic", "II+" + LittleTiff().substr(3), false},
                      TiffCase{"wrong_mark", "IM" + LittleTiff().substr(2), false},
                      TiffCase{"header_only", LittleTiff().substr(0, 8), false},
                      TiffCase{"directory_cut_short", LittleTiff().substr(0, 20), false},
                      TiffCase{"directory_inside_header", std::string("II*\0\x04\0\0\0", 8) + LittleTiff().substr(8), false},
                      TiffCase{"no_entries", std::string("II*\0\x08\0\0\0\0\0\0\0\0\0", 14), false},
                      TiffCase{"empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is missing and a path that is a folder both answer false, so callers need no check
// of their own first.
TEST(TiffHeader, FileCheckReadsTheFile) {
  TempFolder folder;
  WriteBytes(folder.Path() / "icon.tif", LittleTiff());
  EXPECT_TRUE(hostkit::LooksLikeTiffFile(folder.Path() / "icon.tif"));
  EXPECT_FALSE(hostkit::LooksLikeTiffFile(folder.Path() / "missing.tif"));
  EXPECT_FALSE(hostkit::LooksLikeTiffFile(folder.Path())) << "a folder";
}

}  // namespace
}  // namespace keyfold_test
