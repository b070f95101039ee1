// How keyfold-host reads its command lines, at the prompt, in a console
// script and in a window script alike: which lines are commands, their
// command word, their numbers, and the one quoting rule of their arguments.
// Arguments are separated by blanks; a word in double quotes may hold blanks
// and '#', and inside the quotes \" and \\ stand for " and \ (any other
// backslash is kept, so Windows paths need no doubling). Outside quotes, a
// '#' that starts a word starts a comment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keyfold_host {

// `text` without the blanks, tabs and carriage returns at either end.
std::string Trimmed(std::string_view text);

// The number `text` is, whole, as an entry or message id; nothing for
// anything else, a number out of the id's range among them.
std::optional<int32_t> ParseId(std::string_view text);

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

// A line as read that holds a command: its words split as above, and the
// line as the transcript echoes it, from its first non-blank character.
struct CommandLine {
  CommandWordSplit split;
  std::string echoed;
};
// Nothing for a blank line or a comment (its first non-blank character is
// '#'). A carriage return at the end, from a script written on Windows, is
// no part of the line.
std::optional<CommandLine> ReadCommandLine(std::string_view line);

}  // namespace keyfold_host
