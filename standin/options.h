// The command line of keyfold-host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace standin {

struct Options {
  std::filesystem::path pluginFolder;  // the folder that holds the library and res/
  std::filesystem::path userFolder;
  // A script file, "-" for standard input; empty for an interactive session.
  std::string script;
  std::filesystem::path traceFile;  // empty: no trace
  // The interface version the host announces; lower than the current one to
  // see how the plug-in meets an older host.
  int32_t interfaceVersion = 0;     // 0: the current version
  bool help = false;
};

struct UsageError {
  std::string message;
};

// `defaultPluginFolder` is the plug-in folder of the build that made this
// program; the user folder defaults to sandbox/ in the current folder.
std::variant<Options, UsageError> ParseOptions(const std::vector<std::string>& arguments,
                                               const std::filesystem::path& defaultPluginFolder);

const char* UsageText();

}  // namespace standin
