#include "keyfold-host/completion.h"

#include <algorithm>
#include <cctype>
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
using hostkit::PathStyle;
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

namespace {

// Where the name that follows `name`'s first bytes ends, when they are
// `typed` by the rules of `style` (letter case aside under Windows'); npos
// when `name` does not begin with it. The length may differ from the typed
// text's, as two case forms of a letter may.
std::size_t TypedPrefixEnd(const std::string& name, const std::string& typed, PathStyle style) {
  if (style == PathStyle::kPosix) return StartsWith(name, typed) ? typed.size() : std::string::npos;
  for (std::size_t end = 0; end <= name.size(); ++end) {
    if (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) continue;  // inside a letter
    if (hostkit::paths::Equal(name.substr(0, end), typed, style)) return end;
    if (end > typed.size() * 3 + 4) break;  // no case form is that much longer
  }
  return std::string::npos;
}

}  // namespace

Completion CompletePath(const std::string& before, PathStyle style) {
  // The folder part as typed: up to the last separator, or a drive prefix
  // alone ("C:name", the drive's current folder).
  std::size_t separator = std::string::npos;
  for (std::size_t i = before.size(); i-- > 0;) {
    if (hostkit::paths::IsSeparator(before[i], style)) {
      separator = i;
      break;
    }
  }
  const bool drive = separator == std::string::npos && style == PathStyle::kWindows && before.size() >= 2 &&
                     before[1] == ':' && std::isalpha(static_cast<unsigned char>(before[0]));
  const std::size_t folderEnd = separator != std::string::npos ? separator + 1 : drive ? 2 : 0;
  const std::string folderPart = before.substr(0, folderEnd);
  const std::string typed = before.substr(folderEnd);
  // A folder is completed with the separator typed last, '\' on Windows
  // where none was.
  const char folderSeparator = separator != std::string::npos ? before[separator]
                               : style == PathStyle::kWindows ? '\\'
                                                              : '/';
  std::string listed = folderPart.empty() ? std::string(".") : folderPart;
  // The Windows rules on another system (tests) list the folder its '\' names.
  if (style == PathStyle::kWindows && hostkit::kPlatformPathStyle != PathStyle::kWindows) {
    std::replace(listed.begin(), listed.end(), '\\', '/');
  }
  std::vector<std::string> found;
  std::error_code error;
  for (fs::directory_iterator entry(ToFileSystem(listed), error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = FromFileSystem(entry->path().filename());
    if (name[0] == '.' && (typed.empty() || typed[0] != '.')) continue;
    const std::size_t rest = TypedPrefixEnd(name, typed, style);
    if (rest == std::string::npos) continue;
    std::error_code kindError;
    // What was typed stays as typed; Tab only adds the rest of the name.
    found.push_back(folderPart + typed + name.substr(rest) +
                    (entry->is_directory(kindError) ? std::string(1, folderSeparator) : ""));
  }
  std::sort(found.begin(), found.end());
  return {0, found};
}

}  // namespace keyfold_host
