#include "keyfold-host/line_reader.h"

#include <cstdio>
#include <iostream>

#include "hostkit/text_quote.h"
#include "keyfold-host/input_line.h"
#include "keyfold-host/platform.h"
#include "keyfold-host/session_signals.h"

namespace keyfold_host {

StreamLineReader::StreamLineReader(std::istream& in, std::ostream& out)
    : in_(in), out_(out), echoes_(!(&in == &std::cin && StandardInputIsTerminal())) {
  CatchSessionSignals();
}

std::optional<std::string> StreamLineReader::ReadLine(const std::string& prompt, const Completer&,
                                                      LineKind kind) {
  if (SessionEnding(out_)) return std::nullopt;
  TakeInterrupt();  // pressed while nothing was being read: nothing to interrupt
  while (true) {
    out_ << prompt << std::flush;
    if (auto read = ReadInputLine(in_)) {
      std::string& line = read->text;
      if (read->TooLong()) {
        out_ << (echoes_ ? "\n" : "") << "error: " << TooLongLine(*read) << "\n";
        continue;
      }
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (echoes_) out_ << hostkit::Printable(line) << "\n";
      return std::move(line);
    }
    if (!prompt.empty()) out_ << "\n";
    if (SessionEnding(out_)) return std::nullopt;
    if (!TakeInterrupt()) return std::nullopt;  // the end of the input
    // A read that Ctrl+C broke off: the stream can be read again.
    in_.clear();
    if (&in_ == &std::cin) std::clearerr(stdin);
    if (kind == LineKind::kAnswer) return std::nullopt;
  }
}

}  // namespace keyfold_host
