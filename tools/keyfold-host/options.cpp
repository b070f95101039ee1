/*
 * Turns the command line into one Options value and judges whether the files it names can serve a
 * session. ParseOptions checks the text of the arguments and lays them over the defaults from
 * DefaultFoldersFor. WhyFilesUnusable then asks the file system, and gets the session's own files
 * and folders from SessionFiles. Problems come back as values, a UsageError or a reason text,
 * which the caller prints.
 */
#include "keyfold-host/options.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

#include "hostkit/path_rules.h"
#include "keyfold-host/platform.h"

namespace keyfold_host {
namespace fs = std::filesystem;

// A path that ends in a separator has an empty filename, and parent_path then drops just the
// separators: `a/b//` becomes `a/b`. The has_relative_path test stops the loop at a bare root such
// as `/`, which is its own parent and would keep the loop running for ever.
fs::path WithoutTrailingSeparators(fs::path folder) {
  while (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

// Answers the first reason found, or nothing when the files can serve. The queries report into
// `error` instead of throwing, and it is not read: for a file that does not exist, such as a new
// trace, they simply answer no.
std::optional<std::string> WhyFilesUnusable(const Options& options, const fs::path& userFolder) {
  std::error_code error;
  const HostFiles owned = SessionFiles(options, userFolder);
  if (IsOrIsInside(userFolder, owned.pluginFolder)) {
    return "the user folder " + hostkit::paths::FromFileSystem(userFolder) + " is the plug-in's folder " +
           hostkit::paths::FromFileSystem(owned.pluginFolder) +
           " or inside it, whose library and resources its writes could overwrite; give another";
  }
  const fs::path script = hostkit::paths::ToFileSystem(options.script);
  const bool scriptFile = !options.script.empty() && options.script != "-";
  if (scriptFile) {
    const fs::file_status status = fs::status(script, error);
    if (fs::is_directory(status)) return "the script " + options.script + " is a folder";
    // A script that does not exist passes here; OpenInputs reports it when it cannot open the
    // file.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      return "the script " + options.script + " is not a regular file (give '-' to read standard input)";
    }
  }
  if (options.traceFile.empty()) return std::nullopt;
  const std::string trace = hostkit::paths::FromFileSystem(options.traceFile);
  if (fs::is_directory(options.traceFile, error)) return "the trace " + trace + " is a folder";
  // This compares the files themselves, not their spelling, so a link or another path to the
  // script is caught too.
  if (scriptFile && fs::equivalent(options.traceFile, script, error)) {
    return "the trace " + trace + " is the script: writing it would destroy the script before it is read";
  }
  // The trace is judged against what the session owns besides itself.
  return WhyNotAnOutputFile("the trace", options.traceFile, SessionFiles(options, userFolder, false));
}

// A caller that judges the trace passes false for `withTrace`, or the trace would meet itself in
// the list. A script of `-` is standard input and adds no file.
HostFiles SessionFiles(const Options& options, const fs::path& userFolder, bool withTrace) {
  std::error_code error;
  HostFiles owned;
  owned.userFolder = userFolder;
  owned.pluginFolder = fs::absolute(options.pluginFolder, error);
  // Without an absolute form the folder is kept as it was given, so the list still names one.
  if (error) owned.pluginFolder = options.pluginFolder;
  if (!options.script.empty() && options.script != "-") {
    owned.files.push_back(hostkit::paths::ToFileSystem(options.script));
  }
  if (withTrace && !options.traceFile.empty()) owned.files.push_back(options.traceFile);
  if (const fs::path program = RunningProgram(); !program.empty()) owned.files.push_back(program);
  return owned;
}

DefaultFolders DefaultFoldersFor(const fs::path& program, const fs::path& buildTree,
                                 const fs::path& buildPluginFolder, const fs::path& developmentUserFolder,
                                 const fs::path& userDataFolder) {
  DefaultFolders folders;
  // Installed means that the program's path is known and lies outside the build tree; with no
  // build tree, a known path is enough. An unknown path falls to the development folders.
  folders.installed = !program.empty() && !(!buildTree.empty() && InsideFolder(program, buildTree));
  if (!folders.installed) {
    folders.pluginFolder = buildPluginFolder;
    folders.userFolder = developmentUserFolder;
    return folders;
  }
  // For example, the program `/opt/kf/keyfold-host` looks for its plug-in in `/opt/kf/Keyfold`.
  folders.pluginFolder = program.parent_path() / "Keyfold";
  // The relative `sandbox` is made absolute by Run, against the current directory.
  folders.userFolder = userDataFolder.empty() ? fs::path("sandbox") : userDataFolder / "Keyfold";
  return folders;
}

const char* UsageText() {
  // Static because the caller gets a pointer into the string, which has to outlive the call. The
  // two texts added by function calls stand between whole lines, so each must bring its own
  // indentation and line end.
  static const std::string text =
      "usage: keyfold-host [--plugin DIR] [--user-folder DIR] [--script FILE|-] [--trace FILE]\n"
      "                   [--language CODE] [--complete] [--interface-version N] [--window]\n"
      "\n"
      "  --plugin DIR       the plug-in folder (the library and its res/ folder);\n"
      "                     by default Keyfold/ beside this program, or in a\n"
      "                     build tree the one this program was built with\n"
      "  --user-folder DIR  the host's user folder; by default Keyfold in the\n" +
      std::string(DefaultUserFolderUsage()) +
      "                     A new or empty folder is seeded with the standard set\n"
      "                     and the host's saved shortcut table\n"
      "  --script FILE      run the commands in FILE ('-': standard input) instead\n"
      "                     of an interactive session\n"
      "  --trace FILE       write every call between host and plug-in to FILE\n"
      "                     (not the script, a folder, a hard link, a FIFO nobody\n"
      "                     reads, or a file in the user or the plug-in's folder)\n"
      "  --language CODE    the language of the plug-in's texts, by its code:\n"
      "                     " KEYFOLD_LANGUAGES " (the plug-in's\n"
      "                     res/strings_CODE), or by an ISO code or a locale\n"
      "                     name (ja, ja-JP, zh-CN); by default the user's language\n" +
      std::string(UserLanguageUsage()) +
      "                     and English when the plug-in has none for it\n"
      "  --complete         create the standard set and the host's saved table if\n"
      "                     the user folder lacks them, replacing no file\n"
      "  --interface-version N\n"
      "                     announce interface version N instead of the current one\n"
      "  --window           show the plug-in in a Windows window: its menu, dialog,\n"
      "                     boxes and file selector; a script then drives the\n"
      "                     window's own controls (Windows builds only)\n"
      "  --help             this text\n";
  return text.c_str();
}

// Stops at the first argument it cannot accept. --help does not end the scan, so an unknown
// argument after it is still a usage error.
std::variant<Options, UsageError> ParseOptions(const std::vector<std::string>& arguments,
                                               const std::filesystem::path& defaultPluginFolder) {
  Options options;
  const DefaultFolders defaults =
      DefaultFoldersFor(RunningProgram(), hostkit::paths::ToFileSystem(KEYFOLD_BUILD_TREE),
                        defaultPluginFolder, hostkit::paths::ToFileSystem(KEYFOLD_SOURCE_TREE) / "sandbox",
                        UserDataFolder());
  options.pluginFolder = defaults.pluginFolder;
  options.userFolder = defaults.userFolder;
  bool pluginGiven = false, userGiven = false, scriptGiven = false, traceGiven = false,
       versionGiven = false, languageGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Each option once: a second one would be ignored or would override
    // the first, neither of which the person meant.
    bool* flag = argument == "--help" || argument == "-h" ? &options.help
                 : argument == "--complete"               ? &options.complete
                 : argument == "--window"                 ? &options.window
                                                          : nullptr;
    // `flag` points into `options` itself: these start false, so a true one was already given.
    if (flag) {
      if (*flag) return UsageError{argument + " given twice"};
      *flag = true;
      continue;
    }
    // The folders already hold their defaults, so their values cannot show whether an option was
    // given; these separate flags do.
    bool* given = argument == "--plugin"        ? &pluginGiven
                  : argument == "--user-folder" ? &userGiven
                  : argument == "--script"      ? &scriptGiven
                  : argument == "--trace"       ? &traceGiven
                  : argument == "--interface-version" ? &versionGiven
                  : argument == "--language"    ? &languageGiven
                                                : nullptr;
    if (!given) return UsageError{"unknown argument '" + argument + "'"};
    if (*given) return UsageError{argument + " given twice"};
    // The next argument is the value whatever it looks like, so `--script -` works. An empty one
    // is refused, which lets an empty script or trace path mean that the option was not given.
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      return UsageError{argument + " needs a value"};
    }
    *given = true;
    // Steps over the value: with `--script a.txt --window`, i goes from 0 to 1 here and the loop
    // goes on at 2.
    const std::string& value = arguments[++i];
    if (argument == "--plugin") options.pluginFolder = hostkit::paths::ToFileSystem(value);
    if (argument == "--user-folder") options.userFolder = WithoutTrailingSeparators(hostkit::paths::ToFileSystem(value));
    if (argument == "--script") options.script = value;
    if (argument == "--trace") options.traceFile = hostkit::paths::ToFileSystem(value);
    if (argument == "--language") options.language = value;
    if (argument == "--interface-version") {
      int32_t version = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), version);
      // The whole value must be the number: `12x` leaves `end` at the x, and one too large for 32
      // bits sets `error`. Zero is refused because HostOptionsFor reads 0 as no version given.
      if (error != std::errc() || end != value.data() + value.size() || version <= 0) {
        return UsageError{"--interface-version needs a positive number"};
      }
      options.interfaceVersion = version;
    }
  }
  return options;
}

}  // namespace keyfold_host
