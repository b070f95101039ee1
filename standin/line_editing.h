// What the line editors at a terminal share: the libedit reader on Linux
// (edit_line_reader.cpp) and the console's reader on Windows
// (console_line_reader_windows.cpp). Defined in line_reader.cpp.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace standin {

// Whether the session was asked to end (SIGTERM, SIGHUP, a closed console);
// said once, on the first read that finds it, so that the transcript tells
// why the session ended.
bool SessionEnding(std::ostream& out);

// The text every candidate begins with, ending where a UTF-8 letter ends.
std::string CommonPrefix(const std::vector<std::string>& candidates);

}  // namespace standin
