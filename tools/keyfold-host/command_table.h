// What keyfold-host's commands look like: each command's name, the kinds of
// its arguments and its help line, as one row. The rows (with their
// handlers) are kept by the Shell; dispatch, `help` and Tab completion are
// all made from them, so they cannot disagree.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keyfold_host {

// The word an expectation takes for "no mark" or "no binding".
inline constexpr std::string_view kNone = "none";

// What an argument is, which also says what Tab offers for it.
enum class ArgumentKind {
  kNumber,        // a whole number in an id's range: an entry id, a message id, a count
  kChord,         // a key chord such as Ctrl+Shift+S
  kSet,           // a set of the sets folder by name, or a set file's path
  kSetOrCurrent,  // the same, or `current`, the host's table
  kSetName,       // a set of the sets folder by name only
  kHostCommand,   // one of the host's commands
  kHostCommandOrNone,  // the same, or `none`
  kMenuLabel,     // a label of the sub-menu as `menu` shows it, or `none`
  kText,          // a text to compare with, which nothing completes
  kVerbatim,      // the rest of the line exactly as written, blanks and '#' kept
};

enum class ArgumentCount {
  kOne,
  kOptional,  // one or none
  kRest,      // the remaining words, joined by one blank: `check Rig v1.2`
  kOptionalRest,  // the same, or none at all: `show`, `show Rig v1.2`
  kAny,       // the remaining words, each its own argument
};

struct Argument {
  std::string_view shown;  // as help writes it: "CHORD", "[SET|FILE]"
  ArgumentKind kind;
  ArgumentCount count = ArgumentCount::kOne;
};

enum class CommandGroup {
  kSession,  // work with the plug-in, the host's table and the sets
  kAnswer,   // answers to what the plug-in shows
  kCheck,    // checks, for scripts
};

struct CommandSyntax {
  // One word, or two for the forms of a command with several (`expect mark`).
  std::string_view name;
  std::vector<Argument> arguments;
  CommandGroup group;
  // Help: the first line after the name and arguments; '\n' starts another.
  std::string_view help;
  // For a mistyped call: "pick needs <needs>, e.g. <example>".
  std::string_view needs = "";
  std::string_view example = "";
};

// The first word of a command's name, which is what a line starts with.
std::string_view CommandWord(const CommandSyntax& command);
// The second word of a two-word name (`mark` of `expect mark`), or empty.
std::string_view CommandForm(const CommandSyntax& command);

// The command words, each once, sorted.
std::vector<std::string> CommandWords(const std::vector<CommandSyntax>& commands);

// What a call of `command` gives each of its arguments, from the words after
// its name: one value an argument (kRest joined, kOptional possibly absent,
// so fewer values), every remaining word for kAny; nothing when the words do
// not fit the arguments. kVerbatim is not read through here.
std::optional<std::vector<std::string>> FitArguments(const CommandSyntax& command,
                                                     const std::vector<std::string>& words);

// What a command line calls among `commands`: `word` is its first word and
// `afterWord` the line after the blank that ends it, as written.
struct CommandCall {
  enum class Kind {
    kCall,         // `row` with `values`
    kUnknownWord,  // no row starts with `word`
    kUnknownForm,  // rows start with `word`, none with its second word; `error` says which do
    kMisfit,       // the row's arguments do not fit; `error` says what it needs
  };
  Kind kind = Kind::kUnknownWord;
  std::size_t row = 0;
  // FitArguments's values; for a row whose first argument is kVerbatim, the
  // whole of `afterWord`.
  std::vector<std::string> values;
  std::string error;
};
CommandCall ParseCommandCall(const std::vector<CommandSyntax>& commands, const std::string& word,
                             const std::string& afterWord);

// The help text: a header, the rows of each group under its own heading,
// and the rules that hold for every command.
std::string FormatHelp(const std::vector<CommandSyntax>& commands);

}  // namespace keyfold_host
