// keyfold-host end to end: the fixture that runs the program on a script
// over a temporary user folder, with the real plug-in, and reads back the
// transcript, the trace and the files left behind.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "command/shortcuts_ids.h"
#include "host/host_interface.h"
#include "hostkit/plugin_resources.h"
#include "hostkit/set_file_format.h"
#include "hostkit/whole_file.h"
#include "hostkit/shortcut_table.h"
#include "res/resource_ids.h"
#include "tests/support/temp_folder.h"

namespace keyfold_host_test {
namespace fs = std::filesystem;
using hostkit::Shortcut;
using hostkit::ShortcutTable;


// The program is run in English whatever the machine's locale says; LC_ALL
// and LC_MESSAGES would come before LANG.
inline const std::string kEnglishEnvironment = "LC_ALL= LC_MESSAGES= LANG=C.UTF-8 ";

inline const std::string kGivenBack = "keyfold-host: every block of memory and host value was given back";

// A script line picking the sub-menu entry `id`, and the number as the
// transcript and the trace show it.
inline std::string Pick(int32_t id) { return "pick " + std::to_string(id) + "\n"; }
inline std::string Number(int32_t id) { return std::to_string(id); }
inline const std::string kReplacing = ", " + Number(KF_SHORTCUTS_REPLACE) + ") -> TRUE";

using keyfold_test::ReadBytes;
using keyfold_test::WriteBytes;

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// keyfold-host as the tests start it through the shell: ended (TERM, and
// KILL 5 seconds later) once it has run for 30 seconds, many times what a
// session takes even in a sanitizer build on a busy machine, so that a run
// that hangs fails its test then, with status 124, instead of holding the
// suite until CTest gives up.
inline const std::string kTimeLimit = "timeout -k 5 30 ";
inline const std::string kHostCommand = kTimeLimit + ShellQuoted(KEYFOLD_HOST_PROGRAM);

struct Result {
  int status = -1;
  std::vector<std::string> transcript;
  std::vector<std::string> trace;

  bool Says(const std::string& line) const {
    return std::find(transcript.begin(), transcript.end(), line) != transcript.end();
  }
  bool Mentions(const std::string& part) const {
    return std::any_of(transcript.begin(), transcript.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
  }
  int Count(const std::string& line) const {
    return int(std::count(transcript.begin(), transcript.end(), line));
  }
  // The place of the first line from `from` on that holds every one of
  // `parts` in order, or -1.
  int Find(const std::vector<std::string>& parts, int from = 0) const {
    for (std::size_t i = std::size_t(std::max(from, 0)); i < transcript.size(); ++i) {
      std::size_t at = 0;
      bool all = true;
      for (const std::string& part : parts) {
        at = transcript[i].find(part, at);
        if (at == std::string::npos) {
          all = false;
          break;
        }
        at += part.size();
      }
      if (all) return int(i);
    }
    return -1;
  }
  bool Has(const std::vector<std::string>& parts) const { return Find(parts) >= 0; }
  // Lines that hold `part`.
  int Counted(const std::string& part) const {
    return int(std::count_if(transcript.begin(), transcript.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; }));
  }
  // Trace lines holding every one of `parts`.
  std::vector<std::string> Traced(const std::vector<std::string>& parts) const {
    std::vector<std::string> found;
    for (const std::string& line : trace) {
      if (std::all_of(parts.begin(), parts.end(),
                      [&](const std::string& part) { return line.find(part) != std::string::npos; })) {
        found.push_back(line);
      }
    }
    return found;
  }
  // The entries printed by the n-th `menu` command (0 the first, -1 the last).
  std::vector<std::string> Menu(int n = -1) const {
    std::vector<std::vector<std::string>> menus;
    for (const std::string& line : transcript) {
      if (line == "> menu") {
        menus.emplace_back();
      } else if (!menus.empty() && line.size() > 2 && (line[0] == 'x' || line[0] == '.') &&
                 line[1] == '\t') {
        menus.back().push_back(line);
      }
    }
    if (menus.empty()) return {};
    return menus.at(n < 0 ? menus.size() + std::size_t(n) : std::size_t(n));
  }
  // The lines printed by the last `table` command.
  std::vector<std::string> Table() const {
    const auto start = std::find(transcript.rbegin(), transcript.rend(), "> table");
    std::vector<std::string> lines;
    for (auto line = start.base(); line != transcript.end() && line->rfind("(", 0) != 0; ++line) {
      lines.push_back(*line);
    }
    return lines;
  }
};

inline std::string Dump(const Result& result) {
  std::string text = "exit status " + std::to_string(result.status) + "\n--- transcript\n";
  for (const std::string& line : result.transcript) text += line + "\n";
  return text;
}

inline std::vector<std::string> TableLines(const std::vector<Shortcut>& bindings) {
  std::vector<std::string> lines;
  for (const Shortcut& binding : bindings) lines.push_back(binding.chord + "\t" + binding.command);
  return lines;
}

class KeyfoldHostSession : public ::testing::Test {
 public:  // the cases of a table reach the fixture through a reference
  void SetUp() override {
    user_ = root_ / "user";
    plugin_ = KEYFOLD_PLUGIN_DIR;
    const auto loaded = hostkit::LoadPluginResources(plugin_);
    ASSERT_TRUE(loaded.resources.has_value()) << loaded.fault->Text();
    strings_ = loaded.resources->strings;
  }

  Result Run(const std::string& script, const std::vector<std::string>& extra = {}) {
    WriteBytes(root_ / "script.txt", script);
    std::vector<std::string> arguments = {"--script", (root_ / "script.txt").string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return Invoke(arguments, "");
  }

  // A session at the prompt, fed `typed` and then the end of input.
  Result RunAtPrompt(const std::string& typed) { return Invoke({}, typed); }

  // keyfold-host on this plug-in and user folder, with a trace, `arguments`
  // and `input` on standard input.
  Result Invoke(const std::vector<std::string>& arguments, const std::string& input) {
    WriteBytes(root_ / "input.txt", input);
    std::string command = environment_ + kEnglishEnvironment + kTimeLimit + ShellQuoted(program_) + " --plugin " +
                          ShellQuoted(plugin_.string()) + " --user-folder " + ShellQuoted(user_.string());
    if (traced_) command += " --trace " + ShellQuoted((root_ / "trace.txt").string());
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    command += " <" + ShellQuoted((root_ / "input.txt").string()) + " >" +
               ShellQuoted((root_ / "out.txt").string()) + " 2>&1";
    const int raw = std::system(command.c_str());
    Result result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.transcript = SplitLines(ReadBytes(root_ / "out.txt"));
    if (fs::exists(root_ / "trace.txt")) result.trace = SplitLines(ReadBytes(root_ / "trace.txt"));
    fs::remove(root_ / "trace.txt");
    return result;
  }

  // The plug-in folder copied, so that a test can spoil it.
  fs::path CopyOfPlugin() {
    const fs::path copy = root_ / "plugin";
    fs::copy(plugin_, copy, fs::copy_options::recursive);
    return copy;
  }

  fs::path Sets() const { return user_ / "shortcuts"; }
  std::string Path(const fs::path& file) const { return "\"" + file.string() + "\""; }
  std::vector<Shortcut> SetIn(const fs::path& file) const {
    return hostkit::ParseSetFile(ReadBytes(file)).value_or(std::vector<Shortcut>{});
  }
  std::vector<std::string> SetFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Sets())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Str(int id) const { return strings_.at(id); }
  std::string Entry(char mark, int id, const std::string& label) const {
    return std::string(1, mark) + "\t" + std::to_string(id) + "\t" + label;
  }
  std::vector<std::string> FreshMenu() const {
    return {Entry('x', SUBID_STARTUP, Str(IDS_STARTUP_SET)),
            Entry('.', SUBID_STANDARD, Str(IDS_STANDARD_SET)),
            Entry('.', KF_MENU_SEPARATOR, ""),
            Entry('.', SUBID_LOAD_FILE, Str(IDS_LOAD_FROM_FILE)),
            Entry('.', SUBID_SAVE_AS, Str(IDS_SAVE_AS)),
            Entry('.', SUBID_STORE_STARTUP, Str(IDS_STORE_STARTUP))};
  }

  keyfold_test::TempFolder folder_{"keyfold-host-session"};
  fs::path root_ = folder_.Path(), user_, plugin_;
  // Put before the program on its command line: "NAME=value " settings.
  std::string environment_;
  std::string program_ = KEYFOLD_HOST_PROGRAM;
  bool traced_ = true;  // with --trace into the run's folder
  std::map<int32_t, std::string> strings_;
};

}  // namespace keyfold_host_test
