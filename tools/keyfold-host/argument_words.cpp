#include "keyfold-host/argument_words.h"

#include <charconv>
#include <system_error>

namespace keyfold_host {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads the words of `text` into `words`; answers whether every quote closed.
bool Split(std::string_view text, std::vector<TypedWord>& words) {
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size() || text[i] == '#') return true;
    TypedWord word{"", i};
    if (text[i] == '"') {
      for (++i;; ++i) {
        if (i >= text.size()) {
          words.push_back(std::move(word));
          return false;
        }
        if (text[i] == '"') break;
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
        word.text += text[i];
      }
      ++i;
    } else {
      while (i < text.size() && !IsBlank(text[i])) word.text += text[i++];
    }
    words.push_back(std::move(word));
  }
}

}  // namespace

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

std::optional<int32_t> ParseId(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::vector<std::string>> SplitWords(std::string_view text) {
  std::vector<TypedWord> typed;
  if (!Split(text, typed)) return std::nullopt;
  std::vector<std::string> words;
  for (TypedWord& word : typed) words.push_back(std::move(word.text));
  return words;
}

std::vector<TypedWord> SplitTypedWords(std::string_view text) {
  std::vector<TypedWord> words;
  const bool closed = Split(text, words);
  if (closed && (words.empty() || (!text.empty() && IsBlank(text.back())))) words.push_back({"", text.size()});
  return words;
}

std::string Joined(const std::vector<std::string>& words, std::size_t from) {
  std::string text;
  for (std::size_t i = from; i < words.size(); ++i) text += (i == from ? "" : " ") + words[i];
  return text;
}

CommandWordSplit SplitCommandWord(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return {std::string(line.substr(start, end - start)),
          end < line.size() ? std::string(line.substr(end + 1)) : std::string()};
}

std::optional<CommandLine> ReadCommandLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::string trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed[0] == '#') return std::nullopt;
  return CommandLine{SplitCommandWord(line), std::string(line.substr(line.find_first_not_of(" \t")))};
}

std::string Spelled(const std::string& text, bool joined) {
  const auto words = SplitWords(text);
  const bool readsBack = words && (joined ? !words->empty() && Joined(*words) == text
                                          : words->size() == 1 && words->front() == text);
  return readsBack ? text : InQuotes(text);
}

std::string InQuotes(const std::string& text) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash needs doubling only where the rule would read it as an
    // escape: before a quote or another backslash, or at the very end.
    const bool escapes = text[i] == '\\' && (i + 1 == text.size() || text[i + 1] == '"' || text[i + 1] == '\\');
    if (text[i] == '"' || escapes) quoted += '\\';
    quoted += text[i];
  }
  return quoted + "\"";
}

}  // namespace keyfold_host
