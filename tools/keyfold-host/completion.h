// What Tab completes at the prompt: the command word, then each argument by
// its kind in the command table (set names, the host's commands, the
// sub-menu's labels), written as the quoting rule reads them back; at the
// file selector, paths.
#pragma once

#include <string>
#include <vector>

#include "keyfold-host/command_table.h"
#include "keyfold-host/line_reader.h"

namespace keyfold_host {

// What the arguments are completed from.
struct CompletionSources {
  std::vector<std::string> sets;        // in the host's order (ListSetNames in sets.h), which is kept
  std::vector<std::string> menuLabels;  // of the sub-menu shown last
};

Completion CompleteCommandLine(const std::string& beforeCursor, const std::vector<CommandSyntax>& commands,
                               const CompletionSources& sources);

// The files and folders (these with '/') whose path begins as typed,
// relative to the current folder unless absolute.
Completion CompletePath(const std::string& beforeCursor);

}  // namespace keyfold_host
