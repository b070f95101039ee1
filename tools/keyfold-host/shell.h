// The commands of keyfold-host, the same in a script and at the prompt:
// showing and picking the sub-menu, queueing the user's answers, viewing and
// changing the host's shortcut table, plug-in messages and restarts, and the
// checks a script makes (`expect`). Every command is one row of the table in
// shell.cpp, from which dispatch, help and completion are made.
//
// Use on the host's user-interface thread, with the Host alive and current.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "hostkit/command_registry.h"
#include "hostkit/host.h"
#include "hostkit/session.h"
#include "keyfold-host/command_table.h"
#include "keyfold-host/console_user.h"
#include "keyfold-host/file_activity.h"
#include "keyfold-host/host_table_file.h"
#include "keyfold-host/input_line.h"
#include "keyfold-host/line_reader.h"
#include "keyfold-host/plugin_runner.h"
#include "keyfold-host/sets.h"

namespace keyfold_host {

class Shell {
 public:
  enum class Mode { kScript, kInteractive };
  enum class Outcome {
    kGoOn,
    kError,  // the command failed, a check did not hold, or a pick failed unexpectedly; a script stops here
    kQuit,
  };

  Shell(hostkit::Host& host, PluginRunner& runner, ConsoleUser& user, std::ostream& out, Mode mode,
        HostTableFile& tableFile, FileActivity& files);

  // Runs one line: a command, a blank line or a comment.
  Outcome Run(const std::string& line);
  // The same for a line as read; one too long to take is an error.
  Outcome Run(const InputLine& line);
  // In script mode: the answers to what the plug-in asks may follow the
  // command that makes it ask, as at the prompt. When something asks and
  // finds nothing queued, the script's next line is read from `script` (the
  // one Run's lines come from): it must be an answer of that kind.
  void TakeAnswersFrom(std::istream& script);
  // Chooses the sub-menu entry `entryId`, as the command `pick` does: the
  // plug-in's hook runs, the transcript says how it went, and an unexpected
  // failure in a script is an error.
  Outcome Pick(int32_t entryId);
  // A check that held, or one that did not, with what was expected and found:
  // "expect: WHAT EXPECTED, as expected", or the error.
  Outcome Expected(const std::string& what, const std::string& expected, const std::string& found);
  // The sub-menu as a front end other than the prompt showed it last, by
  // which picks are named.
  void MenuShown(std::vector<hostkit::MenuEntry> entries);
  // The number of the line run last, counting from 1 every line given to Run.
  int LineNumber() const { return lineNumber_; }

  // A restart found the plug-in had kept memory or a host value.
  bool RestartLeaked() const { return restartLeaked_; }
  // A restart could not start the plug-in again.
  bool RestartNotStarted() const { return restartNotStarted_; }
  // A file a command was asked to write (restore-standard) was not written.
  bool WriteFailed() const { return writeFailed_; }
  // An `expect failed` still waits: no pick or check came after it.
  bool FailureStillExpected() const { return failureExpected_; }

  static std::string HelpText();
  // A few lines for someone meeting the prompt for the first time.
  static std::string Walkthrough();
  // Every command's syntax and help, in the order help lists them.
  static std::vector<CommandSyntax> CommandTable();
  // Tab at the prompt: command words, set names, the host's commands.
  Completion Complete(const std::string& beforeCursor) const;

 private:
  using Arguments = std::vector<std::string>;
  struct Command {
    CommandSyntax syntax;
    std::function<Outcome(Shell&, const Arguments&)> run;
    // What an answer answers: the script's line after an ask must be one of its kind.
    std::optional<ConsoleUser::Asking> answers = std::nullopt;
  };
  static const std::vector<Command>& Rows();
  Outcome Dispatch(const std::string& word, const std::string& afterWord);

  Outcome Menu();
  Outcome Message(int32_t id);
  Outcome Table();
  Outcome Bind(const std::string& chord, const std::string& command);
  Outcome Unbind(const std::string& chord);
  Outcome Commands();
  Outcome Show(const std::string& argument);
  Outcome Diff(const std::string& from, const std::string& to);
  Outcome Check(const std::string& argument);
  Outcome Restart();
  // Rewrites the standard set from the host's factory table, after a yes.
  Outcome RestoreStandard();
  Outcome ExpectMark(const std::string& label);
  Outcome ExpectBinding(const std::string& chord, const std::string& command);
  Outcome ExpectBindings(const std::string& count);
  Outcome ExpectSets(const Arguments& names);
  Outcome ExpectFailed();
  // Whether an `expect failed` waits for this pick or check, which it uses up.
  bool TakeExpectedFailure();
  // The sub-menu as the plug-in builds it now, shown to no one; nothing,
  // with the error said, when it cannot be built.
  std::optional<std::vector<hostkit::MenuEntry>> CurrentMenu();
  // The script's next line, read when something asks: blank lines and
  // comments skipped, the line echoed and counted, and queued when it is an
  // answer to `asking`; otherwise said to be none.
  ConsoleUser::Sourced AnswerFromScript(ConsoleUser::Asking asking, const std::string& what);
  // An answer or dialog step typed at the prompt: queued in a script; at the
  // prompt nothing is open that it could answer, so it is refused.
  Outcome Answer(const std::string& word, const std::string& what, const std::function<void()>& queue);
  // The bindings of a set named at the prompt, or an error said.
  std::optional<std::vector<hostkit::Shortcut>> Bindings(const NamedSet& set, const std::string& command);
  // Runs one user action in the plug-in and reports what it did to the
  // host's table, whether it left a question unanswered, and every call
  // the host could not serve in it (then the action failed, whatever the
  // plug-in answered, and hostFailedInAction_ is set).
  Outcome AsUserAction(const std::function<void()>& action);
  // Says so when the host's table is no longer `before`.
  void ReportTableChange(const hostkit::ShortcutTable& before);
  Outcome Error(const std::string& text);
  bool NeedCommand();

  hostkit::Host& host_;
  PluginRunner& runner_;
  ConsoleUser& user_;
  std::ostream& out_;
  Mode mode_;
  HostTableFile& tableFile_;
  FileActivity& files_;
  // A sub-menu the plug-in built, and which build it was: the plug-in's
  // ids of the saved sets follow the list its last build made, so a menu
  // built since may have moved what an id picks.
  struct BuiltMenu {
    std::vector<hostkit::MenuEntry> entries;
    int64_t build = -1;  // how many builds the host had made with it (-1: none, or unknown)
  };
  // Notes a build of the sub-menu; nothing when it failed, which leaves
  // what the plug-in's ids pick unknown.
  void Built(const std::vector<hostkit::MenuEntry>* entries);
  // Whether no build came after `menu`.
  bool IsLatest(const BuiltMenu& menu) const;
  BuiltMenu built_;  // the last build of the sub-menu, shown or not
  BuiltMenu shown_;  // the last shown, whose entries the prompt numbered
  bool hostFailedInAction_ = false;
  bool restartLeaked_ = false;
  bool restartNotStarted_ = false;
  bool writeFailed_ = false;
  int lineNumber_ = 0;
  bool failureExpected_ = false;  // an `expect failed` waits for the next pick or check
  std::istream* script_ = nullptr;  // where answers after an ask are read, in script mode
};

}  // namespace keyfold_host
