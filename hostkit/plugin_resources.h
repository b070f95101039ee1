// A plug-in's resources, as the host reads them from <pluginFolder>/res/:
//
//  strings.str   one string resource a line: <id> "<text>". Blank lines and
//                lines starting with '#' are ignored; inside the quotes \",
//                \\ and \n are the only escapes. Required.
//  dialogs.dlg   dialog layouts, each from `DIALOG <id> "<title>"` to `END`,
//                with `TEXT "<label>"`, `EDIT <field id>` and
//                `BUTTON <command id> "<caption>"` lines between. Blank and
//                '#' lines are ignored. Optional: without it the plug-in has
//                no dialogs.
//
// Ids are decimal 32-bit integers, optionally negative. A file with any other
// line, an id given twice or a dialog without END is malformed, and then no
// resources load at all. Pure functions, safe on any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/user.h"

namespace hostkit {

struct PluginResources {
  std::map<int32_t, std::string> strings;
  std::vector<DialogLayout> dialogs;

  const DialogLayout* FindDialog(int32_t id) const;
};

std::optional<std::map<int32_t, std::string>> ParseStringResources(std::string_view text);
std::optional<std::vector<DialogLayout>> ParseDialogResources(std::string_view text);

// The resources in `<pluginFolder>/res`; nothing when strings.str is missing
// or either file is malformed.
std::optional<PluginResources> LoadPluginResources(const std::filesystem::path& pluginFolder);

}  // namespace hostkit
