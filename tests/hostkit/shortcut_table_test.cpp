// The host's shortcut table and its set files, below the plug-in interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "hostkit/path_rules.h"
#include "hostkit/file_writer.h"
#include "hostkit/set_file_format.h"
#include "hostkit/whole_file.h"
#include "hostkit/shortcut_table.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace hostkit {
namespace {
namespace fs = std::filesystem;

// The set-file tests, each on a temporary folder of its own.
class SetFile : public ::testing::Test {
 protected:
  // Static, so that the captureless lambdas of RefusedLoadLeavesTheTableAsItWas can call it
  // without an object.
  static void Write(const fs::path& file, const std::string& bytes) { keyfold_test::WriteBytes(file, bytes); }
  static std::string Read(const fs::path& file) { return keyfold_test::ReadBytes(file); }
  // Everything in the folder but the named files.
  std::vector<std::string> Others(std::initializer_list<std::string> expected) const {
    // The listing does not descend, so a subfolder shows as one name and its contents not at all.
    // Directory order is unspecified, which does not matter while the tests ask only whether the
    // result is empty.
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = hostkit::paths::FromFileSystem(entry.path().filename());
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) others.push_back(name);
    }
    return others;
  }

  // Must stay declared before folder_: members are initialised in declaration order, and folder_
  // takes its path from this one.
  const keyfold_test::TempFolder temp_{"keyfold-table"};
  const fs::path folder_ = temp_.Path();
};

TEST(Chord, NormalisesOrRefuses) {
  // The canonical order of modifiers is Ctrl, Alt, Shift, Meta, whatever the order and case of the
  // text. Function keys run from F1 to F24 without a leading zero, so F0, F25 and F05 are refused.
  // The space key is accepted by name but not as a bare character, and a modifier may appear once
  // and never without a key.
  const struct {
    const char* text;
    const char* canonical;  // nullptr: refused
  } cases[] = {
      {"Ctrl+Z", "Ctrl+Z"},
      {"ctrl+z", "Ctrl+Z"},
      {"shift+CTRL+s", "Ctrl+Shift+S"},
      {"Meta+Alt+Shift+Ctrl+F12", "Ctrl+Alt+Shift+Meta+F12"},
      {"f5", "F5"},
      {"pagedown", "PageDown"},
      {",", ","},
      {"Ctrl+9", "Ctrl+9"},
      // Each end of each range of keys.
      {"!", "!"},
      {"Alt+~", "Alt+~"},
      {"F1", "F1"},
      {"shift+f24", "Shift+F24"},
      {"space", "Space"},
      {"Meta+PAUSE", "Meta+Pause"},
      {"\x7f", nullptr},
      {" ", nullptr},
      {"", nullptr},
      {"Ctrl+", nullptr},
      {"+", nullptr},
      {"Ctrl+Ctrl+Z", nullptr},
      {"Hyper+Z", nullptr},
      {"Shift", nullptr},
      {"Ctrl+ Z", nullptr},
      {"F0", nullptr},
      {"F25", nullptr},
      {"F05", nullptr},
      {"Enterprise", nullptr},
      {"Ctrl+Z\t", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = NormalizeChord(c.text);
    if (c.canonical) {
      // The expected text is wrapped in an optional, so a wrongly refused chord is reported as a
      // mismatch and nothing empty is dereferenced.
      EXPECT_EQ(got, std::optional<std::string>(c.canonical)) << c.text;
    } else {
      EXPECT_FALSE(got.has_value()) << c.text;
    }
  }
}

TEST(Table, BindReplacesInPlaceAppendsNewAndRefusesInvalid) {
  ShortcutTable table;
  ASSERT_TRUE(table.Bind("ctrl+z", "Undo"));
  ASSERT_TRUE(table.Bind("E", "Move"));
  // Chords are compared in canonical form, so this finds the row made by "ctrl+z": Redo takes the
  // place of Undo in the first slot and E stays second.
  ASSERT_TRUE(table.Bind("Ctrl+Z", "Redo"));
  EXPECT_EQ(table.Bindings(), (std::vector<Shortcut>{{"Ctrl+Z", "Redo"}, {"E", "Move"}}));
  EXPECT_EQ(table.CommandFor("CTRL+z"), "Redo");

  // In turn: a chord without a key, an empty command, a tab inside the command (the set file uses
  // a tab to part chord and command), a leading space, and broken UTF-8, where 0xC3 needs a
  // continuation byte and 0x28 is none. None of them may add a row for R, so the size stays 2.
  EXPECT_FALSE(table.Bind("Ctrl+", "Undo"));
  EXPECT_FALSE(table.Bind("R", ""));
  EXPECT_FALSE(table.Bind("R", "Rot\tate"));
  EXPECT_FALSE(table.Bind("R", " Rotate"));
  EXPECT_FALSE(table.Bind("R", "\xC3\x28"));
  EXPECT_EQ(table.Bindings().size(), 2u);

  // Unbind normalises its chord too: "e" removes the row E, and the second call finds nothing left
  // to remove.
  EXPECT_TRUE(table.Unbind("e"));
  EXPECT_FALSE(table.Unbind("E"));
  EXPECT_EQ(table.Bindings(), (std::vector<Shortcut>{{"Ctrl+Z", "Redo"}}));
}

TEST(Table, FactoryIsAValidSetWhoseCommandsAreKnown) {
  const ShortcutTable factory = ShortcutTable::Factory();
  EXPECT_GE(factory.Bindings().size(), 30u);
  // Parsing puts chords into canonical form and refuses bad rows, so equality after the round trip
  // also shows that the factory chords were canonical to begin with.
  const auto parsed = ParseSetFile(FormatSetFile(factory.Bindings()));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, factory.Bindings());
  const auto& known = ShortcutTable::KnownCommands();
  for (const Shortcut& binding : factory.Bindings()) {
    EXPECT_NE(std::find(known.begin(), known.end(), binding.command), known.end()) << binding.command;
  }
  EXPECT_EQ(factory.CommandFor("Ctrl+R"), "Render View");
}

TEST(SetFileText, AcceptsValidVariants) {
  // The number after END is the count of bindings, 0 for an empty set. Both kinds of line end are
  // accepted, and chords come back normalised however the file spells them.
  const struct {
    const char* name;
    std::string text;
    std::vector<Shortcut> expected;
  } cases[] = {
      {"empty set", "KEYFOLD-SHORTCUTS 1\nEND 0\n", {}},
      {"plain", "KEYFOLD-SHORTCUTS 1\nCtrl+Z\tUndo\nE\tMove\nEND 2\n",
       {{"Ctrl+Z", "Undo"}, {"E", "Move"}}},
      {"windows line ends", "KEYFOLD-SHORTCUTS 1\r\nCtrl+Z\tUndo\r\nEND 1\r\n", {{"Ctrl+Z", "Undo"}}},
      {"chord spelled loosely", "KEYFOLD-SHORTCUTS 1\nshift+ctrl+s\tSave Scene As\nEND 1\n",
       {{"Ctrl+Shift+S", "Save Scene As"}}},
      {"command in UTF-8", "KEYFOLD-SHORTCUTS 1\nF2\tVue de dessus \xC3\xA9\nEND 1\n",
       {{"F2", "Vue de dessus \xC3\xA9"}}},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseSetFile(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.name;
    EXPECT_EQ(*parsed, c.expected) << c.name;
  }
}

TEST_F(SetFile, RoundTripReplaceAndMerge) {
  ShortcutTable saved;
  saved.Bind("Ctrl+Z", "Undo");
  saved.Bind("Shift+F2", "Material Manager");
  const fs::path file = folder_ / "mine.shortcut";
  ASSERT_TRUE(saved.SaveFile(file));
  // Rows are saved in table order with a single tab between chord and command, and the closing
  // count matches the two rows.
  EXPECT_EQ(Read(file), "KEYFOLD-SHORTCUTS 1\nCtrl+Z\tUndo\nShift+F2\tMaterial Manager\nEND 2\n");

  ShortcutTable replaced = ShortcutTable::Factory();
  // With false the file's set takes the place of the whole table, so nothing of the factory set
  // may remain.
  ASSERT_TRUE(replaced.LoadFile(file, false));
  EXPECT_EQ(replaced, saved);

  ShortcutTable merged;
  merged.Bind("Ctrl+Z", "Redo");
  merged.Bind("E", "Move");
  // With true the file is laid over the table: Ctrl+Z keeps its slot but takes the file's Undo, E
  // is not in the file and stays, and Shift+F2 is new and goes to the end.
  ASSERT_TRUE(merged.LoadFile(file, true));
  EXPECT_EQ(merged.Bindings(), (std::vector<Shortcut>{
                                   {"Ctrl+Z", "Undo"}, {"E", "Move"}, {"Shift+F2", "Material Manager"}}));
  EXPECT_TRUE(Others({"mine.shortcut"}).empty());
}

TEST_F(SetFile, RefusedLoadLeavesTheTableAsItWas) {
  const ShortcutTable factory = ShortcutTable::Factory();
  const struct {
    const char* name;
    std::function<fs::path(const fs::path&)> make;
  } cases[] = {
      {"missing", [](const fs::path& f) { return f / "missing.shortcut"; }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f / "dir.shortcut"); return f / "dir.shortcut"; }},
      {"truncated", [](const fs::path& f) {
         // Both rows are valid and only the count after END is cut off. A loader that applied rows
         // while reading would already have changed the table by the time it noticed.
         Write(f / "cut.shortcut", "KEYFOLD-SHORTCUTS 1\nCtrl+Z\tUndo\nE\tMove\nEND");
         return f / "cut.shortcut";
       }},
      {"foreign", [](const fs::path& f) {
         Write(f / "scene.shortcut", "<?xml version=\"1.0\"?>\n<scene/>\n");
         return f / "scene.shortcut";
       }},
      {"larger than any set", [](const fs::path& f) {
         Write(f / "huge.shortcut", std::string(kMaxSetFileBytes + 1, 'x'));
         return f / "huge.shortcut";
       }},
  };
  for (const auto& c : cases) {
    // Each case is made twice, once per mode. That works because create_directory accepts a folder
    // that is already there and Write puts the same bytes again.
    for (bool add : {false, true}) {
      // A fresh copy for each round, so a change made by one load cannot carry over into the next
      // comparison.
      ShortcutTable table = factory;
      EXPECT_FALSE(table.LoadFile(c.make(folder_), add)) << c.name;
      EXPECT_EQ(table, factory) << c.name;
    }
  }
}

TEST_F(SetFile, SaveReplacesAnEarlierFileWhole) {
  const fs::path file = folder_ / "mine.shortcut";
  ASSERT_TRUE(ShortcutTable::Factory().SaveFile(file));
  // The second set is shorter than the first, so any bytes kept from the factory file would show
  // up behind "END 1".
  ShortcutTable small;
  small.Bind("E", "Move");
  ASSERT_TRUE(small.SaveFile(file));
  EXPECT_EQ(Read(file), "KEYFOLD-SHORTCUTS 1\nE\tMove\nEND 1\n");
  EXPECT_TRUE(Others({"mine.shortcut"}).empty());
}

TEST_F(SetFile, SaveTakesNamesUpToTheFileSystemsLimit) {
  // The temporary file's name must fit too, whatever the target's length.
  std::string accented;
  // Each é is two bytes in UTF-8, so the second name has 199 + 40 + 9 = 248 bytes but only 228
  // characters. A temporary name shortened by bytes could cut such a letter in half.
  for (int i = 0; i < 20; ++i) accented += "\xC3\xA9";
  for (const std::string& name : {std::string(246, 'a') + ".shortcut",  // 255 bytes
                                  std::string(199, 'a') + accented + ".shortcut"}) {
    // Made from UTF-8 explicitly: a plain string would pass through the
    // system's code page on Windows.
    const fs::path file = folder_ / hostkit::paths::ToFileSystem(name);
    ASSERT_TRUE(ShortcutTable::Factory().SaveFile(file)) << name.size();
    EXPECT_TRUE(Others({name}).empty());
    // Removed before the next round, where Others expects the new name alone and would list this
    // one.
    fs::remove(file);
  }
}

TEST_F(SetFile, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
  // A save into a folder that does not exist, and one whose rename cannot
  // replace the target (a non-empty folder of that name).
  EXPECT_FALSE(ShortcutTable::Factory().SaveFile(folder_ / "no-such-folder" / "x.shortcut"));
  fs::create_directories(folder_ / "taken.shortcut" / "inside");
  EXPECT_FALSE(ShortcutTable::Factory().SaveFile(folder_ / "taken.shortcut"));
  EXPECT_TRUE(fs::is_directory(folder_ / "taken.shortcut" / "inside"));
  // This covers both failed saves: a temporary left beside the target would be listed, and so
  // would "no-such-folder" if the first save had created it.
  EXPECT_TRUE(Others({"taken.shortcut"}).empty());
}

#ifndef _WIN32
TEST_F(SetFile, WriteThatFailsHalfwayKeepsTheOldFile) {
  // The file-size limit makes the write fail part of the way through, as a
  // full disk would.
  const fs::path file = folder_ / "mine.shortcut";
  const std::string old = "KEYFOLD-SHORTCUTS 1\nE\tMove\nEND 1\n";
  Write(file, old);
  const std::string large = FormatSetFile(ShortcutTable::Factory().Bindings());
  // The content must be well over the 100 bytes allowed below, or the write would succeed and the
  // test would prove nothing.
  ASSERT_GT(large.size(), 200u);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
  // limit fails with an error that the writer can handle.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered. An ordinary process could not raise the hard limit again
  // afterwards.
  limited.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The result is kept and checked only after the limit and the handler are back, because the
  // limit holds for the whole process, including test output sent to a file.
  const bool saved_ok = ReplaceFileAtomically(file, large);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(Read(file), old);
  EXPECT_TRUE(Others({"mine.shortcut"}).empty());
}
#endif

}  // namespace
}  // namespace hostkit
