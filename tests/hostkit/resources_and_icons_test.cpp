// Reading a plug-in's resource files, and the default icon check.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "host/host_interface.h"
#include "hostkit/plugin_resources.h"
#include "hostkit/tiff_header.h"
#include "res/resource_ids.h"
#include "tests/support/temp_folder.h"

namespace keyfold_test {
namespace {

using hostkit::DialogElement;

// The sample mixes LF and CR LF ends, leading and trailing blanks, a tab after the id, a negative
// id and an empty text. In the file the second text reads say \"hi\"\\\n, which decodes to say
// "hi", one backslash and a line feed.
TEST(StringResources, ReadsIdsTextsAndEscapes) {
  auto strings = hostkit::ParseStringResources(
      "# comment\n"
      "\n" + std::to_string(IDS_COMMAND_NAME) + " \"Shortcuts\"\r\n"
      "  -5\t\"say \\\"hi\\\"\\\\\\n\"  \n"
      "7 \"\"\n");
  ASSERT_TRUE(strings.has_value());
  EXPECT_EQ(*strings, (std::map<int32_t, std::string>{
                          {IDS_COMMAND_NAME, "Shortcuts"}, {-5, "say \"hi\"\\\n"}, {7, ""}}));
}

class MalformedStrings : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedStrings, AreRefusedWhole) {
  // The sound first line shows that one bad line costs the whole file, since nothing of id 1 is
  // returned. It also makes the case with "twice" a duplicate, because id 1 is then already taken.
  EXPECT_FALSE(hostkit::ParseStringResources(std::string("1 \"fine\"\n") + GetParam()).has_value());
}

// In order: an open quote, an unknown escape, text after the closing quote, a missing id, an id
// beyond int32_t (99999999999 is above 2147483647), a repeated id, no blank after the id, no text,
// and an id that is not a number.
INSTANTIATE_TEST_SUITE_P(Lines, MalformedStrings,
                         ::testing::Values("2 \"no end\n", "3 \"bad \\t escape\"\n", "4 \"x\" tail\n",
                                           "\"no id\"\n", "99999999999 \"too big\"\n", "1 \"twice\"\n",
                                           "5\"no blank\"\n", "6\n", "x6 \"y\"\n"));

TEST(DialogResources, ReadsLayoutsInOrder) {
  auto dialogs = hostkit::ParseDialogResources(
      "# the save dialog\n"
      "DIALOG " + std::to_string(DLG_SHORTCUT_FILE) + " \"Save set\"\n"
      "TEXT \"Name:\"\n"
      "EDIT " + std::to_string(EDIT_SET_NAME) + "\n"
      "BUTTON " + std::to_string(KF_COMMAND_OK) + " \"OK\"\n"
      "BUTTON " + std::to_string(KF_COMMAND_CANCEL) + " \"Cancel\"\n"
      "END\n"
      "DIALOG 5 \"Empty\"\n"
      "END\n");
  // These two ASSERTs must come before the indexing below, which would be undefined on an empty
  // result or a shorter list.
  ASSERT_TRUE(dialogs.has_value());
  ASSERT_EQ(dialogs->size(), 2u);
  const hostkit::DialogLayout& save = (*dialogs)[0];
  EXPECT_EQ(save.id, DLG_SHORTCUT_FILE);
  EXPECT_EQ(save.title, "Save set");
  ASSERT_EQ(save.elements.size(), 4u);
  EXPECT_EQ(save.elements[0].kind, DialogElement::Kind::kText);
  EXPECT_EQ(save.elements[0].label, "Name:");
  EXPECT_EQ(save.elements[1].kind, DialogElement::Kind::kEdit);
  EXPECT_EQ(save.elements[1].id, EDIT_SET_NAME);
  EXPECT_EQ(save.elements[3].kind, DialogElement::Kind::kButton);
  EXPECT_EQ(save.elements[3].id, KF_COMMAND_CANCEL);
  EXPECT_EQ(save.elements[3].label, "Cancel");
  EXPECT_TRUE((*dialogs)[1].elements.empty());
}

class MalformedDialogs : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedDialogs, AreRefusedWhole) {
  EXPECT_FALSE(hostkit::ParseDialogResources(GetParam()).has_value()) << GetParam();
}

// These are whole files, so no sound line is put in front. They cover an element outside a dialog,
// a missing END, a nested DIALOG, an unknown keyword, a missing id, label or title, a repeated
// dialog id and a stray END.
INSTANTIATE_TEST_SUITE_P(Files, MalformedDialogs,
                         ::testing::Values("TEXT \"outside\"\n", "DIALOG 1 \"a\"\nEDIT 2\n",
                                           "DIALOG 1 \"a\"\nDIALOG 2 \"b\"\nEND\nEND\n",
                                           "DIALOG 1 \"a\"\nSLIDER 3\nEND\n", "DIALOG 1 \"a\"\nEDIT\nEND\n",
                                           "DIALOG 1 \"a\"\nBUTTON 1\nEND\n", "DIALOG 1\nEND\n",
                                           "DIALOG 1 \"a\"\nEND\nDIALOG 1 \"b\"\nEND\n", "END\n"));

TEST(PluginResources, StringsAreRequiredAndDialogsOptional) {
  TempFolder plugin;
  // With res present but empty, the refusal comes from the missing strings.str and not from a
  // missing folder.
  std::filesystem::create_directory(plugin.Path() / "res");
  EXPECT_FALSE(hostkit::LoadPluginResources(plugin.Path()).has_value()) << "no strings.str";

  WriteBytes(plugin.Path() / "res" / "strings.str", "1 \"one\"\n");
  auto strings = hostkit::LoadPluginResources(plugin.Path());
  ASSERT_TRUE(strings.has_value());
  EXPECT_EQ(strings->strings.at(1), "one");
  EXPECT_TRUE(strings->dialogs.empty());

  WriteBytes(plugin.Path() / "res" / "dialogs.dlg", "DIALOG 9 \"x\"\n");
  EXPECT_FALSE(hostkit::LoadPluginResources(plugin.Path()).has_value()) << "a dialog without END";
  // This has to replace the broken file: appended to it, the second DIALOG would be nested in the
  // first and refused again.
  WriteBytes(plugin.Path() / "res" / "dialogs.dlg", "DIALOG 9 \"x\"\nEND\n");
  auto both = hostkit::LoadPluginResources(plugin.Path());
  ASSERT_TRUE(both.has_value());
  ASSERT_NE(both->FindDialog(9), nullptr);
  EXPECT_EQ(both->FindDialog(10), nullptr);
}

// A little-endian TIFF with one directory entry right after the header.
std::string LittleTiff() {
  // The explicit lengths keep the NUL bytes, at which a plain literal would end. The offset 8
  // points right behind the header, and the parts add up to 8 + 2 + 12 + 4 = 26 bytes.
  std::string bytes("II*\0\x08\0\0\0", 8);
  bytes += std::string("\x01\0", 2);                      // one entry
  bytes += std::string("\x00\x01\x03\0\x01\0\0\0\x20\0\0\0", 12);  // ImageWidth 32
  bytes += std::string(4, '\0');                          // no next directory
  return bytes;
}

std::string BigEndianTiff() {
  std::string bytes("MM\0*\0\0\0\x08", 8);
  bytes += std::string("\0\x01", 2);
  // The width is a 16-bit value, so it fills the first two bytes of its four-byte field: 00 20 00
  // 00 here, against 20 00 00 00 in the little-endian entry.
  bytes += std::string("\x01\x00\0\x03\0\0\0\x01\0\x20\0\0", 12);
  bytes += std::string(4, '\0');
  return bytes;
}

struct TiffCase {
  // Doubles as the suffix of the generated test name, so it must be unique and hold just letters,
  // digits and underscores.
  const char* name;
  std::string bytes;
  bool tiff;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const TiffCase& c) { return out << c.name; }

class TiffHeaderTest : public ::testing::TestWithParam<TiffCase> {};

TEST_P(TiffHeaderTest, ChecksMarkMagicAndFirstDirectory) {
  EXPECT_EQ(hostkit::LooksLikeTiff(GetParam().bytes), GetParam().tiff);
}

// The cuts follow from the 26-byte sample: 8 bytes leave the directory offset pointing at the end
// of the data, and 20 bytes stop inside the entry that runs from 10 to 22. An offset of 4 would
// put the directory inside the header itself.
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

TEST(TiffHeader, FileCheckReadsTheFile) {
  TempFolder folder;
  WriteBytes(folder.Path() / "icon.tif", LittleTiff());
  EXPECT_TRUE(hostkit::LooksLikeTiffFile(folder.Path() / "icon.tif"));
  // A path that cannot be read as a file has to give a plain false; an exception would fail the
  // test.
  EXPECT_FALSE(hostkit::LooksLikeTiffFile(folder.Path() / "missing.tif"));
  EXPECT_FALSE(hostkit::LooksLikeTiffFile(folder.Path())) << "a folder";
}

}  // namespace
}  // namespace keyfold_test
