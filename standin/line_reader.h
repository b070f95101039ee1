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

namespace standin {

// What Tab may put in place of the text from `start` up to the cursor.
struct Completion {
  std::size_t start = 0;
  std::vector<std::string> candidates;
};
// Gets the line up to the cursor.
using Completer = std::function<Completion(const std::string& beforeCursor)>;

class LineReader {
 public:
  virtual ~LineReader() = default;
  // Shows `prompt` and answers the next line without its end, or nothing at
  // the end of the input. `completer` serves Tab where the reader edits lines.
  virtual std::optional<std::string> ReadLine(const std::string& prompt,
                                              const Completer& completer = {}) = 0;
};

// Lines from `in`; the prompt goes to `out`, and a line end after it when the
// input ends, so that the transcript ends its last line.
class StreamLineReader : public LineReader {
 public:
  StreamLineReader(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
  std::optional<std::string> ReadLine(const std::string& prompt, const Completer& completer) override;

 private:
  std::istream& in_;
  std::ostream& out_;
};

// The line editor at the terminal on standard input and output; nothing when
// this build has none or standard input is no terminal. `out` is flushed
// before every prompt, as the editor writes to the terminal directly.
std::unique_ptr<LineReader> MakeTerminalLineReader(std::ostream& out);

// The text every candidate begins with.
std::string CommonPrefix(const std::vector<std::string>& candidates);

}  // namespace standin
