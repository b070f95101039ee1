// The one quoting rule of keyfold-host's command lines: arguments are
// separated by blanks; a word in double quotes may hold blanks and '#', and
// inside the quotes \" and \\ stand for " and \ (any other backslash is
// kept, so Windows paths need no doubling). Outside quotes, a '#' that
// starts a word starts a comment.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keyfold_host {

// The words of `text`; nothing when a quote is not closed.
std::optional<std::vector<std::string>> SplitWords(std::string_view text);

// A word as the person has typed it so far, for completion: a quote left
// open runs to the end of the text.
struct TypedWord {
  std::string text;    // without quotes and escapes
  std::size_t start;   // where it begins in the typed text, its quote included
};
// The words typed so far; when the text ends in a blank outside quotes, an
// empty last word begins there, since the cursor is at a new word.
std::vector<TypedWord> SplitTypedWords(std::string_view text);

// `text` written so that the rule reads it back as one word (`joined`
// false), or as the words that, joined by one blank, give it back (`joined`
// true, for an argument that takes the rest of the line): as it is when it
// already reads back, in double quotes otherwise.
std::string Spelled(const std::string& text, bool joined);

// `text` in double quotes, with the escapes the rule reads back.
std::string InQuotes(const std::string& text);

// Words joined by one blank.
std::string Joined(const std::vector<std::string>& words, std::size_t from = 0);

// A command line's first word, and what follows the one blank or tab that
// ends it, exactly as written: the whole argument of `type` and `choose`,
// possibly empty. Blanks before the word are skipped; a line of blanks has
// an empty word.
struct CommandWordSplit {
  std::string word;
  std::string afterWord;
};
CommandWordSplit SplitCommandWord(std::string_view line);

}  // namespace keyfold_host
