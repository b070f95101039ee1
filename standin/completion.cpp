#include "standin/completion.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "hostkit/name_order.h"
#include "hostkit/shortcut_table.h"
#include "standin/sets.h"

namespace standin {
namespace fs = std::filesystem;
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> Matching(const std::vector<std::string>& words, const std::string& typed) {
  std::vector<std::string> found;
  for (const std::string& word : words) {
    if (StartsWith(word, typed)) found.push_back(word);
  }
  return found;
}

// A set name as one word of `diff`: quoted when it holds a blank or a quote.
std::string AsWord(const std::string& name) {
  if (name.find_first_of(" \t\"") == std::string::npos) return name;
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

Completion CompleteCommandLine(const std::string& before, const std::vector<std::string>& commands,
                               const std::vector<std::string>& sets) {
  const std::size_t start = before.find_first_not_of(" \t");
  if (start == std::string::npos) return {before.size(), commands};
  const std::size_t wordEnd = before.find_first_of(" \t", start);
  if (wordEnd == std::string::npos) return {start, Matching(commands, before.substr(start))};
  const std::string word = before.substr(start, wordEnd - start);
  const std::size_t argument = std::min(before.find_first_not_of(" \t", wordEnd), before.size());
  const std::string rest = before.substr(argument);

  // The sets in the host's order, with "current" where that order puts it.
  std::vector<std::string> names = sets;
  names.insert(std::find_if(names.begin(), names.end(),
                            [](const std::string& name) { return hostkit::NameOrder()(kCurrentTable, name); }),
               kCurrentTable);
  if (word == "show" || word == "check") {
    // The rest of the line is the one argument, blanks and all.
    if (word == "check") names.erase(std::find(names.begin(), names.end(), kCurrentTable));
    return {argument, Matching(names, rest)};
  }
  if (word == "diff") {
    // Two words: complete the one under the cursor, quoted where needed.
    std::size_t at = 0;
    bool quoted = false;
    std::size_t wordStart = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '"') quoted = !quoted;
      if (!quoted && (rest[i] == ' ' || rest[i] == '\t')) wordStart = i + 1, ++at;
    }
    if (at > 1) return {before.size(), {}};
    std::vector<std::string> words;
    for (const std::string& name : names) words.push_back(AsWord(name));
    const std::string typed = rest.substr(wordStart);
    std::vector<std::string> found = Matching(words, typed);
    if (found.empty() && !typed.empty() && typed[0] != '"') found = Matching(words, "\"" + typed);
    return {argument + wordStart, found};
  }
  if (word == "bind") {
    // bind CHORD COMMAND: the command is the rest of the line after the chord.
    const std::size_t chordEnd = rest.find_first_of(" \t");
    if (chordEnd == std::string::npos) return {before.size(), {}};
    return {argument + chordEnd + 1, Matching(hostkit::ShortcutTable::KnownCommands(), rest.substr(chordEnd + 1))};
  }
  return {before.size(), {}};
}

Completion CompletePath(const std::string& before) {
  const std::size_t slash = before.rfind('/');
  // `a/b/c` splits into the folder `a/b/` and the typed `c`. The folder part goes back in front of
  // the names found, as the candidates replace the text from offset 0.
  const std::string folderPart = slash == std::string::npos ? "" : before.substr(0, slash + 1);
  const std::string typed = before.substr(folderPart.size());
  const fs::path folder = folderPart.empty() ? fs::path(".") : fs::path(folderPart);
  std::vector<std::string> found;
  std::error_code error;
  // A folder that can't be opened gives no candidates; an error part-way keeps those found so far.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (!StartsWith(name, typed) || (name[0] == '.' && (typed.empty() || typed[0] != '.'))) continue;
    // Kept apart from `error`, so that an entry whose kind can't be read is listed without `/` and
    // the loop goes on.
    std::error_code kindError;
    found.push_back(folderPart + name + (entry->is_directory(kindError) ? "/" : ""));
  }
  std::sort(found.begin(), found.end());
  return {0, found};
}

}  // namespace standin
