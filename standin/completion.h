// What Tab completes at the prompt: the command word, then, for the commands
// that take a set, the names of the sets; for bind, the host's commands; at
// the file selector, paths.
#pragma once

#include <string>
#include <vector>

#include "standin/line_reader.h"

namespace standin {

// `commands` are the command words; `sets` the set names in the host's order
// (ListSetNames in sets.h), which the offered names keep.
Completion CompleteCommandLine(const std::string& beforeCursor, const std::vector<std::string>& commands,
                               const std::vector<std::string>& sets);

// The files and folders (these with '/') whose path begins as typed,
// relative to the current folder unless absolute.
Completion CompletePath(const std::string& beforeCursor);

}  // namespace standin
