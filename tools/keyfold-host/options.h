// The command line of keyfold-host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "keyfold-host/output_files.h"

#include "keyfold-host/platform.h"

namespace keyfold_host {

struct Options {
  std::filesystem::path pluginFolder;  // the folder that holds the library and res/
  std::filesystem::path userFolder;
  // A script file, "-" for standard input; empty for an interactive session.
  std::string script;
  std::filesystem::path traceFile;  // empty: no trace
  // The interface version the host announces; lower than the current one to
  // see how the plug-in meets an older host.
  int32_t interfaceVersion = 0;     // 0: the current version
  // The language of the plug-in's texts, by the host's code (--language);
  // none: the user's (language_choice.h).
  std::optional<std::string> language;
  // Create the seeded files the user folder lacks, replacing none.
  bool complete = false;
  // The window front end in place of the console (window/window_front_end.h).
  bool window = false;
  bool help = false;
};

struct UsageError {
  std::string message;
};

// `defaultPluginFolder` is the plug-in folder of the build that made this
// program. The folders the command line does not name are those of
// DefaultFoldersFor(RunningProgram(), <build tree>, defaultPluginFolder,
// <checkout>/sandbox, UserDataFolder()). Paths are taken as UTF-8.
std::variant<Options, UsageError> ParseOptions(const std::vector<std::string>& arguments,
                                               const std::filesystem::path& defaultPluginFolder);

// Why the files the command line names cannot serve, or nothing. Judged
// before anything is created: the user folder must not be the plug-in's
// folder nor inside it (its writes would land among the library's files),
// known by identity as output files are; the script must be "-" or a
// readable regular file; the trace must not be the script, nor a file
// WhyNotAnOutputFile refuses for SessionFiles (a folder, a file inside
// `userFolder` or the plug-in's folder, the program, a hard link); links
// are followed for all. `userFolder` is absolute.
std::optional<std::string> WhyFilesUnusable(const Options& options, const std::filesystem::path& userFolder);

// What the session owns and no output of its may overwrite (output_files.h):
// the user folder, the plug-in's folder, the script, the trace and the
// running program (without the trace for `withTrace` false, when the trace
// itself is judged). `userFolder` is absolute.
HostFiles SessionFiles(const Options& options, const std::filesystem::path& userFolder, bool withTrace = true);

// The folders a session uses when the command line names none.
//
// A program that runs from inside the build tree it was made in is a
// development build: it uses the plug-in folder of that build and the user
// folder `developmentUserFolder` (the checkout's sandbox/, wherever the
// program is started from). Anywhere else it is installed, as
// unpacked from the archive: the plug-in folder Keyfold/ beside the program,
// and the user folder Keyfold in the user's data folder (%APPDATA% on
// Windows, $XDG_DATA_HOME or ~/.local/share on Linux; sandbox/ in the
// current folder when there is none).
struct DefaultFolders {
  bool installed = false;
  std::filesystem::path pluginFolder;
  std::filesystem::path userFolder;
};
DefaultFolders DefaultFoldersFor(const std::filesystem::path& program,
                                 const std::filesystem::path& buildTree,
                                 const std::filesystem::path& buildPluginFolder,
                                 const std::filesystem::path& developmentUserFolder,
                                 const std::filesystem::path& userDataFolder);

// `folder` without the separators at its end ("sets/" is "sets"), so that
// its last part is its own name; a root stays as it is.
std::filesystem::path WithoutTrailingSeparators(std::filesystem::path folder);

const char* UsageText();

}  // namespace keyfold_host
