/*
 * Carries out the lines of a session, typed at a prompt or read from a script, against the host
 * and the plug-in. One table, Rows, pairs each command's syntax with its handler; Dispatch looks a
 * line up there, and help and completion are built from the same rows. Menu builds, picks and
 * messages go through AsUserAction, which afterwards reports files, table changes and failed host
 * requests. A question that comes up during an action can take its answer from the script's next
 * lines, through AnswerFromScript. Each handler returns an Outcome that says whether to go on,
 * report an error or quit.
 */
#include "keyfold-host/shell.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "command/shortcuts_ids.h"
#include "hostkit/file_writer.h"
#include "hostkit/path_rules.h"
#include "hostkit/set_file_format.h"
#include "hostkit/shortcut_table.h"
#include "hostkit/text_quote.h"
#include "hostkit/user_folder_layout.h"
#include "keyfold-host/argument_words.h"
#include "keyfold-host/binding_count.h"
#include "keyfold-host/completion.h"
#include "keyfold-host/input_line.h"
#include "keyfold-host/set_view.h"

namespace keyfold_host {

using hostkit::Printable;
using hostkit::Quoted;
namespace {

}  // namespace

// A row's position is its identity: CommandTable copies the syntax in this order, and Dispatch and
// AnswerFromScript use the parsed call's row to index back into this table. Handlers read a[0],
// a[1] or *ParseId(a[0]) without a test, so they count on ParseCommandCall to have enforced the
// kinds and numbers of arguments declared beside them; show, whose argument is optional, tests for
// an empty list first. Rows that answer something end with the Asking they answer.
const std::vector<Shell::Command>& Shell::Rows() {
  using Asking = ConsoleUser::Asking;
  using K = ArgumentKind;
  using N = ArgumentCount;
  using G = CommandGroup;
  // Texts that contain an id are put together once, before the table that uses them, and are
  // static so that they last as long as the table does.
  static const std::string kPickExample = "pick " + std::to_string(SUBID_SAVE_AS);
  static const std::string kMessageHelp =
      "send plug-in message ID (" + std::to_string(KF_MSG_RELOAD_STARTUP_SET) + " reloads the start-up set)";
  static const std::string kMessageExample = "message " + std::to_string(KF_MSG_RELOAD_STARTUP_SET);
  static const std::string kRestoreHelp =
      "rewrite " + std::string(hostkit::user_folder::kStandardSetFile) + " with the host's factory\ntable, after a yes";
  static const std::vector<Command> kTable = {
      {{"menu", {}, G::kSession, "show the Shortcuts sub-menu"},
       [](Shell& shell, const Arguments&) { return shell.Menu(); }},
      {{"pick", {{"ID", K::kNumber}}, G::kSession,
        "choose the sub-menu entry ID (at the prompt, a bare\nnumber N picks the N-th entry of the menu shown last)",
        "an entry id", kPickExample},
       [](Shell& shell, const Arguments& a) { return shell.Pick(*ParseId(a[0])); }},
      {{"table", {}, G::kSession, "show the host's current shortcut table"},
       [](Shell& shell, const Arguments&) { return shell.Table(); }},
      {{"show", {{"[SET|FILE]", K::kSetOrCurrent, N::kOptionalRest}}, G::kSession,
        "the bindings of the current table, a set of the sets\nfolder or a set file, grouped by kind of command;\n"
        "NAME.shortcut.previous is the previous version of set NAME"},
       [](Shell& shell, const Arguments& a) { return shell.Show(a.empty() ? "" : a[0]); }},
      {{"diff", {{"A", K::kSetOrCurrent}, {"B", K::kSetOrCurrent}}, G::kSession,
        "what changes from set A to set B; current is the host's\ntable; quote a name with blanks: diff \"Rig v1.2\" current",
        "two sets", "diff \"Rig v1.2\" current"},
       [](Shell& shell, const Arguments& a) { return shell.Diff(a[0], a[1]); }},
      {{"check", {{"SET|FILE", K::kSet, N::kRest}}, G::kSession,
        "whether the host accepts a set file, or its first fault\n(in a script a fault stops it, unless expected)",
        "a set or a file", "check alpha"},
       [](Shell& shell, const Arguments& a) { return shell.Check(a[0]); }},
      {{"bind", {{"CHORD", K::kChord}, {"COMMAND", K::kHostCommand, N::kRest}}, G::kSession,
        "bind a key chord (e.g. Ctrl+Shift+R) to a command", "a chord and a command", "bind Ctrl+R Render View"},
       [](Shell& shell, const Arguments& a) { return shell.Bind(a[0], a[1]); }},
      {{"unbind", {{"CHORD", K::kChord}}, G::kSession, "remove a chord's binding", "a chord", "unbind Ctrl+R"},
       [](Shell& shell, const Arguments& a) { return shell.Unbind(a[0]); }},
      {{"commands", {}, G::kSession, "list the commands a chord can be bound to"},
       [](Shell& shell, const Arguments&) { return shell.Commands(); }},
      {{"message", {{"ID", K::kNumber}}, G::kSession, kMessageHelp, "a message id", kMessageExample},
       [](Shell& shell, const Arguments& a) { return shell.Message(*ParseId(a[0])); }},
      {{"restart", {}, G::kSession,
        "quit and launch again: end and unload the plug-in, save\nthe host's table if it changed, load and start again"},
       [](Shell& shell, const Arguments&) { return shell.Restart(); }},
      {{"restore-standard", {}, G::kSession, kRestoreHelp},
       [](Shell& shell, const Arguments&) { return shell.RestoreStandard(); }},
      {{"help", {}, G::kSession, "the walkthrough and this text"},
       [](Shell& shell, const Arguments&) {
         shell.out_ << Walkthrough() << HelpText();
         return Outcome::kGoOn;
       }},
      {{"quit", {}, G::kSession, "end the session; the host saves its table if it changed"},
       [](Shell&, const Arguments&) { return Outcome::kQuit; }},
      {{"exit", {}, G::kSession, "the same as quit"}, [](Shell&, const Arguments&) { return Outcome::kQuit; }},

      {{"type", {{"TEXT", K::kVerbatim}}, G::kAnswer, "the dialog's name field (the rest of the line, blanks kept)"},
       [](Shell& shell, const Arguments& a) {
         // Text the field cannot take is reported before anything is queued. The accepted text is
         // captured by value, so the queued step does not depend on the argument list.
         if (const auto why = WhyNotFieldText(a[0])) return shell.Error(*why);
         return shell.Answer("type", Quoted("type " + a[0]), [&shell, text = a[0]] { shell.user_.Type(text); });
       },
       Asking::kDialog},
      {{"ok", {}, G::kAnswer, "a press of the dialog's OK button"},
       [](Shell& shell, const Arguments&) { return shell.Answer("ok", Quoted("ok"), [&shell] { shell.user_.PressOk(); }); },
       Asking::kDialog},
      {{"cancel", {}, G::kAnswer, "a press of the dialog's Cancel button"},
       [](Shell& shell, const Arguments&) {
         return shell.Answer("cancel", Quoted("cancel"), [&shell] { shell.user_.PressCancel(); });
       },
       Asking::kDialog},
      {{"yes", {}, G::kAnswer, "yes to a question"},
       [](Shell& shell, const Arguments&) { return shell.Answer("yes", Quoted("yes"), [&shell] { shell.user_.Answer(true); }); },
       Asking::kQuestion},
      {{"no", {}, G::kAnswer, "no to a question"},
       [](Shell& shell, const Arguments&) { return shell.Answer("no", Quoted("no"), [&shell] { shell.user_.Answer(false); }); },
       Asking::kQuestion},
      {{"choose", {{"PATH", K::kVerbatim}}, G::kAnswer, "the file the file selector answers (the rest of the line)",
        "a path", "choose outside/elsewhere.shortcut"},
       [](Shell& shell, const Arguments& a) {
         // A relative path is resolved against the program's current folder: in /work,
         // outside/a.shortcut becomes /work/outside/a.shortcut. If that fails the path is passed
         // on as typed. Messages quote the typed form in either case.
         std::error_code error;
         const std::filesystem::path chosen =
             std::filesystem::absolute(hostkit::paths::ToFileSystem(a[0]), error);
         const std::string path = error ? a[0] : hostkit::paths::FromFileSystem(chosen);
         return shell.Answer("choose", Quoted("choose " + a[0]), [&shell, path] { shell.user_.Choose(path); });
       },
       Asking::kFileSelector},
      {{"choose-cancel", {}, G::kAnswer, "a cancelled file selector"},
       [](Shell& shell, const Arguments&) {
         return shell.Answer("choose-cancel", Quoted("choose-cancel"), [&shell] { shell.user_.ChooseNothing(); });
       },
       Asking::kFileSelector},

      {{"expect mark", {{"LABEL|none", K::kMenuLabel, N::kRest}}, G::kCheck,
        "the sub-menu entry with the check mark, by its label as\nmenu shows it, or none", "a label or none",
        "expect mark alpha"},
       [](Shell& shell, const Arguments& a) { return shell.ExpectMark(a[0]); }},
      {{"expect binding", {{"CHORD", K::kChord}, {"COMMAND|none", K::kHostCommandOrNone, N::kRest}}, G::kCheck,
        "what the chord runs in the host's table, or none", "a chord and a command or none",
        "expect binding Ctrl+Z Undo"},
       [](Shell& shell, const Arguments& a) { return shell.ExpectBinding(a[0], a[1]); }},
      {{"expect bindings", {{"N", K::kNumber}}, G::kCheck, "how many bindings the host's table has", "a number",
        "expect bindings 42"},
       [](Shell& shell, const Arguments& a) { return shell.ExpectBindings(a[0]); }},
      {{"expect sets", {{"NAME...", K::kSetName, N::kAny}}, G::kCheck,
        "the saved sets the sub-menu lists, in its order (none: no name)"},
       [](Shell& shell, const Arguments& a) { return shell.ExpectSets(a); }},
      {{"expect failed", {}, G::kCheck,
        "the next pick or check fails (the plug-in answers FALSE,\nor the set is refused)"},
       [](Shell& shell, const Arguments&) { return shell.ExpectFailed(); }},
  };
  return kTable;
}

// Row for row the same order as Rows, without the handlers, so that an index into the result is
// also an index into Rows.
std::vector<CommandSyntax> Shell::CommandTable() {
  std::vector<CommandSyntax> syntax;
  for (const Command& command : Rows()) syntax.push_back(command.syntax);
  return syntax;
}

// The entry ids are taken from the constants the plug-in's menu uses, so the text follows when an
// id changes.
std::string Shell::Walkthrough() {
  return "Welcome to keyfold-host: the Keyfold plug-in is loaded and its Shortcuts menu is yours to try.\n"
         "  menu shows the Shortcuts sub-menu; pick ID, or just an entry's number, chooses an entry.\n"
         "  When a dialog asks for a name, type it and say ok (or cancel); questions take yes or no.\n"
         "  show lists the shortcuts in use, show NAME a saved set; diff and check compare and test sets.\n"
         "  help lists every command; quit ends the session and saves the host's table.\n"
         "  The next launch loads the start-up set over that table: to keep the current bindings for\n"
         "  next time, pick " +
         std::to_string(SUBID_STORE_STARTUP) + " (store the current set as the start-up set) before you quit.\n"
         "  A set the plug-in writes over keeps its previous version (show NAME.shortcut.previous shows it);\n"
         "  pick " +
         std::to_string(SUBID_RESTORE_PREVIOUS) + " (restore the previous version) swaps the checked set with it.\n";
}

std::string Shell::HelpText() { return FormatHelp(CommandTable()); }

// Starts nothing and sets no answer source; a script's answers to questions asked during an action
// need TakeAnswersFrom as well.
Shell::Shell(hostkit::Host& host, PluginRunner& runner, ConsoleUser& user, std::ostream& out,
             Mode mode, HostTableFile& tableFile, FileActivity& files)
    : host_(host), runner_(runner), user_(user), out_(out), mode_(mode), tableFile_(tableFile),
      files_(files) {}

// Menu labels come from the menu last shown, without building a new one, so pressing the
// completion key does not call the plug-in. Before the first menu, and after a restart or a failed
// menu, there are no labels to offer. The sets folder is listed anew on each call, so a set saved
// a moment ago is found.
Completion Shell::Complete(const std::string& beforeCursor) const {
  CompletionSources sources{ListSetNames(SetsFolderIn(host_.UserFolder())), {}};
  for (const hostkit::MenuEntry& entry : shown_.entries) {
    if (!entry.IsSeparator()) sources.menuLabels.push_back(entry.Text());
  }
  return CompleteCommandLine(beforeCursor, CommandTable(), sources);
}

// In a script `queue` runs at once, ahead of the question it is meant for or while that question
// waits, and the outcome is kGoOn. At the prompt `queue` is not run at all: `word` selects one of
// three explanations, and `what` is the quoted line named in it.
Shell::Outcome Shell::Answer(const std::string& word, const std::string& what,
                             const std::function<void()>& queue) {
  if (mode_ == Mode::kScript) {
    queue();
    return Outcome::kGoOn;
  }
  // Nothing the plug-in shows is open while the prompt waits: whatever asks
  // asks the person there and then, so an answer typed now would be used by
  // a later question it was never meant for.
  if (word == "yes" || word == "no") {
    return Error("no question is open, so " + what +
                 " was dropped; answer yes or no when the plug-in asks");
  }
  if (word == "choose" || word == "choose-cancel") {
    return Error("no file selector is open, so " + what + " was dropped; pick " +
                 std::to_string(SUBID_LOAD_FILE) + " opens it, and it asks for the path");
  }
  return Error("no dialog is open, so " + what + " was dropped; pick " + std::to_string(SUBID_SAVE_AS) +
               " opens the save-as dialog, which asks for the name");
}

// Returns kError so that a handler can report and leave in one statement. It sets no flag; whether
// the session stops is for the caller to decide.
Shell::Outcome Shell::Error(const std::string& text) {
  out_ << "error: " << text << "\n";
  return Outcome::kError;
}

// Id 0 stands for no registered command. The reason is printed here, so a caller that gets false
// just returns its own failure and prints nothing more.
bool Shell::NeedCommand() {
  if (runner_.CommandId() != 0) return true;
  Error("the plug-in has no command registered; there is no sub-menu");
  return false;
}

Shell::Outcome Shell::Run(const std::string& rawLine) {
  // Counted before the line is parsed, so that lines without a command count too and the number
  // stays that of the line in the input.
  ++lineNumber_;
  const std::optional<CommandLine> line = ReadCommandLine(rawLine);
  if (!line) return Outcome::kGoOn;
  // A script's line is echoed ahead of its output, so the transcript reads like a session at the
  // prompt, where the typed line is on the screen already.
  if (mode_ == Mode::kScript) out_ << "> " << Printable(line->echoed) << "\n";
  return Dispatch(line->split.word, line->split.afterWord);
}

// Keeps a pointer to the stream and hands `this` to the user object, so both the stream and this
// Shell must outlive any question the user object may pass on.
void Shell::TakeAnswersFrom(std::istream& script) {
  script_ = &script;
  user_.SetAnswerSource([this](ConsoleUser::Asking asking, const std::string& what) {
    return AnswerFromScript(asking, what);
  });
}

// Runs in the middle of an action, when an answer is needed. It reads on in the script itself, so
// the lines it takes are used up and will not run as commands later. A fitting line is run through
// its row, which queues the answer, and kQueued reports that. With a yes-or-no question open,
// `yes` is queued while `ok`, which answers a dialog, is refused.
ConsoleUser::Sourced Shell::AnswerFromScript(ConsoleUser::Asking asking, const std::string& what) {
  while (true) {
    const auto line = ReadInputLine(*script_);
    if (!line) return ConsoleUser::Sourced::kEnded;
    // These lines do not pass through Run, so they are counted here to keep the line number in
    // step with the script.
    ++lineNumber_;
    if (line->TooLong()) {
      Error(TooLongLine(*line));
      return ConsoleUser::Sourced::kRefused;
    }
    const std::optional<CommandLine> command = ReadCommandLine(line->text);
    // Lines that hold no command are passed over, so they may stand between a pick and its answer.
    if (!command) continue;
    out_ << "> " << Printable(command->echoed) << "\n";
    const CommandCall call = ParseCommandCall(CommandTable(), command->split.word, command->split.afterWord);
    // A line with faulty arguments and a good command of another kind both fail this test and end
    // in the error below.
    if (call.kind == CommandCall::Kind::kCall && Rows()[call.row].answers == asking) {
      // The handler can still refuse, as `type` does with text the field cannot take; it has
      // printed its reason by then.
      return Rows()[call.row].run(*this, call.values) == Outcome::kGoOn ? ConsoleUser::Sourced::kQueued
                                                                          : ConsoleUser::Sourced::kRefused;
    }
    // Only an answer of its kind: any other line would be taken for one
    // the script did not mean, and the rest of it would run on.
    std::string takes;
    // The accepted answers are gathered from the table, so a new answer row appears in the message
    // by itself. For a dialog the list reads "type TEXT, ok or cancel", for a question "yes or
    // no".
    std::vector<std::string> answers;
    for (const Command& row : Rows()) {
      if (row.answers != asking) continue;
      std::string answer(row.syntax.name);
      for (const Argument& argument : row.syntax.arguments) answer += " " + std::string(argument.shown);
      answers.push_back(std::move(answer));
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
      takes += (i == 0 ? "" : i + 1 == answers.size() ? " or " : ", ") + answers[i];
    }
    Error(what + " is open: answer it with " + takes + ", not " + Quoted(Trimmed(command->echoed)));
    return ConsoleUser::Sourced::kRefused;
  }
}

// The other Run counts its line itself, so the number is raised here just for a line too long to
// be handed on. Such a line is refused whole; no part of it is run.
Shell::Outcome Shell::Run(const InputLine& line) {
  if (!line.TooLong()) return Run(line.text);
  ++lineNumber_;
  return Error(TooLongLine(line));
}

// `afterWord` is the line after the blank that ends the command word, as written.
Shell::Outcome Shell::Dispatch(const std::string& word, const std::string& afterWord) {
  const CommandCall call = ParseCommandCall(CommandTable(), word, afterWord);
  if (call.kind == CommandCall::Kind::kCall) return Rows()[call.row].run(*this, call.values);
  // A known word with wrong arguments ends here with the parser's message; what is left below is a
  // word the table does not have.
  if (call.kind != CommandCall::Kind::kUnknownWord) return Error(call.error);
  // Bare numbers are a convenience of the prompt. A script has to write pick with the entry's id,
  // because a position shifts when sets are added or removed.
  if (mode_ == Mode::kInteractive) {
    // Anything after the number rules out a pick: `3 x` falls through to the unknown command
    // error.
    if (const auto number = ParseId(word); number && Trimmed(afterWord).empty()) {
      // Counts as Menu numbers its lines, leaving separators out: with Save, a separator and
      // alpha, 2 means alpha. The separator test must come first in the condition, or separators
      // would raise the count.
      int counted = 0;
      for (const hostkit::MenuEntry& entry : shown_.entries) {
        if (entry.IsSeparator() || ++counted != *number) continue;
        // The number names the entry shown; the plug-in picks by its last
        // build, which is the same only if nothing since changed it.
        if (!IsLatest(shown_) && !(IsLatest(built_) && built_.entries == shown_.entries)) {
          return Error("the sub-menu has changed since it was shown, so " + word + " may no longer pick " +
                       Quoted(entry.Text()) + "; type menu to see it again");
        }
        // From here on the entry's id counts, not its position.
        return Pick(entry.id);
      }
      return Error("no menu entry numbered " + word + "; type menu to see them");
    }
  }
  return Error("unknown command " + Quoted(word) + "; type help for the commands");
}

// Builds the sub-menu anew through the host and records it as both the latest build and the menu
// shown, which bare numbers and completion refer to.
Shell::Outcome Shell::Menu() {
  if (!NeedCommand()) return Outcome::kError;
  hostkit::SubMenu menu;
  const Outcome outcome = AsUserAction([&] { menu = host_.Commands().BuildSubMenu(runner_.CommandId()); });
  // Both records are dropped on failure, so a bare number cannot pick from a menu older than the
  // failed one. A plain FALSE from the plug-in is told in the text but does not by itself make the
  // outcome an error.
  if (hostFailedInAction_ || !menu.built) {
    Built(nullptr);
    shown_ = {};
    out_ << (hostFailedInAction_ ? "the sub-menu is not shown: the host failed a request while it was built\n"
                                 : "the sub-menu could not be built (the plug-in answered FALSE); the host shows none\n");
    return outcome;
  }
  MenuShown(menu.entries);
  // Scripts get fixed fields with tabs between them, separators included: a checked entry 12 named
  // alpha gives x, 12 and alpha. No positions are printed, since a script cannot pick by them.
  if (mode_ == Mode::kScript) {
    for (const hostkit::MenuEntry& entry : menu.entries) {
      out_ << (entry.Checked() ? 'x' : '.') << '\t' << entry.id << '\t' << Printable(entry.Text())
           << "\n";
    }
    return outcome;
  }
  const hostkit::RegisteredCommand* command = host_.Commands().Find(runner_.CommandId());
  out_ << (command ? command->name : std::string("Shortcuts")) << " >\n";
  int number = 0;
  for (const hostkit::MenuEntry& entry : menu.entries) {
    if (entry.IsSeparator()) {
      out_ << "       ----------------\n";
      continue;
    }
    const std::string position = std::to_string(++number);
    // Positions are right-aligned in four columns: 7 gets three blanks, 12 gets two. The min keeps
    // the unsigned subtraction from wrapping around for a position of five digits or more.
    out_ << std::string(4 - std::min<std::size_t>(4, position.size()), ' ') << position << "  "
         << (entry.Checked() ? "\xE2\x9C\x93 " : "  ") << Printable(entry.Text()) << "   ["
         << entry.id << "]\n";
  }
  out_ << "(type the number of an entry to pick it)\n";
  return outcome;
}

// Runs the entry and then judges the answer against what was expected. The id is passed on even if
// no known entry has it; the label serves the transcript alone.
Shell::Outcome Shell::Pick(int32_t entryId) {
  if (!NeedCommand()) return Outcome::kError;
  // Named as the plug-in's last build has it, which is what the id picks.
  std::string label = "(not in the last menu shown)";
  for (const hostkit::MenuEntry& entry : built_.entries) {
    // An outdated build gives no name, as its label might belong to a different entry by now.
    if (IsLatest(built_) && entry.id == entryId && !entry.IsSeparator()) label = Quoted(entry.Text());
  }
  // Taken before the action, so the note is spent on this pick even if the action ends in an error
  // and cannot leak into a later one.
  const bool failureExpected = TakeExpectedFailure();
  KfBool answer = 0;
  const Outcome outcome =
      AsUserAction([&] { answer = host_.Commands().RunSubCommand(runner_.CommandId(), entryId); });
  out_ << "picked " << entryId << " " << label << ": "
       << (hostFailedInAction_ ? "failed (the host failed a request)"
           : answer            ? "done"
                               : "failed (the plug-in answered FALSE)")
       << "\n";
  // A failed host request or an unanswered question is an error even after expect failed, which
  // covers just a FALSE from the plug-in.
  if (outcome != Outcome::kGoOn) return outcome;
  if (failureExpected && answer) return Error("expected pick " + std::to_string(entryId) + " to fail, but it was done");
  // At the prompt a failed pick is only shown; a script that did not say it
  // expected one has found a fault.
  if (!failureExpected && !answer && mode_ == Mode::kScript) {
    return Error("pick " + std::to_string(entryId) + " failed; put expect failed before a pick meant to fail");
  }
  return outcome;
}

// Asks whether the plug-in is running rather than for a registered command, since a message is not
// sent through the sub-menu.
Shell::Outcome Shell::Message(int32_t id) {
  if (!runner_.Running()) return Error("the plug-in is not loaded");
  int32_t answer = 0;
  const Outcome outcome = AsUserAction([&] { answer = runner_.SendMessage(id); });
  // An answer of 1 means handled. Any other answer is shown but leaves the outcome alone, in a
  // script too; an error comes from the action itself, such as a failed host request.
  out_ << "message " << id << ": "
       << (hostFailedInAction_ ? "failed (the host failed a request)"
           : answer == 1       ? "handled"
                               : "not handled, or failed (the plug-in answered " + std::to_string(answer) + ")")
       << "\n";
  return outcome;
}

// Lists the bindings in the table's own order, ungrouped, unlike Show.
Shell::Outcome Shell::Table() {
  const auto& bindings = host_.Shortcuts().Bindings();
  for (const hostkit::Shortcut& binding : bindings) {
    if (mode_ == Mode::kScript) {
      out_ << binding.chord << '\t' << Printable(binding.command) << "\n";
    } else {
      // The command starts 18 bytes after the chord does, or two blanks behind a longer chord:
      // Ctrl+R (6) gets 12 blanks, a chord of 20 gets 2.
      const std::size_t width = std::max<std::size_t>(binding.chord.size() + 2, 18);
      out_ << "  " << binding.chord << std::string(width - binding.chord.size(), ' ')
           << Printable(binding.command) << "\n";
    }
  }
  out_ << "(" << BindingCount(bindings.size()) << ")\n";
  return Outcome::kGoOn;
}

// The chord is normalized first, so the lookup, the binding and the messages all use one spelling.
// Both arguments are checked before the table is touched, so an error leaves it unchanged.
Shell::Outcome Shell::Bind(const std::string& chordText, const std::string& command) {
  const auto chord = hostkit::NormalizeChord(chordText);
  if (!chord) return Error(Quoted(chordText) + " is not a key chord (e.g. Ctrl+Shift+S, F5, Delete)");
  const auto& known = hostkit::ShortcutTable::KnownCommands();
  // The name must match exactly, letter case included.
  if (std::find(known.begin(), known.end(), command) == known.end()) {
    return Error("the host has no command " + Quoted(command) + "; type commands to list them");
  }
  // Read before Bind replaces it, for the "was" part of the message. If the chord already runs
  // this command, Bind is not called at all.
  const auto before = host_.Shortcuts().CommandFor(*chord);
  if (before == command) {
    out_ << "bind: " << *chord << " already runs " << Quoted(command) << "; nothing changed\n";
    return Outcome::kGoOn;
  }
  host_.Shortcuts().Bind(*chord, command);
  out_ << "bind: " << *chord << " was " << (before ? Quoted(*before) : std::string("unbound")) << ", now "
       << Quoted(command) << "\n";
  return Outcome::kGoOn;
}

// A chord that is bound to nothing is an error here, whereas binding a chord to the command it
// already runs counts as success.
Shell::Outcome Shell::Unbind(const std::string& argument) {
  const auto chord = hostkit::NormalizeChord(argument);
  if (!chord) return Error(Quoted(argument) + " is not a key chord (e.g. Ctrl+Shift+S, F5, Delete)");
  const auto before = host_.Shortcuts().CommandFor(*chord);
  if (!before) return Error(*chord + " is bound to nothing");
  host_.Shortcuts().Unbind(*chord);
  out_ << "unbind: " << *chord << " was " << Quoted(*before) << ", now unbound\n";
  return Outcome::kGoOn;
}

// Gives the current table for a set without a file, else what the file holds. An empty result
// means the reason is already printed, so callers return kError without a message of their own;
// `command` is the word that message starts with.
std::optional<std::vector<hostkit::Shortcut>> Shell::Bindings(const NamedSet& set, const std::string& command) {
  if (!set.file) return host_.Shortcuts().Bindings();
  SetFileRead read = ReadSetFile(*set.file);
  if (read.bindings) return std::move(read.bindings);
  std::error_code error;
  // Tested after the read has failed, so a file that exists but is faulty gets its real fault.
  // Just a bare name with no file behind it is treated as a mistyped set name and answered with
  // the list of sets.
  if (set.bareName && !std::filesystem::exists(*set.file, error)) {
    std::string names;
    for (const std::string& name : ListSetNames(SetsFolderIn(host_.UserFolder()))) {
      names += (names.empty() ? "" : ", ") + Printable(name);
    }
    Error("no set " + Quoted(hostkit::paths::FromFileSystem(set.file->filename())) + " in shortcuts/ and no such file here; the sets are " +
          (names.empty() ? "none" : names));
    return std::nullopt;
  }
  Error(command + ": " + ShownPath(*set.file, host_.UserFolder()) + " cannot be read as a set: " + read.fault.Text());
  return std::nullopt;
}

// Without an argument the current table is shown.
Shell::Outcome Shell::Show(const std::string& argument) {
  const NamedSet set = ResolveSetName(argument.empty() ? kCurrentTable : argument, host_.UserFolder());
  // Read before the heading is printed, so a set that cannot be read leaves no half line in the
  // output.
  const auto bindings = Bindings(set, "show");
  if (!bindings) return Outcome::kError;
  // The order of these cases matters: a previous version's label also differs from its path, so it
  // has to be caught before the general set case. A plain file is labelled with its shown path,
  // which is how the last case knows it.
  if (!set.file) {
    out_ << "the host's current table: ";
  } else if (set.previousVersion) {
    out_ << "the previous version of set " << set.label << " (" << ShownPath(*set.file, host_.UserFolder()) << "): ";
  } else if (set.label != ShownPath(*set.file, host_.UserFolder())) {
    out_ << "set " << set.label << " (" << ShownPath(*set.file, host_.UserFolder()) << "): ";
  } else {
    out_ << "file " << set.label << ": ";
  }
  out_ << BindingCount(bindings->size()) << "\n";
  WriteGrouped(out_, *bindings);
  return Outcome::kGoOn;
}

// The first set that cannot be read ends the command, so a fault in A is reported without B being
// read. Nothing of the comparison is printed until both are there.
Shell::Outcome Shell::Diff(const std::string& fromName, const std::string& toName) {
  const NamedSet from = ResolveSetName(fromName, host_.UserFolder());
  const NamedSet to = ResolveSetName(toName, host_.UserFolder());
  const auto before = Bindings(from, "diff");
  if (!before) return Outcome::kError;
  const auto after = Bindings(to, "diff");
  if (!after) return Outcome::kError;
  WriteDifference(out_, from.Named(), to.Named(), after->size(), Compare(*before, *after));
  return Outcome::kGoOn;
}

Shell::Outcome Shell::Check(const std::string& argument) {
  // `current` resolves to a set without a file, and the code below dereferences set.file, so it
  // must be turned away first.
  if (argument == kCurrentTable) return Error("check needs a set or a file, e.g. check alpha");
  const NamedSet set = ResolveSetName(argument, host_.UserFolder());
  const SetFileRead read = ReadSetFile(*set.file);
  const std::string shown = ShownPath(*set.file, host_.UserFolder());
  std::error_code error;
  // A name that matches no file returns before the expected failure is taken. A mistyped name
  // therefore stays an error after expect failed, and the note goes on waiting for a real check.
  if (!read.bindings && set.bareName && !std::filesystem::exists(*set.file, error)) {
    Bindings(set, "check");  // says which sets there are
    return Outcome::kError;
  }
  const bool failureExpected = TakeExpectedFailure();
  // The file loads, which is the good result unless a failure was expected.
  if (read.bindings) {
    out_ << "check: " << shown << " is a set file the host loads (" << BindingCount(read.bindings->size()) << ")\n";
    if (failureExpected) return Error("expected " + shown + " to be refused, but the host loads it");
    return Outcome::kGoOn;
  }
  out_ << "check: " << shown << " is refused: " << read.fault.Text() << "\n";
  // A script checks a set to know it loads: a fault it did not expect fails it.
  if (!failureExpected && mode_ == Mode::kScript) {
    return Error("check found a fault in " + shown + "; put expect failed before a check meant to find one");
  }
  // Reached when the fault was expected, or at the prompt, where finding a fault is an ordinary
  // answer and not an error.
  return Outcome::kGoOn;
}

// The same list Bind checks against, so a line of it can be used as bind's COMMAND.
Shell::Outcome Shell::Commands() {
  for (const std::string& command : hostkit::ShortcutTable::KnownCommands()) out_ << command << "\n";
  return Outcome::kGoOn;
}

// Order matters: the plug-in ends before the table is written, and starts after the table is read
// back, so it meets the table a new launch would give it.
Shell::Outcome Shell::Restart() {
  // A failed stop is noted in a flag that outlasts this command, and the restart goes on.
  if (!runner_.Stop()) restartLeaked_ = true;
  // Both menus came from the plug-in's last run; with them cleared, a bare number picks nothing
  // until menu is typed again.
  built_ = {};
  shown_ = {};
  // A copy taken after the stop, so the change reported below covers the read back and the
  // plug-in's start.
  const hostkit::ShortcutTable before = host_.Shortcuts();
  // A quit and a launch: the host keeps its table and reads it back, and
  // the plug-in loads the start-up set (KF_MSG_RELOAD_STARTUP_SET).
  tableFile_.Write();
  tableFile_.Read();
  const bool started = runner_.Start();
  // Files and table changes are reported before the start is judged, so they are told even if the
  // plug-in did not start.
  files_.Report();
  ReportTableChange(before);
  if (!started) {
    restartNotStarted_ = true;
    return Outcome::kError;
  }
  return Outcome::kGoOn;
}

// Rewrites the standard set's file from the factory table. The host's current table is not touched
// here.
Shell::Outcome Shell::RestoreStandard() {
  const std::filesystem::path standard =
      host_.UserFolder() / hostkit::paths::ToFileSystem(hostkit::user_folder::kStandardSetFile);
  const std::string shown = ShownPath(standard, host_.UserFolder());
  const std::vector<hostkit::Shortcut> factory = hostkit::ShortcutTable::Factory().Bindings();
  bool yes = false;
  // Asked through AsUserAction, so a question left without an answer comes back as an error and
  // nothing is written. `yes` starts as false and has to be set by a real answer.
  const Outcome asked = AsUserAction([&] {
    yes = host_.CurrentUser().AskYesNo("Replace " + shown + " with the host's factory table (" + BindingCount(factory.size()) + ")?");
  });
  if (asked != Outcome::kGoOn) return asked;
  if (!yes) {
    out_ << "restore-standard: nothing written; " << shown << " is as it was\n";
    return Outcome::kGoOn;
  }
  const hostkit::WriteOutcome written =
      hostkit::WriteWholeFile(standard, hostkit::FormatSetFile(factory), hostkit::ExistingTarget::kReplace);
  if (!written.written) {
    // Kept apart from the returned error, so the failed write is still known after this command.
    writeFailed_ = true;
    // The reassurance is left out when the error came after the new content was already in place,
    // as the file is then no longer what it was.
    return Error("restore-standard: " + shown + " could not be written: " + written.error.message() +
                 (hostkit::NewContentInPlace(written.error) ? "" : "; the file is as it was"));
  }
  out_ << "restore-standard: wrote the host's factory table (" << BindingCount(factory.size()) << ") to " << shown
       << "\n";
  // A write can succeed and still have something to tell.
  if (!written.note.empty()) out_ << "restore-standard: note: " << written.note << "\n";
  return Outcome::kGoOn;
}

// The menu as the expect commands test it: built anew, but not printed. It updates built_ and
// leaves shown_ alone, so numbers typed at the prompt still mean the menu the person saw. Each
// failure is reported by the time this returns empty.
std::optional<std::vector<hostkit::MenuEntry>> Shell::CurrentMenu() {
  if (!NeedCommand()) return std::nullopt;
  hostkit::SubMenu menu;
  if (AsUserAction([&] { menu = host_.Commands().BuildSubMenu(runner_.CommandId()); }) != Outcome::kGoOn) {
    Built(nullptr);
    // Printed just for a failed host request; an unanswered question has been reported already.
    if (hostFailedInAction_) Error("the sub-menu could not be built: the host failed a request");
    return std::nullopt;
  }
  if (!menu.built) {
    Built(nullptr);
    Error("the sub-menu could not be built (the plug-in answered FALSE)");
    return std::nullopt;
  }
  // Built copies the entries, so it has to run before they are moved out to the caller.
  Built(&menu.entries);
  return std::move(menu.entries);
}

// The copy carries the build number along, so a menu just shown passes IsLatest until the next
// build.
void Shell::MenuShown(std::vector<hostkit::MenuEntry> entries) {
  Built(&entries);
  shown_ = built_;
}

// Call this straight after the build it records, because the host's current count of builds is
// stored as the menu's number. Null forgets the last build.
void Shell::Built(const std::vector<hostkit::MenuEntry>* entries) {
  built_ = entries ? BuiltMenu{*entries, host_.Calls().Count("BuildSubMenu")} : BuiltMenu{};
}

// A build recorded as number 3 is out of date once the count reaches 4, even if the newer build
// was not recorded here. A negative number stands for no build and is not the latest whatever the
// count.
bool Shell::IsLatest(const BuiltMenu& menu) const {
  return menu.build >= 0 && menu.build == host_.Calls().Count("BuildSubMenu");
}

// Reads and clears in one step, so one expect failed covers one pick or check.
bool Shell::TakeExpectedFailure() { return std::exchange(failureExpected_, false); }

// Compares finished texts, not values, so both sides must be written the same way, quotes and
// "none" included, or equal things would be reported as different.
Shell::Outcome Shell::Expected(const std::string& what, const std::string& expected, const std::string& found) {
  if (expected == found) {
    out_ << "expect: " << what << " " << expected << ", as expected\n";
    return Outcome::kGoOn;
  }
  return Error("expected " + what + " " + expected + ", found " + found);
}

// A list of texts as the transcript quotes them, or "none".
static std::string QuotedList(const std::vector<std::string>& texts) {
  // An empty list becomes the bare word, without the quoting that names get.
  std::string list;
  for (const std::string& text : texts) list += (list.empty() ? "" : ", ") + Quoted(text);
  return list.empty() ? std::string(kNone) : list;
}

// Collects all checked entries, not just the first, so an extra mark fails the test: expecting
// alpha when alpha and beta are both checked reports the two as found.
Shell::Outcome Shell::ExpectMark(const std::string& label) {
  const auto menu = CurrentMenu();
  if (!menu) return Outcome::kError;
  std::vector<std::string> marked;
  for (const hostkit::MenuEntry& entry : *menu) {
    if (entry.Checked()) marked.push_back(entry.Text());
  }
  // The word none asks for no mark at all, so it becomes an empty list and not a label.
  const std::vector<std::string> expected =
      label == kNone ? std::vector<std::string>{} : std::vector<std::string>{label};
  return Expected("the mark on", QuotedList(expected), QuotedList(marked));
}

// The chord is normalized before the lookup, so any spelling NormalizeChord accepts finds the
// binding.
Shell::Outcome Shell::ExpectBinding(const std::string& chordText, const std::string& command) {
  const auto chord = hostkit::NormalizeChord(chordText);
  if (!chord) return Error(Quoted(chordText) + " is not a key chord (e.g. Ctrl+Shift+S, F5, Delete)");
  const auto bound = host_.Shortcuts().CommandFor(*chord);
  return Expected(*chord + " bound to", command == kNone ? std::string(kNone) : Quoted(command),
                  bound ? Quoted(*bound) : std::string(kNone));
}

// The number is compared as text: a count passed in as 042 does not match a table of 42.
Shell::Outcome Shell::ExpectBindings(const std::string& count) {
  return Expected("the host's table with", count + " bindings",
                  std::to_string(host_.Shortcuts().Bindings().size()) + " bindings");
}

// Names are compared in sequence, so the right sets in another order fail too. No names at all
// expects an empty list.
Shell::Outcome Shell::ExpectSets(const Arguments& names) {
  const auto menu = CurrentMenu();
  if (!menu) return Outcome::kError;
  std::vector<std::string> listed;
  for (const hostkit::MenuEntry& entry : *menu) {
    // Ids from SUBID_FIRST_SAVED upward are taken as saved sets; entries with lower ids are left
    // out.
    if (entry.id >= SUBID_FIRST_SAVED) listed.push_back(entry.Text());
  }
  return Expected("the saved sets:", QuotedList(names), QuotedList(listed));
}

// Checks nothing itself; it leaves a note that Pick or Check takes. A second one before the note
// is taken is an error, since two notes cannot be told from one.
Shell::Outcome Shell::ExpectFailed() {
  if (failureExpected_) return Error("expect failed is already waiting for the next pick or check");
  failureExpected_ = true;
  return Outcome::kGoOn;
}

// Compares whole tables, so a change that was undone within the same action is not mentioned.
void Shell::ReportTableChange(const hostkit::ShortcutTable& before) {
  if (host_.Shortcuts() == before) return;
  const std::size_t count = host_.Shortcuts().Bindings().size();
  out_ << "the host's shortcut table changed (" << BindingCount(count) << ")\n";
}

// Wraps whatever may call the plug-in or ask the person something. It takes stock before the
// action, reports the differences after it, and leaves hostFailedInAction_ for the caller to word
// its own message; that flag holds until the next action, so it must be read before another one
// starts.
Shell::Outcome Shell::AsUserAction(const std::function<void()>& action) {
  // A copy, since the action may change the table itself.
  const hostkit::ShortcutTable before = host_.Shortcuts();
  // Compared with the count afterwards, so questions left unanswered in earlier actions are not
  // charged to this one.
  const int unansweredBefore = user_.Unanswered();
  user_.BeginAction();
  action();
  files_.Report();
  ReportTableChange(before);
  // A call the host could not serve still answered the plug-in, empty: a
  // label, a path or a text it built from that answer may be blank or
  // wrong, so the whole action counts as failed.
  hostFailedInAction_ = runner_.ReportNewProblems() != 0;
  // What went unanswered, and why, is said already.
  if (user_.Unanswered() != unansweredBefore) return Outcome::kError;
  // The caller says what failed; the problem itself is printed above.
  return hostFailedInAction_ ? Outcome::kError : Outcome::kGoOn;
}

}  // namespace keyfold_host
