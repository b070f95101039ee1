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

#include "hostkit/file_writer.h"
#include "hostkit/host.h"
#include "hostkit/path_rules.h"
#include "hostkit/plugin_resources.h"
#include "hostkit/session.h"
#include "hostkit/text_quote.h"
#include "keyfold-host/platform.h"
#include "keyfold-host/console_user.h"
#include "keyfold-host/transcript.h"
#include "keyfold-host/icon_decoder.h"
#include "keyfold-host/input_line.h"
#include "keyfold-host/language_choice.h"
#include "keyfold-host/options.h"
#include "keyfold-host/plugin_runner.h"
#include "keyfold-host/seed_user_folder.h"
#include "keyfold-host/shell.h"
#include "keyfold-host/trace_writer.h"
#include "keyfold-host/transcript_check.h"
#include "keyfold-host/window/window_front_end.h"

namespace {
namespace fs = std::filesystem;
using hostkit::paths::FromFileSystem;
using hostkit::paths::ToFileSystem;
using namespace keyfold_host;

// Exit statuses; when several apply, the largest is given.
constexpr int kExitOk = 0;
constexpr int kExitScriptError = 1;  // a command failed, or an answer was missing or left over
constexpr int kExitUsage = 2;
constexpr int kExitNotStarted = 3;  // the plug-in did not load or refused to start
constexpr int kExitLeak = 4;        // memory or a host value not given back, or a broken rule
constexpr int kExitNotWritten = 5;  // a file the host was asked to write was not: a save, the
                                    // start-up copy, the host's table, the user folder, the trace
constexpr int kExitTranscriptLost = 6;  // standard output could not be written: a reader gone, a
                                        // full device, standard output closed

fs::path Absolute(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

int Run(const Options& options) {
  std::ostream& out = std::cout;
  const fs::path userFolder = Absolute(options.userFolder);
  const fs::path pluginFolder = Absolute(options.pluginFolder);

  if (const auto why = WhyFilesUnusable(options, userFolder)) {
    std::cerr << "keyfold-host: " << *why << "\n";
    return kExitUsage;
  }
  if (options.window) {
    if (const auto why = WhyNoWindow()) {
      std::cerr << "keyfold-host: " << *why << "\n";
      return kExitUsage;
    }
  }
  std::ifstream scriptFile;
  std::istream* script = nullptr;
  if (options.script == "-") {
    script = &std::cin;
  } else if (!options.script.empty()) {
    scriptFile.open(ToFileSystem(options.script), std::ios::binary);
    if (!scriptFile) {
      std::cerr << "keyfold-host: cannot read the script " << options.script << "\n";
      return kExitUsage;
    }
    script = &scriptFile;
  }
  // A person at the console, or at the window.
  const bool interactive = script == nullptr;

  std::unique_ptr<TraceWriter> trace;
  if (!options.traceFile.empty()) {
    trace = std::make_unique<TraceWriter>(options.traceFile);
    if (!trace->Ok()) {
      std::cerr << "keyfold-host: cannot write the trace " << FromFileSystem(options.traceFile) << ": "
                << trace->Failure() << "\n";
      return kExitUsage;
    }
  }

  // Seeded only once the command line has proved usable: a mistyped option
  // leaves no new folder behind.
  const SeedResult seeded = SeedUserFolder(userFolder);
  if (!seeded.ok) {
    std::cerr << "keyfold-host: " << seeded.error << "\n";
    return seeded.unusable ? kExitUsage : kExitNotWritten;
  }
  if (!seeded.created.empty()) {
    out << "keyfold-host: new user folder " << FromFileSystem(userFolder) << "; created";
    for (const std::string& file : seeded.created) out << " " << file;
    out << "\n";
  }
  if (!seeded.note.empty()) out << "keyfold-host: note: " << seeded.note << "\n";
  if (seeded.seededByAnother) {
    out << "keyfold-host: new user folder " << FromFileSystem(userFolder)
        << ", seeded by another host at the same time\n";
  }
  if (options.complete) {
    const SeedResult completed = CompleteUserFolder(userFolder);
    if (completed.ok || !completed.created.empty()) {
      out << "keyfold-host: user folder " << FromFileSystem(userFolder)
          << (completed.ok ? " completed; created " : "; created ") << (completed.created.empty() ? "nothing" : "");
      for (std::size_t i = 0; i < completed.created.size(); ++i) out << (i ? " " : "") << completed.created[i];
      out << "\n";
    }
    if (!completed.ok) {
      std::cerr << "keyfold-host: " << completed.error << "\n";
      return completed.unusable ? kExitUsage : kExitNotWritten;
    }
  }
  // What an earlier host killed in the middle of a write left behind.
  std::size_t leftovers = 0;
  for (const std::string_view folder : hostkit::user_folder::kWrittenFolders) {
    leftovers += hostkit::RemoveLeftoverTemporaries(userFolder / ToFileSystem(folder));
  }
  if (leftovers != 0) {
    out << "keyfold-host: removed " << leftovers << " temporary file" << (leftovers == 1 ? "" : "s")
        << " that an interrupted write left in shortcuts/ or prefs/\n";
  }
  if (const std::size_t seeds = RemoveLeftoverSeeds(userFolder)) {
    out << "keyfold-host: removed " << seeds << " seed folder" << (seeds == 1 ? "" : "s")
        << " that an interrupted seeding left in the user folder\n";
  }

  // At a terminal the person gets line editing; piped input is read as is.
  std::unique_ptr<LineReader> person;
  if (interactive && !options.window) {
    person = MakeTerminalLineReader(out);
    if (!person) person = std::make_unique<StreamLineReader>(std::cin, out);
  }
  Transcript transcript(out);
  ConsoleUser consoleUser(transcript, person.get());
  const std::unique_ptr<hostkit::User> windowUser =
      options.window ? MakeWindowUser(transcript, consoleUser) : nullptr;
  hostkit::User& user = windowUser ? *windowUser : consoleUser;
  hostkit::HostOptions hostOptions;
  // The last icon decoded is the command's, which the window shows.
  IconImage commandIcon;
  hostOptions.iconDecoder = [&](const fs::path& file) { return DecodeIcon(file, nullptr, &commandIcon); };
  // Folders are listed by name so that a script's transcript repeats.
  hostOptions.folderOrder = hostkit::FolderOrder::kNatural;
  if (options.interfaceVersion != 0) hostOptions.version = options.interfaceVersion;
  const LanguageChoice language =
      ChooseLanguage(options.language, options.language ? UserLanguages{} : PreferredUserLanguages(),
                     [&](std::string_view code) { return hostkit::HasLanguageTable(pluginFolder, code); });
  hostOptions.language = language.code;
  hostkit::Host host(userFolder, pluginFolder, user, hostOptions);
  out << "keyfold-host: user folder " << FromFileSystem(userFolder) << "\n";
  out << "keyfold-host: language: " << language.code << " (" << hostkit::Printable(language.reason) << ")\n";
  // Told once here; a table that does not load at all is told when the
  // plug-in starts.
  if (const auto resources = hostkit::LoadPluginResources(pluginFolder, language.code).resources) {
    if (const auto lacking = FallbackLine(*resources)) out << "keyfold-host: " << *lacking << "\n";
  }
  HostTableFile tableFile(host, out);
  if (!tableFile.Read()) return kExitNotStarted;

  // Told from the host's call log, which records from the start; a host
  // that turned recording off would lose these lines.
  FileActivity files(host, out);
  transcript.SetBeforeShowing([&] { files.Report(); });
  consoleUser.SetDialogCounter([&] { return host.Calls().Count("dialog.OpenModal"); });
  hostkit::Session session(host);
  PluginRunner runner(host, session, out);
  // A trace that cannot be written in full ends the session: it would
  // leave a record with calls missing.
  bool traceLost = false;
  auto flushTrace = [&] {
    if (!trace || traceLost || trace->Write(host.Calls())) return;
    traceLost = true;
    out << "error: the trace " << FromFileSystem(options.traceFile) << " could not be written: "
        << trace->Failure() << "; the session ends\n";
  };

  // Said on standard error, the transcript being lost, once the session
  // has ended as at quit.
  TranscriptCheck transcriptCheck(out);
  const auto withTranscript = [&](int status) {
    if (!transcriptCheck.Lost()) return status;
    std::cerr << "keyfold-host: the transcript could not be written to standard output (" << transcriptCheck.Reason()
              << "); the session ended there, as at quit"
              << (tableFile.EverFailed() ? ", and the host's table could not be saved" : "") << "\n";
    return std::max(status, kExitTranscriptLost);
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
    int status = std::max(kExitNotStarted, clean ? kExitOk : kExitLeak);
    if (tableFile.EverFailed() || traceLost) status = std::max(status, kExitNotWritten);
    return withTranscript(status);
  }

  Shell shell(host, runner, consoleUser, out, interactive ? Shell::Mode::kInteractive : Shell::Mode::kScript,
              tableFile, files);
  // As at the prompt, a console script may answer after what asks.
  if (script && !options.window) shell.TakeAnswersFrom(*script);
  // Told and traced after each command: the records of the command are then
  // no longer needed, so a long session does not grow with every call it
  // makes. False once the trace is lost, which ends the session.
  const auto afterCommand = [&] {
    files.Report();
    flushTrace();
    host.Calls().ForgetRecords();
    return !traceLost && !transcriptCheck.Lost();
  };
  int stoppedAt = 0;  // the script's line at which it stopped with an error
  if (options.window) {
    stoppedAt = RunWindowSession({host, runner, shell, files, user, transcript, commandIcon, script, afterCommand});
    if (stoppedAt < 0) status = kExitUsage;
  } else {
    // A newcomer meets it on the user folder's first launch; `help` shows it
    // again at any time.
    if (interactive && !seeded.created.empty()) out << Shell::Walkthrough();
    const Completer complete = [&](const std::string& before) { return shell.Complete(before); };
    std::optional<InputLine> line;
    while (!traceLost && !transcriptCheck.Lost()) {
      if (interactive) {
        const auto read = person->ReadLine("keyfold> ", complete);
        if (!read) break;
        line = InputLine{*read, read->size()};
      } else if (!(line = ReadInputLine(*script))) {
        break;
      }
      const Shell::Outcome outcome = shell.Run(*line);
      afterCommand();
      if (outcome == Shell::Outcome::kQuit) break;
      if (outcome == Shell::Outcome::kError && !interactive) {
        stoppedAt = shell.LineNumber();
        break;
      }
    }
  }
  if (stoppedAt > 0) {
    out << "keyfold-host: line " << stoppedAt << ": the script stops here\n";
    status = kExitScriptError;
  }
  if (!interactive && status == kExitOk && shell.FailureStillExpected()) {
    out << "error: the script ends with an `expect failed` that no pick or check came after\n";
    status = kExitScriptError;
  }
  if (!interactive && status == kExitOk && consoleUser.Pending() != 0) {
    out << "error: " << consoleUser.Pending() << " queued answer" << (consoleUser.Pending() == 1 ? " was" : "s were")
        << " never asked for\n";
    status = kExitScriptError;
  }
  if (shell.RestartNotStarted()) status = std::max(status, kExitNotStarted);
  if (shell.RestartLeaked()) status = std::max(status, kExitLeak);

  const bool clean = runner.Stop();
  // The application keeps its own table when it quits.
  tableFile.Write();
  tableFile.TellAboutNextLaunch(pluginFolder);
  files.Report();
  flushTrace();
  if (!clean) status = std::max(status, kExitLeak);
  if (tableFile.EverFailed() || files.FailedWrites() != 0 || traceLost || shell.WriteFailed()) {
    if (files.FailedWrites() != 0) {
      out << "keyfold-host: " << files.FailedWrites() << " save" << (files.FailedWrites() == 1 ? "" : "s")
          << " could not be written\n";
    }
    status = std::max(status, kExitNotWritten);
  }
  return withTranscript(status);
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
