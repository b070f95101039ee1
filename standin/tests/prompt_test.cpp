// What Tab offers at the prompt of keyfold-host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "hostkit/shortcut_table.h"
#include "standin/completion.h"
#include "standin/sets.h"
#include "standin/shell.h"

namespace {
using standin::Completion;
using standin::CompleteCommandLine;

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
  };
  for (const auto& c : cases) {
    const Completion completion = CompleteCommandLine(c.typed, standin::Shell::CommandWords(), sets);
    EXPECT_EQ(completion.candidates, c.candidates) << c.typed;
    if (!c.candidates.empty()) EXPECT_EQ(completion.start, c.start) << c.typed;
  }
}

TEST(PromptCompletion, OffersTheSetsInTheOrderTheHostListsThem) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("keyfold-prompt-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + std::to_string(std::random_device{}()));
  fs::create_directories(folder / "dir.shortcut");
  for (const char* name : {"Set 10.shortcut", "cherry.shortcut", "Set 2.shortcut", "Banana.shortcut",
                           "apple.shortcut", "a b.shortcut", "a.shortcut", ".hidden.shortcut", "notes.txt"}) {
    std::ofstream(folder / name) << "x";
  }
  const std::vector<std::string> sets = standin::ListSetNames(folder);
  fs::remove_all(folder);
  // As the host sorts the files: "a b.shortcut" before "a.shortcut".
  EXPECT_EQ(sets, (std::vector<std::string>{"a b", "a", "apple", "Banana", "cherry", "Set 2", "Set 10"}));
  EXPECT_EQ(CompleteCommandLine("show ", standin::Shell::CommandWords(), sets).candidates,
            (std::vector<std::string>{"a b", "a", "apple", "Banana", "cherry", "current", "Set 2", "Set 10"}));
  EXPECT_EQ(CompleteCommandLine("check ", standin::Shell::CommandWords(), sets).candidates, sets);
}

}  // namespace
