/*
 * Turns the command-line arguments into an Options value, or into a UsageError that describes the
 * first fault met. ParseOptions sets the defaults, then walks the list once, taking options in
 * pairs with their values. It does not check that the named files and folders exist; Run in
 * main.cpp finds that out when it uses them.
 */
#include "standin/options.h"

#include <charconv>

namespace standin {

const char* UsageText() {
  return "usage: keyfold-host [--plugin DIR] [--user-folder DIR] [--script FILE|-] [--trace FILE]\n"
         "\n"
         "  --plugin DIR       the plug-in folder (the library and its res/ folder);\n"
         "                     by default the one this program was built with\n"
         "  --user-folder DIR  the host's user folder; by default sandbox/ here.\n"
         "                     A new or empty folder is seeded with the standard set\n"
         "                     and the host's saved shortcut table\n"
         "  --script FILE      run the commands in FILE ('-': standard input) instead\n"
         "                     of an interactive session\n"
         "  --trace FILE       write every call between host and plug-in to FILE\n"
         "  --interface-version N\n"
         "                     announce interface version N instead of the current one\n"
         "  --help             this text\n";
}

std::variant<Options, UsageError> ParseOptions(const std::vector<std::string>& arguments,
                                               const std::filesystem::path& defaultPluginFolder) {
  Options options;
  options.pluginFolder = defaultPluginFolder;
  options.userFolder = "sandbox";
  bool pluginGiven = false, userGiven = false, scriptGiven = false, traceGiven = false,
       versionGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Takes no value, may be repeated and does not end the parsing: "--help --plugin" is still a
    // usage error.
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      continue;
    }
    // Repeats are tracked by flags because the values cannot show them: "--user-folder sandbox"
    // equals the default. Null marks an unknown argument.
    bool* given = argument == "--plugin"        ? &pluginGiven
                  : argument == "--user-folder" ? &userGiven
                  : argument == "--script"      ? &scriptGiven
                  : argument == "--trace"       ? &traceGiven
                  : argument == "--interface-version" ? &versionGiven
                                                : nullptr;
    if (!given) return UsageError{"unknown argument '" + argument + "'"};
    if (*given) return UsageError{argument + " given twice"};
    // An empty value is refused because Options uses empty to mean "not given": an empty script
    // would start an interactive session.
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      return UsageError{argument + " needs a value"};
    }
    *given = true;
    // Taken as it stands, even with leading dashes: "--script --trace" names a script called
    // --trace.
    const std::string& value = arguments[++i];
    if (argument == "--plugin") options.pluginFolder = value;
    if (argument == "--user-folder") options.userFolder = value;
    if (argument == "--script") options.script = value;
    if (argument == "--trace") options.traceFile = value;
    if (argument == "--interface-version") {
      int32_t version = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), version);
      // from_chars stops at the first character that does not fit, so "12x" gives 12 without an
      // error and only end shows the rest. A number too large for int32_t sets error. Zero is
      // refused because it stands for the current version.
      if (error != std::errc() || end != value.data() + value.size() || version <= 0) {
        return UsageError{"--interface-version needs a positive number"};
      }
      options.interfaceVersion = version;
    }
  }
  return options;
}

}  // namespace standin
