// Where the person's lines come from: plain lines from a stream (a script,
// piped input), or, at a terminal, a prompt with line editing, history and
// Tab completion.
//
// Used on the host's user-interface thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace keyfold_host {

// What Tab may put in place of the text from `start` up to the cursor.
struct Completion {
  std::size_t start = 0;
  std::vector<std::string> candidates;
};
// Gets the line up to the cursor.
using Completer = std::function<Completion(const std::string& beforeCursor)>;

// What a line is read for, which decides what Ctrl+C does and whether the
// line joins the history.
enum class LineKind {
  // A command at the prompt: Ctrl+C drops what is typed and prompts again,
  // as a shell does; the line is kept in the history.
  kCommand,
  // An answer to a dialog, question or file selector: Ctrl+C cancels (no
  // line, as at the end of the input); the line, often a name the person
  // typed, is kept out of the history.
  kAnswer,
};

class LineReader {
 public:
  virtual ~LineReader() = default;
  // Shows `prompt` and answers the next line without its end, or nothing at
  // the end of the input, at a Ctrl+C for an answer, or once the session was
  // asked to end (SIGTERM, SIGHUP, a closed console; said once, and every
  // later read answers nothing at once). `completer` serves Tab where the
  // reader edits lines.
  virtual std::optional<std::string> ReadLine(const std::string& prompt, const Completer& completer = {},
                                              LineKind kind = LineKind::kCommand) = 0;
};

// Lines from `in`; the prompt goes to `out`. When `in` is not a terminal,
// which echoes what is typed, the line read is written after the prompt with
// its line end, so that prompts never run into what follows; when the input
// ends after a prompt, a line end ends it.
class StreamLineReader : public LineReader {
 public:
  StreamLineReader(std::istream& in, std::ostream& out);
  std::optional<std::string> ReadLine(const std::string& prompt, const Completer& completer,
                                      LineKind kind) override;

 private:
  std::istream& in_;
  std::ostream& out_;
  bool echoes_;
};

// The line editor at the terminal on standard input and output; nothing when
// this build has none or standard input is no terminal. `out` is flushed
// before every prompt, as the editor writes to the terminal directly.
std::unique_ptr<LineReader> MakeTerminalLineReader(std::ostream& out);

}  // namespace keyfold_host
