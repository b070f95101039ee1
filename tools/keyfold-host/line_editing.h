// What the line editors at a terminal share: the libedit reader on Linux
// (edit_line_reader.cpp) and the console's reader on Windows
// (console_line_reader_windows.cpp).
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "keyfold-host/line_reader.h"

namespace keyfold_host {

// What one press of Tab does to the line: the text before the cursor from
// `from` on becomes `replacement`; or, when the candidates have nothing more
// in common (or what they have holds a control character), `listing` is
// written below the line being edited and the line is shown again; or, with
// nothing to complete, the line stays as it is and the terminal beeps.
struct TabStep {
  std::size_t from = 0;
  std::string replacement;
  std::string listing;
  bool nothing = false;
};
TabStep StepOfTab(const std::string& beforeCursor, const Completer& completer);

// The text every candidate begins with, ending where a UTF-8 letter ends.
std::string CommonPrefix(const std::vector<std::string>& candidates);

// A line typed at a terminal is taken only without control characters (C0
// and DEL): one that the editor let in (a key quoted with Ctrl+V, a
// terminal's Backspace sent as Ctrl+H where the console inserts it) would
// reach a name or a command unseen. For a line that holds any, what to
// tell the person, naming them; the reader then gives the line back to edit
// without them (WithoutControlCharacters) instead of answering it.
std::optional<std::string> ControlCharacterRefusal(const std::string& line);
std::string WithoutControlCharacters(const std::string& line);

}  // namespace keyfold_host
