// The built plug-in's texts in every language of the build's list, and how
// hostkit falls back to English for what a language lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "hostkit/plugin_resources.h"
#include "tests/support/plugin_files.h"
#include "tests/support/plugin_ids.h"

namespace keyfold_test {
namespace {

using hostkit::DialogElement;
using hostkit::LoadPluginResources;
using hostkit::PluginResources;

// The build's one list of languages (res/CMakeLists.txt), English first.
std::vector<std::string> BuildLanguages() {
  std::vector<std::string> languages;
  std::istringstream list(KEYFOLD_LANGUAGES);
  // The separators are dropped but nothing is trimmed: "us, de" would give "us" and " de" with its
  // space. An empty list gives no codes at all.
  for (std::string code; std::getline(list, code, ',');) languages.push_back(code);
  return languages;
}

// Takes its list by value, so the caller's order, English first, is untouched. Comparisons with
// LanguageTables() need the sorted order.
std::vector<std::string> Sorted(std::vector<std::string> codes) {
  std::sort(codes.begin(), codes.end());
  return codes;
}

// A failed load is recorded as a test failure and yields empty resources, so the caller runs on.
// Tests that expect a load to fail must call LoadPluginResources themselves. Reading the fault
// relies on one being set whenever the resources are absent.
PluginResources Loaded(const std::filesystem::path& plugin, std::string_view language) {
  hostkit::LoadedResources loaded = LoadPluginResources(plugin, language);
  if (!loaded.resources) {
    ADD_FAILURE() << loaded.fault->Text();
    return {};
  }
  return std::move(*loaded.resources);
}

// Every text of a dialog by its id, the title under the dialog's own.
std::map<int32_t, std::string> DialogTexts(const hostkit::DialogLayout& dialog) {
  // One entry for each id: an element that repeats an earlier id, or the dialog's own, replaces
  // that text.
  std::map<int32_t, std::string> texts = {{dialog.id, dialog.title}};
  for (const DialogElement& element : dialog.elements) {
    // Edit fields are left out, so the checks for empty texts and the exact map comparison below
    // don't cover their labels.
    if (element.kind != DialogElement::Kind::kEdit) texts[element.id] = element.label;
  }
  return texts;
}

class LanguageTableTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LanguageTableTest, HoldsEveryStringAndDialogTextOfItsOwn) {
  const std::string& code = GetParam();
  const PluginResources english = Loaded(BuiltPluginFolder(), hostkit::kFallbackLanguage);
  const PluginResources table = Loaded(BuiltPluginFolder(), code);
  // Had the whole language fallen back, this would hold the English code instead.
  EXPECT_EQ(table.language, code);
  EXPECT_EQ(table.fallbackStrings, std::vector<int32_t>{}) << "strings_" << code << " lacks strings";
  EXPECT_TRUE(table.fallbackDialogTexts.empty()) << "strings_" << code << " lacks dialog texts";
  for (const auto& [name, id] : ResourceIdsByName()) {
    // With 0 as its last position, rfind looks only at the start of the name, so this skips ids
    // without the IDS_ prefix, such as those of dialogs.
    if (name.rfind("IDS_", 0) != 0) continue;
    // Stops the test here, since at() below would throw on a missing id.
    ASSERT_TRUE(table.strings.count(id)) << name;
    EXPECT_FALSE(table.strings.at(id).empty()) << name;
    // A string left in English was not translated; a button's caption
    // may be the same word ("OK") in many languages, a string is not.
    if (code != hostkit::kFallbackLanguage) {
      EXPECT_NE(table.strings.at(id), english.strings.at(id)) << name << " is the English text";
    }
  }
  ASSERT_EQ(table.dialogs.size(), english.dialogs.size());
  // Without this, two empty dialog lists would match and the loop below would check nothing.
  ASSERT_FALSE(table.dialogs.empty());
  for (const hostkit::DialogLayout& dialog : table.dialogs) {
    for (const auto& [id, text] : DialogTexts(dialog)) EXPECT_FALSE(text.empty()) << "dialog " << dialog.id << "'s text " << id;
  }
}

// The code itself becomes the test's name, so it must be unique and hold only ASCII letters,
// digits and underscores; GoogleTest would reject "pt-BR".
INSTANTIATE_TEST_SUITE_P(BuildList, LanguageTableTest, ::testing::ValuesIn(BuildLanguages()),
                         [](const auto& info) { return info.param; });

TEST(LanguageTables, AreTheBuildListsInTheSourcesAndThePluginFolder) {
  const std::vector<std::string> listed = Sorted(BuildLanguages());
  EXPECT_EQ(hostkit::LanguageTables(KEYFOLD_SOURCE_DIR), listed) << "res/strings_* of the sources";
  EXPECT_EQ(hostkit::LanguageTables(BuiltPluginFolder()), listed) << "res/strings_* of the plug-in folder";
}

TEST(LanguageTables, WhatALanguageLacksComesFromEnglishAndIsNamed) {
  PluginCopy copy;
  copy.RemoveString(IDS_SELECT_FILE_TITLE, "de");
  // Gives the title under the dialog's own id and the texts 1 and 2, but no TEXT_SET_NAME, which
  // must then come from English.
  copy.WriteResource("strings_de/dialogs.str",
                     "DIALOG " + std::to_string(DLG_SHORTCUT_FILE) + "\n" + std::to_string(DLG_SHORTCUT_FILE) +
                         " \"Titel\"\n1 \"Gut\"\n2 \"Nein\"\nEND\n");
  const PluginResources english = Loaded(copy.Folder(), hostkit::kFallbackLanguage);
  const PluginResources german = Loaded(copy.Folder(), "de");
  EXPECT_EQ(german.language, "de");
  EXPECT_EQ(german.strings.at(IDS_SELECT_FILE_TITLE), english.strings.at(IDS_SELECT_FILE_TITLE));
  // A string the German table still has stays German; the fallback works string by string, not for
  // the whole table.
  EXPECT_EQ(german.strings.at(IDS_COMMAND_NAME), PluginString(IDS_COMMAND_NAME, "de"));
  EXPECT_EQ(german.fallbackStrings, std::vector<int32_t>{IDS_SELECT_FILE_TITLE});
  ASSERT_NE(german.FindDialog(DLG_SHORTCUT_FILE), nullptr);
  std::map<int32_t, std::string> texts = DialogTexts(*german.FindDialog(DLG_SHORTCUT_FILE));
  EXPECT_EQ(texts, (std::map<int32_t, std::string>{
                       {DLG_SHORTCUT_FILE, "Titel"},
                       {TEXT_SET_NAME, DialogTexts(*english.FindDialog(DLG_SHORTCUT_FILE)).at(TEXT_SET_NAME)},
                       {KF_COMMAND_OK, "Gut"},
                       {KF_COMMAND_CANCEL, "Nein"}}));
  // Exactly one pair of dialog id and text id: the three texts given above must not be listed.
  EXPECT_EQ(german.fallbackDialogTexts, (std::vector<hostkit::DialogTextId>{{DLG_SHORTCUT_FILE, TEXT_SET_NAME}}));
  // The other languages lack nothing for it.
  EXPECT_TRUE(Loaded(copy.Folder(), "jp").fallbackStrings.empty());
}

TEST(LanguageTables, ALanguageWithoutItsFolderIsShownInEnglish) {
  const PluginResources english = Loaded(BuiltPluginFolder(), hostkit::kFallbackLanguage);
  // Codes match exactly, so "DE" does not find the "de" table, and an empty code or a path counts
  // as unknown too.
  for (const char* code : {"xx", "nl", "", "../res/strings_de", "DE"}) {
    const PluginResources shown = Loaded(BuiltPluginFolder(), code);
    EXPECT_EQ(shown.language, hostkit::kFallbackLanguage) << code;
    EXPECT_EQ(shown.strings, english.strings) << code;
    EXPECT_TRUE(shown.fallbackStrings.empty()) << code << ": English lacks nothing of its own";
  }
}

// A language's malformed file is refused as if missing: each of its texts
// comes from English, and the fault is kept with its file and line. The
// English table itself has nothing to fall back to.
TEST(LanguageTables, AMalformedTableFallsBackToEnglishNamingItsFileAndLine) {
  PluginCopy copy;
  copy.WriteResource("strings_jp/strings.str", "10000 \"ok\"\n10001 \"Tastaturk\xFCrzel\"\n");
  copy.WriteResource("strings_jp/dialogs.str", "DIALOG 1\n1 \"OK&c&\"\nEND\n");
  const PluginResources english = Loaded(copy.Folder(), hostkit::kFallbackLanguage);
  const PluginResources japanese = Loaded(copy.Folder(), "jp");
  EXPECT_EQ(japanese.language, "jp");
  // The well-formed first line, 10000 "ok", is dropped too: one bad line refuses the whole file.
  EXPECT_EQ(japanese.strings, english.strings);
  EXPECT_EQ(japanese.fallbackStrings.size(), english.strings.size());
  EXPECT_FALSE(japanese.fallbackDialogTexts.empty());
  // Guards the indexing below, which also fixes the order: strings.str first, then dialogs.str.
  ASSERT_EQ(japanese.refusedFiles.size(), 2u);
  EXPECT_EQ(japanese.refusedFiles[0].file, copy.Resource("strings_jp/strings.str"));
  EXPECT_EQ(japanese.refusedFiles[0].line, 2);
  EXPECT_NE(japanese.refusedFiles[0].what.find("not UTF-8"), std::string::npos) << japanese.refusedFiles[0].what;
  EXPECT_EQ(japanese.refusedFiles[1].file, copy.Resource("strings_jp/dialogs.str"));
  EXPECT_EQ(japanese.refusedFiles[1].line, 2);
  // Another language does not read it.
  EXPECT_TRUE(Loaded(copy.Folder(), "de").refusedFiles.empty());

  copy.WriteResource("strings_us/strings.str", "10000 \"Shortcuts\x1B[0m\"\n");
  // Japanese is asked for, yet the load fails as a whole, and the fault names the English file
  // rather than the two Japanese ones, which are still malformed.
  const hostkit::LoadedResources refused = LoadPluginResources(copy.Folder(), "jp");
  EXPECT_FALSE(refused.resources.has_value());
  ASSERT_TRUE(refused.fault.has_value());
  EXPECT_EQ(refused.fault->file, copy.Resource("strings_us/strings.str"));
  EXPECT_EQ(refused.fault->line, 1);
}

}  // namespace
}  // namespace keyfold_test
