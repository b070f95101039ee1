// What Tab offers at the prompt of keyfold-host.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/path_rules.h"
#include "hostkit/shortcut_table.h"
#include "keyfold-host/argument_words.h"
#include "keyfold-host/command_table.h"
#include "keyfold-host/completion.h"
#include "keyfold-host/line_editing.h"
#include "keyfold-host/sets.h"
#include "keyfold-host/shell.h"
#include "tests/support/temp_folder.h"

namespace {
using keyfold_host::Completion;
using keyfold_host::CompleteCommandLine;

TEST(PromptCompletion, OffersCommandsThenSetsThenTheHostsCommands) {
  const std::vector<std::string> sets = {"alpha", "Rig v1.2", "standard", "startup"};  // the host's order
  const struct {
    std::string typed;
    std::size_t start;
    std::vector<std::string> candidates;
  } cases[] = {
      {"sh", 0, {"show"}},
      {"  che", 2, {"check"}},
      {"c", 0, {"cancel", "check", "choose", "choose-cancel", "commands"}},
      // show and check take the rest of the line: no quotes needed.
      {"show R", 5, {"Rig v1.2"}},
      {"show   R", 7, {"Rig v1.2"}},
      {"show ", 5, {"alpha", "current", "Rig v1.2", "standard", "startup"}},
      {"check st", 6, {"standard", "startup"}},
      {"check cur", 6, {}},
      // diff takes two words: a name with a blank is offered quoted, for
      // either of them, and a third word is nothing to complete.
      {"diff R", 5, {"\"Rig v1.2\""}},
      {"diff alpha \"R", 11, {"\"Rig v1.2\""}},
      {"diff \"Rig v1.2\" cu", 16, {"current"}},
      {"diff alpha current x", 20, {}},
      // bind CHORD COMMAND: the host's commands, blanks and all.
      {"bind F5 Go to", 8, {"Go to Start", "Go to End"}},
      {"bind F5", 7, {}},
      {"pick 10", 7, {}},
      // expect: its forms, then each form's arguments.
      {"expect b", 7, {"binding", "bindings"}},
      {"expect sets alpha R", 18, {"\"Rig v1.2\""}},
      {"expect binding F5 Go to E", 18, {"Go to End"}},
      {"expect binding F5 no", 18, {"none"}},
      {"expect bindings 4", 16, {}},
  };
  for (const auto& c : cases) {
    const Completion completion = CompleteCommandLine(c.typed, keyfold_host::Shell::CommandTable(), {sets, {}});
    EXPECT_EQ(completion.candidates, c.candidates) << c.typed;
    if (!c.candidates.empty()) { EXPECT_EQ(completion.start, c.start) << c.typed; }
  }
}

// A name that ends in a backslash: quoted, the backslash is doubled, or it
// would escape the closing quote; every candidate reads back as the name.
TEST(PromptCompletion, NamesEndingInABackslashReadBackAsTheName) {
  const std::vector<std::string> sets = {"dir\\", "my dir\\", "my\\\\"};
  const struct {
    std::string typed;
    std::vector<std::string> candidates;
  } cases[] = {
      {"diff d", {"dir\\"}},
      {"diff my", {"\"my dir\\\\\"", "my\\\\"}},
      {"diff \"my d", {"\"my dir\\\\\""}},
      {"show my", {"my dir\\", "my\\\\"}},
      {"expect sets dir\\ m", {"\"my dir\\\\\"", "my\\\\"}},
  };
  for (const auto& c : cases) {
    const Completion completion = CompleteCommandLine(c.typed, keyfold_host::Shell::CommandTable(), {sets, {}});
    EXPECT_EQ(completion.candidates, c.candidates) << c.typed;
    for (const std::string& candidate : completion.candidates) {
      const auto words = keyfold_host::SplitWords(candidate);
      ASSERT_TRUE(words.has_value()) << candidate;
      EXPECT_NE(std::find(sets.begin(), sets.end(), keyfold_host::Joined(*words)), sets.end()) << candidate;
    }
  }
}

TEST(PromptCompletion, OffersTheSetsInTheOrderTheHostListsThem) {
  namespace fs = std::filesystem;
  const keyfold_test::TempFolder folder("keyfold-prompt");
  fs::create_directories(folder.Path() / "dir.shortcut");
  for (const char* name : {"Set 10.shortcut", "cherry.shortcut", "Set 2.shortcut", "Banana.shortcut",
                           "apple.shortcut", "a b.shortcut", "a.shortcut", ".hidden.shortcut", "notes.txt"}) {
    keyfold_test::WriteBytes(folder.Path() / hostkit::paths::ToFileSystem(name), "x");
  }
  const std::vector<std::string> sets = keyfold_host::ListSetNames(folder.Path());
  // As the host sorts the files: "a b.shortcut" before "a.shortcut".
  EXPECT_EQ(sets, (std::vector<std::string>{"a b", "a", "apple", "Banana", "cherry", "Set 2", "Set 10"}));
  EXPECT_EQ(CompleteCommandLine("show ", keyfold_host::Shell::CommandTable(), {sets, {}}).candidates,
            (std::vector<std::string>{"a b", "a", "apple", "Banana", "cherry", "current", "Set 2", "Set 10"}));
  EXPECT_EQ(CompleteCommandLine("check ", keyfold_host::Shell::CommandTable(), {sets, {}}).candidates, sets);
}

TEST(PromptCompletion, OffersTheLabelsOfTheMenuShownLastForExpectMark) {
  const keyfold_host::CompletionSources sources{{}, {"Start-up Set", "Rig v1.2"}};
  EXPECT_EQ(CompleteCommandLine("expect mark ", keyfold_host::Shell::CommandTable(), sources).candidates,
            (std::vector<std::string>{"Start-up Set", "Rig v1.2", "none"}));
}

// What a press of Tab does to the line, the same at a Linux terminal and at
// the Windows console.
TEST(PromptCompletion, TabCompletesWhatTheCandidatesShareAndListsTheRest) {
  const std::vector<std::string> sets = {"Modèle", "Modélisation 🎨", "Rig v1.2", "Zz\x1b[2J"};
  const keyfold_host::Completer complete = [&](const std::string& before) {
    return CompleteCommandLine(before, keyfold_host::Shell::CommandTable(), {sets, {}});
  };
  const struct {
    std::string typed;
    std::string line;     // the line after Tab; as typed when nothing changes
    std::string listing;  // written below the line
  } cases[] = {
      {"sho", "show ", ""},
      {"show Mod\xC3\xA9", "show Modélisation 🎨 ", ""},
      // "é" and "è" share their first byte: only whole letters are taken.
      {"show Mo", "show Mod", ""},
      {"show Mod", "show Mod", "\n  Modèle\n  Modélisation 🎨\n"},
      // Replaced where the candidate is spelled otherwise: quoted.
      {"diff R", "diff \"Rig v1.2\" ", ""},
      // A name that holds a control character is shown, not put in the line.
      {"show Zz", "show Zz", "\n  Zz\\x1b[2J\n"},
      {"show Rig v1.2 ", "show Rig v1.2 ", ""},
      {"pick 10", "pick 10", ""},
  };
  for (const auto& c : cases) {
    const keyfold_host::TabStep step = keyfold_host::StepOfTab(c.typed, complete);
    ASSERT_LE(step.from, c.typed.size()) << c.typed;
    EXPECT_EQ(c.typed.substr(0, step.from) + step.replacement, c.line) << c.typed;
    EXPECT_EQ(step.listing, c.listing) << c.typed;
    EXPECT_EQ(step.nothing, c.line == c.typed && c.listing.empty()) << c.typed;
  }
  // A listing escapes what would drive the terminal.
  EXPECT_EQ(keyfold_host::StepOfTab("show Zz", [](const std::string&) {
              return keyfold_host::Completion{5, {"Zz\x1b[2J", "Zz\u202Eevil"}};
            }).listing,
            "\n  Zz\\x1b[2J\n  Zz\\u202eevil\n");
  EXPECT_TRUE(keyfold_host::StepOfTab("show ", {}).nothing);
}

// Paths at the file selector, by each system's rules: Windows' as its
// command shell completes them ('\' and '/', letter case aside in every
// script, the typed text kept), Linux's byte for byte with '/'.
TEST(PathCompletion, FollowsThePlatformsRules) {
  const keyfold_test::TempFolder folder("keyfold-path-completion");
  const std::string root = hostkit::paths::FromFileSystem(folder.Path());
  for (const char* file : {"Keyfold/Readme.txt", "Keyfold/rig.txt", "Keyfold/res/strings", "Überblick.shortcut",
                           "作業/キーフォールド試用.txt", "Keyfold/.hidden"}) {
    keyfold_test::WriteBytes(folder.Path() / hostkit::paths::ToFileSystem(file), "");
  }
  using hostkit::PathStyle;
  const struct {
    PathStyle style;
    std::string typed;  // after the folder's path and a separator
    std::vector<std::string> offered;
  } cases[] = {
      {PathStyle::kPosix, "/Keyfold/r", {"/Keyfold/res/", "/Keyfold/rig.txt"}},
      {PathStyle::kPosix, "/Keyfold\\r", {}},
      {PathStyle::kPosix, "/überblick", {}},
      {PathStyle::kWindows, "\\Keyfold\\r", {"\\Keyfold\\readme.txt", "\\Keyfold\\res\\", "\\Keyfold\\rig.txt"}},
      {PathStyle::kWindows, "/Keyfold/RE", {"/Keyfold/REadme.txt", "/Keyfold/REs/"}},
      {PathStyle::kWindows, "\\Keyfold/.", {"\\Keyfold/.hidden"}},
      {PathStyle::kWindows, "\\Keyfo", {"\\Keyfold\\"}},
      {PathStyle::kWindows, "\\ÜBER", {"\\ÜBERblick.shortcut"}},
      {PathStyle::kWindows, "\\作業\\キ", {"\\作業\\キーフォールド試用.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<std::string> offered;
    for (const std::string& path : c.offered) offered.push_back(root + path);
    EXPECT_EQ(keyfold_host::CompletePath(root + c.typed, c.style).candidates, offered);
  }
#ifdef _WIN32
  // A folder typed in another letter case, and a drive's root.
  EXPECT_EQ(keyfold_host::CompletePath(root + "\\KEYFOLD\\Rig", PathStyle::kWindows).candidates,
            (std::vector<std::string>{root + "\\KEYFOLD\\Rig.txt"}));
  const std::vector<std::string> drive = keyfold_host::CompletePath("c:\\WINDOWS\\SYSTEM3", PathStyle::kWindows).candidates;
  EXPECT_NE(std::find(drive.begin(), drive.end(), "c:\\WINDOWS\\SYSTEM32\\"), drive.end());
#endif
  // A single folder is completed without the blank that ends a word.
  const keyfold_host::TabStep step = keyfold_host::StepOfTab(
      root + (hostkit::kPlatformPathStyle == PathStyle::kWindows ? "\\Keyfo" : "/Keyfo"),
      [](const std::string& before) { return keyfold_host::CompletePath(before); });
  EXPECT_EQ(step.replacement.back(), hostkit::kPlatformPathStyle == PathStyle::kWindows ? '\\' : '/');
}

// Every command of the table is offered by Tab and listed by help, and
// nothing else is offered: the three come from one list.
TEST(CommandTable, HelpAndCompletionListEveryCommand) {
  const auto commands = keyfold_host::Shell::CommandTable();
  const std::string help = keyfold_host::Shell::HelpText();
  const std::vector<std::string> offered = CompleteCommandLine("", commands, {}).candidates;
  for (const keyfold_host::CommandSyntax& command : commands) {
    const std::string word(keyfold_host::CommandWord(command));
    EXPECT_NE(help.find("\n  " + std::string(command.name) + " "), std::string::npos) << command.name;
    EXPECT_NE(std::find(offered.begin(), offered.end(), word), offered.end()) << word;
    if (!keyfold_host::CommandForm(command).empty()) {
      const auto forms = CompleteCommandLine(word + " ", commands, {}).candidates;
      EXPECT_NE(std::find(forms.begin(), forms.end(), std::string(keyfold_host::CommandForm(command))), forms.end())
          << command.name;
    }
  }
  EXPECT_EQ(offered, keyfold_host::CommandWords(commands));
  for (const char* word : {"exit", "expect", "restore-standard"}) {
    EXPECT_NE(std::find(offered.begin(), offered.end(), word), offered.end()) << word;
  }
}

TEST(QuotingRule, WordsReadBackAsTheyWereSpelled) {
  const struct {
    std::string line;
    std::optional<std::vector<std::string>> words;
  } cases[] = {
      {"alpha  \"Rig v1.2\"", std::vector<std::string>{"alpha", "Rig v1.2"}},
      {"\"say \\\"hi\\\"\" \"back\\\\slash\"", std::vector<std::string>{"say \"hi\"", "back\\slash"}},
      {"C:\\sets\\a.shortcut", std::vector<std::string>{"C:\\sets\\a.shortcut"}},
      {"a #comment", std::vector<std::string>{"a"}},
      {"\"#not a comment\" a#b", std::vector<std::string>{"#not a comment", "a#b"}},
      {"\"open", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(keyfold_host::SplitWords(c.line), c.words) << c.line;

  for (const std::string name : {"plain", "Rig v1.2", "two  blanks", " lead", "say \"hi\"", "end\\", "#tag",
                                 "a \\\" b", ""}) {
    for (const bool joined : {false, true}) {
      const auto words = keyfold_host::SplitWords(keyfold_host::Spelled(name, joined));
      ASSERT_TRUE(words) << name;
      if (joined) {
        EXPECT_EQ(keyfold_host::Joined(*words), name) << name;
      } else {
        EXPECT_EQ(*words, std::vector<std::string>{name}) << name;
      }
    }
  }
  EXPECT_EQ(keyfold_host::Spelled("Rig v1.2", true), "Rig v1.2");
  EXPECT_EQ(keyfold_host::Spelled("Rig v1.2", false), "\"Rig v1.2\"");
}

}  // namespace
