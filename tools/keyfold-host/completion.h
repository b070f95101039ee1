// What Tab completes at the prompt: the command word, then each argument by
// its kind in the command table (set names, the host's commands, the
// sub-menu's labels), written as the quoting rule reads them back; at the
// file selector, paths.
#pragma once

#include <string>
#include <vector>

#include "hostkit/path_rules.h"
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

// The files and folders whose path begins as typed, relative to the current
// folder unless absolute, by the path rules of `style`: on Windows, as its
// command shell completes, '\' and '/' separate, a drive prefix ("C:",
// "C:\") starts a path and letter case does not count. What was typed is
// kept as typed and the rest of the name added, a folder's with the
// separator typed last ('/' on Linux, '\' on Windows where none was).
Completion CompletePath(const std::string& beforeCursor,
                        hostkit::PathStyle style = hostkit::kPlatformPathStyle);

}  // namespace keyfold_host
