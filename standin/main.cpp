// keyfold-host: a stand-in for the host application. It loads the plug-in
// library, gives it a real user folder, and lets a person or a script use the
// Shortcuts command as they would in the host.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "hostkit/host.h"
#include "hostkit/session.h"
#include "standin/console_platform.h"
#include "standin/console_user.h"
#include "standin/icon_decoder.h"
#include "standin/options.h"
#include "standin/plugin_runner.h"
#include "standin/seed_user_folder.h"
#include "standin/shell.h"
#include "standin/trace_writer.h"

namespace {
namespace fs = std::filesystem;
using namespace standin;

// Exit statuses; when several apply, the largest is given.
constexpr int kExitOk = 0;
constexpr int kExitScriptError = 1;  // a command failed, or an answer was missing or left over
constexpr int kExitUsage = 2;
constexpr int kExitNotStarted = 3;  // the plug-in did not load or refused to start
constexpr int kExitLeak = 4;        // memory or a host value not given back, or a broken rule

fs::path Absolute(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

int Run(const Options& options) {
  std::ostream& out = std::cout;
  const fs::path userFolder = Absolute(options.userFolder);
  const fs::path pluginFolder = Absolute(options.pluginFolder);

  std::ifstream scriptFile;
  std::istream* script = nullptr;
  if (options.script == "-") {
    script = &std::cin;
  } else if (!options.script.empty()) {
    scriptFile.open(options.script, std::ios::binary);
    if (!scriptFile) {
      std::cerr << "keyfold-host: cannot read the script " << options.script << "\n";
      return kExitUsage;
    }
    script = &scriptFile;
  }
  const bool interactive = script == nullptr;

  std::unique_ptr<TraceWriter> trace;
  if (!options.traceFile.empty()) {
    trace = std::make_unique<TraceWriter>(options.traceFile);
    if (!trace->Ok()) {
      std::cerr << "keyfold-host: cannot write the trace " << options.traceFile.string() << "\n";
      return kExitUsage;
    }
  }

  // Seeded only once the command line has proved usable: a mistyped option
  // leaves no new folder behind.
  const SeedResult seeded = SeedUserFolder(userFolder);
  if (!seeded.ok) {
    std::cerr << "keyfold-host: " << seeded.error << "\n";
    return kExitUsage;
  }
  if (!seeded.created.empty()) {
    out << "keyfold-host: new user folder " << userFolder.string() << "; created";
    for (const std::string& file : seeded.created) out << " " << file;
    out << "\n";
  }

  // At a terminal the person gets line editing; piped input is read as is.
  std::unique_ptr<LineReader> person;
  if (interactive) {
    person = MakeTerminalLineReader(out);
    if (!person) person = std::make_unique<StreamLineReader>(std::cin, out);
  }
  ConsoleUser user(out, person.get());
  hostkit::HostOptions hostOptions;
  hostOptions.iconDecoder = [](const fs::path& file) { return DecodeIcon(file); };
  // Folders are listed by name so that a script's transcript repeats.
  hostOptions.folderOrder = hostkit::FolderOrder::kNatural;
  if (options.interfaceVersion != 0) hostOptions.version = options.interfaceVersion;
  hostkit::Host host(userFolder, pluginFolder, user, hostOptions);
  out << "keyfold-host: user folder " << userFolder.string() << "\n";
  HostTableFile tableFile(host, out);
  tableFile.Read();

  // Told from the host's call log, which records from the start; a host
  // that turned recording off would lose these lines.
  FileActivity files(host, out);
  user.SetBeforeShowing([&] { files.Report(); });
  user.SetDialogCounter([&] { return host.Calls().Count("dialog.OpenModal"); });
  hostkit::Session session(host);
  PluginRunner runner(host, session, out);
  auto flushTrace = [&] {
    if (trace) trace->Write(host.Calls());
  };

  int status = kExitOk;
  const bool started = runner.Start();
  files.Report();
  flushTrace();
  if (!started) {
    // Without a command there is nothing to work with: end what was begun.
    const bool clean = runner.Stop();
    tableFile.Write();
    flushTrace();
    return std::max(kExitNotStarted, clean ? kExitOk : kExitLeak);
  }

  Shell shell(host, runner, user, out, interactive ? Shell::Mode::kInteractive : Shell::Mode::kScript,
              tableFile, files);
  if (interactive) out << Shell::Walkthrough();
  const Completer complete = [&](const std::string& before) { return shell.Complete(before); };
  std::string line;
  while (true) {
    if (interactive) {
      const auto read = person->ReadLine("keyfold> ", complete);
      if (!read) break;
      line = *read;
    } else if (!std::getline(*script, line)) {
      break;
    }
    const Shell::Outcome outcome = shell.Run(line);
    flushTrace();
    if (outcome == Shell::Outcome::kQuit) break;
    if (outcome == Shell::Outcome::kError && !interactive) {
      out << "keyfold-host: the script stops here\n";
      status = kExitScriptError;
      break;
    }
  }
  if (!interactive && status == kExitOk && user.Pending() != 0) {
    out << "error: " << user.Pending() << " queued answer" << (user.Pending() == 1 ? " was" : "s were")
        << " never asked for\n";
    status = kExitScriptError;
  }
  if (shell.RestartNotStarted()) status = std::max(status, kExitNotStarted);
  if (shell.RestartLeaked()) status = std::max(status, kExitLeak);

  const bool clean = runner.Stop();
  // The application keeps its own table when it quits.
  tableFile.Write();
  flushTrace();
  if (!clean) status = std::max(status, kExitLeak);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareConsole();
  const auto parsed = ParseOptions(ProgramArguments(argc, argv), KEYFOLD_DEFAULT_PLUGIN_DIR);
  if (const auto* usage = std::get_if<UsageError>(&parsed)) {
    std::cerr << "keyfold-host: " << usage->message << "\n" << UsageText();
    return kExitUsage;
  }
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    std::cout << UsageText() << "\n" << Shell::HelpText();
    return kExitOk;
  }
  try {
    return Run(options);
  } catch (const std::exception& error) {
    std::cerr << "keyfold-host: " << error.what() << "\n";
    return kExitUsage;
  }
}
