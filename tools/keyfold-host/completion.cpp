#include "keyfold-host/completion.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "hostkit/name_order.h"
#include "hostkit/path_rules.h"
#include "hostkit/shortcut_table.h"
#include "keyfold-host/argument_words.h"
#include "keyfold-host/sets.h"

namespace keyfold_host {
namespace fs = std::filesystem;
using hostkit::paths::FromFileSystem;
using hostkit::paths::ToFileSystem;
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

// The values an argument of `kind` can take, in the order they are offered.
std::vector<std::string> ValuesOf(ArgumentKind kind, const CompletionSources& sources) {
  std::vector<std::string> values;
  switch (kind) {
    case ArgumentKind::kSet:
    case ArgumentKind::kSetName:
      return sources.sets;
    case ArgumentKind::kSetOrCurrent:
      // "current" where the host's order puts it among the sets.
      values = sources.sets;
      values.insert(std::find_if(values.begin(), values.end(),
                                 [](const std::string& name) { return hostkit::NameOrder()(kCurrentTable, name); }),
                    kCurrentTable);
      return values;
    case ArgumentKind::kHostCommand:
    case ArgumentKind::kHostCommandOrNone:
      values = hostkit::ShortcutTable::KnownCommands();
      if (kind == ArgumentKind::kHostCommandOrNone) values.emplace_back(kNone);
      return values;
    case ArgumentKind::kMenuLabel:
      values = sources.menuLabels;
      values.emplace_back(kNone);
      return values;
    case ArgumentKind::kNumber:
    case ArgumentKind::kChord:
    case ArgumentKind::kVerbatim:
    case ArgumentKind::kText:
      return values;
  }
  return values;
}

// `values` as they would be typed, those that begin with `typed`; a value
// that needs quotes also matches what was typed without the opening quote.
std::vector<std::string> Offered(const std::vector<std::string>& values, const std::string& typed, bool joined) {
  std::vector<std::string> found;
  for (const std::string& value : values) {
    const std::string spelled = Spelled(value, joined);
    const std::string quoted = InQuotes(value);
    if (StartsWith(spelled, typed)) {
      found.push_back(spelled);
    } else if (StartsWith(quoted, typed) || StartsWith(quoted, "\"" + typed)) {
      found.push_back(quoted);
    }
  }
  return found;
}

}  // namespace

Completion CompleteCommandLine(const std::string& before, const std::vector<CommandSyntax>& commands,
                               const CompletionSources& sources) {
  const std::vector<TypedWord> words = SplitTypedWords(before);
  const Completion nothing{before.size(), {}};
  if (words.size() == 1) return {words[0].start, Matching(CommandWords(commands), words[0].text)};

  std::vector<const CommandSyntax*> rows;
  for (const CommandSyntax& command : commands) {
    if (CommandWord(command) == words[0].text) rows.push_back(&command);
  }
  if (rows.empty()) return nothing;
  std::size_t firstArgument = 1;
  const CommandSyntax* row = rows.front();
  if (!CommandForm(*row).empty()) {
    // A command with several forms: the second word names the form.
    if (words.size() == 2) {
      std::vector<std::string> forms;
      for (const CommandSyntax* form : rows) forms.emplace_back(CommandForm(*form));
      return {words[1].start, Matching(forms, words[1].text)};
    }
    const auto form = std::find_if(rows.begin(), rows.end(),
                                   [&](const CommandSyntax* candidate) { return CommandForm(*candidate) == words[1].text; });
    if (form == rows.end()) return nothing;
    row = *form;
    firstArgument = 2;
  }

  // The argument the cursor's word belongs to, and the word it begins at.
  const std::size_t cursorWord = words.size() - 1;
  std::size_t wordIndex = firstArgument;
  for (const Argument& argument : row->arguments) {
    const bool joined = argument.count == ArgumentCount::kRest || argument.count == ArgumentCount::kOptionalRest;
    const bool takesTheRest = joined || argument.count == ArgumentCount::kAny;
    if (!takesTheRest && wordIndex < cursorWord) {
      ++wordIndex;
      continue;
    }
    if (joined) {
      // The words so far are one value: offer it whole, from its first word.
      const std::size_t start = words[wordIndex].start;
      return {start, Offered(ValuesOf(argument.kind, sources), before.substr(start), true)};
    }
    const std::size_t start = words[cursorWord].start;
    return {start, Offered(ValuesOf(argument.kind, sources), before.substr(start), false)};
  }
  return nothing;
}

Completion CompletePath(const std::string& before) {
  const std::size_t slash = before.rfind('/');
  const std::string folderPart = slash == std::string::npos ? "" : before.substr(0, slash + 1);
  const std::string typed = before.substr(folderPart.size());
  const fs::path folder = folderPart.empty() ? fs::path(".") : ToFileSystem(folderPart);
  std::vector<std::string> found;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = FromFileSystem(entry->path().filename());
    if (!StartsWith(name, typed) || (name[0] == '.' && (typed.empty() || typed[0] != '.'))) continue;
    std::error_code kindError;
    found.push_back(folderPart + name + (entry->is_directory(kindError) ? "/" : ""));
  }
  std::sort(found.begin(), found.end());
  return {0, found};
}

}  // namespace keyfold_host
