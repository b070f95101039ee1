// keyfold-host: a stand-in for the host application. It loads the plug-in
// library, gives it a real user folder, and lets a person or a script use the
// Shortcuts command as they would in the host.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hostkit/file_writer.h"
#include "hostkit/host.h"
#include "hostkit/path_rules.h"
#include "hostkit/plugin_resources.h"
#include "hostkit/session.h"
#include "hostkit/text_quote.h"
#include "hostkit/user_folder_layout.h"
#include "keyfold-host/console_user.h"
#include "keyfold-host/exit_status.h"
#include "keyfold-host/icon_decoder.h"
#include "keyfold-host/input_line.h"
#include "keyfold-host/language_choice.h"
#include "keyfold-host/options.h"
#include "keyfold-host/platform.h"
#include "keyfold-host/plugin_runner.h"
#include "keyfold-host/seed_user_folder.h"
#include "keyfold-host/shell.h"
#include "keyfold-host/trace_writer.h"
#include "keyfold-host/transcript.h"
#include "keyfold-host/transcript_check.h"
#include "keyfold-host/window/window_front_end.h"

namespace {
namespace fs = std::filesystem;
using hostkit::paths::FromFileSystem;
using hostkit::paths::ToFileSystem;
using namespace keyfold_host;

fs::path Absolute(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

// The script and the trace the command line names.
struct SessionInputs {
  std::unique_ptr<std::ifstream> scriptFile;
  std::istream* script = nullptr;  // null: a person at the console or the window
  std::unique_ptr<TraceWriter> trace;
};

// Checks the files the command line names and that a window can be shown,
// then opens the script and the trace; nothing, with the reason said, when
// any of them cannot serve.
std::optional<SessionInputs> OpenInputs(const Options& options, const fs::path& userFolder) {
  if (const auto why = WhyFilesUnusable(options, userFolder)) {
    std::cerr << "keyfold-host: " << *why << "\n";
    return std::nullopt;
  }
  if (options.window) {
    if (const auto why = WhyNoWindow()) {
      std::cerr << "keyfold-host: " << *why << "\n";
      return std::nullopt;
    }
  }
  SessionInputs inputs;
  if (options.script == "-") {
    inputs.script = &std::cin;
  } else if (!options.script.empty()) {
    inputs.scriptFile = std::make_unique<std::ifstream>(ToFileSystem(options.script), std::ios::binary);
    if (!*inputs.scriptFile) {
      std::cerr << "keyfold-host: cannot read the script " << options.script << "\n";
      return std::nullopt;
    }
    inputs.script = inputs.scriptFile.get();
  }
  if (!options.traceFile.empty()) {
    inputs.trace = std::make_unique<TraceWriter>(options.traceFile);
    if (!inputs.trace->Ok()) {
      std::cerr << "keyfold-host: cannot write the trace " << FromFileSystem(options.traceFile) << ": "
                << inputs.trace->Failure() << "\n";
      return std::nullopt;
    }
  }
  return inputs;
}

// Where a seeding or completion that failed leaves the session: a folder
// that cannot serve is a usage error, one that could not be written is not.
void FolderFailed(const SeedResult& result, SessionOutcome& outcome) {
  std::cerr << "keyfold-host: " << result.error << "\n";
  (result.unusable ? outcome.refused : outcome.userFolderNotWritten) = true;
}

// Seeds a new user folder, completes it on --complete, and removes what
// interrupted writes and seedings left in it. Answers whether the session
// can go on; `firstLaunch` tells whether this start seeded the folder.
bool PrepareUserFolder(const Options& options, const fs::path& userFolder, std::ostream& out,
                       SessionOutcome& outcome, bool& firstLaunch) {
  const SeedResult seeded = SeedUserFolder(userFolder);
  if (!seeded.ok) {
    FolderFailed(seeded, outcome);
    return false;
  }
  firstLaunch = !seeded.created.empty();
  if (firstLaunch) {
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
      FolderFailed(completed, outcome);
      return false;
    }
  }
  std::size_t leftovers = 0;
  std::string folders;
  for (const std::string_view folder : hostkit::user_folder::kWrittenFolders) {
    leftovers += hostkit::RemoveLeftoverTemporaries(userFolder / ToFileSystem(folder));
    folders += (folders.empty() ? "" : " or ") + std::string(folder) + "/";
  }
  if (leftovers != 0) {
    out << "keyfold-host: removed " << leftovers << " temporary file" << (leftovers == 1 ? "" : "s")
        << " that an interrupted write left in " << folders << "\n";
  }
  if (const std::size_t seeds = RemoveLeftoverSeeds(userFolder)) {
    out << "keyfold-host: removed " << seeds << " seed folder" << (seeds == 1 ? "" : "s")
        << " that an interrupted seeding left in the user folder\n";
  }
  return true;
}

// Who the host asks: the person at the console (with line editing at a
// terminal; piped input is read as is) or at the window, or the script,
// all telling one transcript.
struct SessionUsers {
  SessionUsers(const Options& options, bool interactive, std::ostream& out)
      : person(interactive && !options.window ? MakePerson(out) : nullptr),
        transcript(out),
        console(transcript, person.get()),
        window(options.window ? MakeWindowUser(transcript, console) : nullptr) {}
  static std::unique_ptr<LineReader> MakePerson(std::ostream& out) {
    std::unique_ptr<LineReader> terminal = MakeTerminalLineReader(out);
    return terminal ? std::move(terminal) : std::make_unique<StreamLineReader>(std::cin, out);
  }
  hostkit::User& HostUser() { return window ? *window : console; }

  std::unique_ptr<LineReader> person;
  Transcript transcript;
  ConsoleUser console;
  std::unique_ptr<hostkit::User> window;
};

hostkit::HostOptions HostOptionsFor(const Options& options, const LanguageChoice& language, IconImage& commandIcon) {
  hostkit::HostOptions hostOptions;
  // The last icon decoded is the command's, which the window shows.
  hostOptions.iconDecoder = [&commandIcon](const fs::path& file) { return DecodeIcon(file, nullptr, &commandIcon); };
  // Folders are listed by name so that a script's transcript repeats.
  hostOptions.folderOrder = hostkit::FolderOrder::kNatural;
  if (options.interfaceVersion != 0) hostOptions.version = options.interfaceVersion;
  hostOptions.language = language.code;
  return hostOptions;
}

LanguageChoice ChooseSessionLanguage(const Options& options, const fs::path& pluginFolder) {
  return ChooseLanguage(options.language, options.language ? UserLanguages{} : PreferredUserLanguages(),
                        hostkit::LanguageTables(pluginFolder));
}

void TellSessionStart(std::ostream& out, const fs::path& userFolder, const fs::path& pluginFolder,
                      const LanguageChoice& language) {
  out << "keyfold-host: user folder " << FromFileSystem(userFolder) << "\n";
  out << "keyfold-host: language: " << language.code << " (" << hostkit::Printable(language.reason) << ")\n";
  // Told once here; a table that does not load at all is told when the
  // plug-in starts.
  if (const auto resources = hostkit::LoadPluginResources(pluginFolder, language.code).resources) {
    for (const hostkit::ResourceFault& refused : resources->refusedFiles) {
      out << "keyfold-host: " << hostkit::Printable(refused.Text()) << "; the file is refused, as if missing\n";
    }
    if (const auto lacking = FallbackLine(*resources)) out << "keyfold-host: " << *lacking << "\n";
  }
}

// The trace as the session writes it: a trace that cannot be written in
// full ends the session, as it would leave a record with calls missing.
class SessionTrace {
 public:
  SessionTrace(TraceWriter* writer, const fs::path& file, hostkit::Host& host, std::ostream& out)
      : writer_(writer), file_(file), host_(host), out_(out) {}
  // Writes the calls recorded since the last time.
  void Flush() {
    if (!writer_ || lost_ || writer_->Write(host_.Calls())) return;
    lost_ = true;
    out_ << "error: the trace " << FromFileSystem(file_) << " could not be written: " << writer_->Failure()
         << "; the session ends\n";
  }
  // Writes the last calls, the plug-in's end and unload among them, and
  // ends the trace synced and closed: a trace whose sync or close failed
  // may lack what was written, and is lost as one that could not be
  // written.
  void End() {
    Flush();
    if (!writer_ || lost_ || writer_->Finish()) return;
    lost_ = true;
    out_ << "error: the trace " << FromFileSystem(file_) << " could not be written in full: " << writer_->Failure()
         << "\n";
  }
  bool Lost() const { return lost_; }

 private:
  TraceWriter* writer_;
  const fs::path& file_;
  hostkit::Host& host_;
  std::ostream& out_;
  bool lost_ = false;
};

// The commands of a console session, from the person or the script, until
// the input ends, `quit`, or `goOn` answers false. The script's line at
// which it stopped with an error, or 0.
int RunConsoleCommands(Shell& shell, LineReader* person, std::istream* script,
                       const std::function<void()>& afterCommand, const std::function<bool()>& goOn) {
  const Completer complete = [&](const std::string& before) { return shell.Complete(before); };
  std::optional<InputLine> line;
  while (goOn()) {
    if (person) {
      const auto read = person->ReadLine("keyfold> ", complete);
      if (!read) break;
      line = InputLine{*read, read->size()};
    } else if (!(line = ReadInputLine(*script))) {
      break;
    }
    const Shell::Outcome outcome = shell.Run(*line);
    afterCommand();
    if (outcome == Shell::Outcome::kQuit) break;
    if (outcome == Shell::Outcome::kError && script) return shell.LineNumber();
  }
  return 0;
}

// Says where a script stopped, or what it left unfinished at its end, and
// notes what the session's commands met.
void EndCommands(const Shell& shell, const ConsoleUser& console, std::ostream& out, SessionOutcome& outcome) {
  if (outcome.stoppedAtLine > 0) out << "keyfold-host: line " << outcome.stoppedAtLine << ": the script stops here\n";
  outcome.failureStillExpected = shell.FailureStillExpected();
  outcome.answersLeft = console.Pending();
  if (outcome.ScriptEndedUnfinished()) {
    if (outcome.failureStillExpected) {
      out << "error: the script ends with an `expect failed` that no pick or check came after\n";
    } else {
      out << "error: " << outcome.answersLeft << " queued answer" << (outcome.answersLeft == 1 ? " was" : "s were")
          << " never asked for\n";
    }
  }
  outcome.restartNotStarted = shell.RestartNotStarted();
  outcome.restartLeaked = shell.RestartLeaked();
  outcome.commandWriteFailed = shell.WriteFailed();
}

// Ends the plug-in and writes the host's table, as the application does
// when it quits.
void EndSession(PluginRunner& runner, HostTableFile& tableFile, SessionOutcome& outcome) {
  outcome.unloadedClean = runner.Stop();
  tableFile.Write();
  outcome.tableNotWritten = tableFile.EverFailed();
}

// Said on standard error, the transcript being lost, once the session has
// ended as at quit.
void TellTranscriptLost(TranscriptCheck& transcript, const HostTableFile& tableFile, SessionOutcome& outcome) {
  outcome.transcriptLost = transcript.Lost();
  if (!outcome.transcriptLost) return;
  std::cerr << "keyfold-host: the transcript could not be written to standard output (" << transcript.Reason()
            << "); the session ended there, as at quit"
            << (tableFile.EverFailed() ? ", and the host's table could not be saved" : "") << "\n";
}

// What a session that started runs its commands with.
struct StartedSession {
  std::ostream& out;
  hostkit::Host& host;
  PluginRunner& runner;
  Shell& shell;
  FileActivity& files;
  SessionUsers& users;
  SessionTrace& trace;
  TranscriptCheck& transcriptCheck;
  const IconImage& commandIcon;
  SessionInputs& inputs;
};

// The session's commands, in its window or from the console, to the end
// of its script, its input or its window.
void RunCommands(const Options& options, const fs::path& userFolder, bool firstLaunch, StartedSession& session,
                 SessionOutcome& outcome) {
  // Told and traced after each command: the records of the command are then
  // no longer needed, so a long session does not grow with every call it
  // makes. The session ends once the trace or the transcript is lost.
  const auto goOn = [&] { return !session.trace.Lost() && !session.transcriptCheck.Lost(); };
  const auto afterCommand = [&] {
    session.files.Report();
    session.trace.Flush();
    session.host.Calls().ForgetRecords();
  };
  std::istream* script = session.inputs.script;
  if (options.window) {
    const HostFiles owned = SessionFiles(options, userFolder);
    const auto afterAction = [&] {
      afterCommand();
      return goOn();
    };
    const int stoppedAt = RunWindowSession({session.host, session.runner, session.shell, session.files,
                                            session.users.HostUser(), session.users.transcript, session.commandIcon,
                                            script, owned, afterAction});
    outcome.windowRefused = stoppedAt < 0;
    outcome.stoppedAtLine = std::max(stoppedAt, 0);
    return;
  }
  // As at the prompt, a console script may answer after what asks.
  if (script) session.shell.TakeAnswersFrom(*script);
  // A newcomer meets it on the user folder's first launch; `help` shows it
  // again at any time.
  if (!outcome.scripted && firstLaunch) session.out << Shell::Walkthrough();
  outcome.stoppedAtLine = RunConsoleCommands(session.shell, session.users.person.get(), script, afterCommand, goOn);
}

// How many saves and copies could not be written, when any could not.
void TellNotWritten(const FileActivity& files, std::ostream& out) {
  if (files.FailedSaves() + files.FailedCopies() == 0) return;
  const auto counted = [](std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
  };
  std::string notWritten;
  if (files.FailedSaves() != 0) notWritten = counted(files.FailedSaves(), "save", "saves");
  if (files.FailedSaves() != 0 && files.FailedCopies() != 0) notWritten += " and ";
  if (files.FailedCopies() != 0) notWritten += counted(files.FailedCopies(), "copy", "copies");
  out << "keyfold-host: " << notWritten << " could not be written\n";
}

int Run(const Options& options) {
  std::ostream& out = std::cout;
  const fs::path userFolder = Absolute(options.userFolder);
  const fs::path pluginFolder = Absolute(options.pluginFolder);
  SessionOutcome outcome;
  const auto status = [&outcome] { return ExitCode(DecideExitStatus(outcome)); };

  std::optional<SessionInputs> inputs = OpenInputs(options, userFolder);
  if (!inputs) {
    outcome.refused = true;
    return status();
  }
  outcome.scripted = inputs->script != nullptr;
  // Seeded only once the command line has proved usable: a mistyped option
  // leaves no new folder behind.
  bool firstLaunch = false;
  if (!PrepareUserFolder(options, userFolder, out, outcome, firstLaunch)) return status();

  SessionUsers users(options, !outcome.scripted, out);
  IconImage commandIcon;
  const LanguageChoice language = ChooseSessionLanguage(options, pluginFolder);
  hostkit::Host host(userFolder, pluginFolder, users.HostUser(), HostOptionsFor(options, language, commandIcon));
  TellSessionStart(out, userFolder, pluginFolder, language);
  HostTableFile tableFile(host, out);
  if (!tableFile.Read()) {
    outcome.tableUnreadable = true;
    return status();
  }

  // Told from the host's call log, which records from the start; a host
  // that turned recording off would lose these lines.
  FileActivity files(host, out);
  users.transcript.SetBeforeShowing([&] { files.Report(); });
  users.console.SetLanguage(language.code);
  users.console.SetDialogCounter([&] { return host.Calls().Count("dialog.OpenModal"); });
  hostkit::Session session(host);
  PluginRunner runner(host, session, out);
  SessionTrace trace(inputs->trace.get(), options.traceFile, host, out);
  TranscriptCheck transcriptCheck(out);

  outcome.notStarted = !runner.Start();
  files.Report();
  trace.Flush();
  if (outcome.notStarted) {
    // Without a command there is nothing to work with: end what was begun.
    EndSession(runner, tableFile, outcome);
    trace.End();
    outcome.traceLost = trace.Lost();
    TellTranscriptLost(transcriptCheck, tableFile, outcome);
    return status();
  }

  Shell shell(host, runner, users.console, out, outcome.scripted ? Shell::Mode::kScript : Shell::Mode::kInteractive,
              tableFile, files);
  StartedSession started{out, host, runner, shell, files, users, trace, transcriptCheck, commandIcon, *inputs};
  RunCommands(options, userFolder, firstLaunch, started, outcome);
  EndCommands(shell, users.console, out, outcome);

  EndSession(runner, tableFile, outcome);
  tableFile.TellAboutNextLaunch(pluginFolder);
  files.Report();
  trace.End();
  outcome.traceLost = trace.Lost();
  outcome.savesNotWritten = files.FailedSaves() + files.FailedCopies();
  TellNotWritten(files, out);
  TellTranscriptLost(transcriptCheck, tableFile, outcome);
  return status();
}

}  // namespace

int main(int argc, char** argv) {
  PrepareConsole();
  const auto parsed = ParseOptions(ProgramArguments(argc, argv), KEYFOLD_DEFAULT_PLUGIN_DIR);
  if (const auto* usage = std::get_if<UsageError>(&parsed)) {
    std::cerr << "keyfold-host: " << usage->message << "\n" << UsageText();
    return ExitCode(ExitStatus::kUsage);
  }
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    std::cout << UsageText() << "\n" << Shell::HelpText();
    return ExitCode(ExitStatus::kOk);
  }
  try {
    return Run(options);
  } catch (const std::exception& error) {
    std::cerr << "keyfold-host: " << error.what() << "\n";
    return ExitCode(ExitStatus::kUsage);
  }
}
