/*
 * Turns one typed or scripted line into one action on the host, the plug-in or the saved sets, and
 * prints the result. Run splits the line and hands the rest to a handler; each handler returns an
 * Outcome that says go on, error or quit. Whatever makes the plug-in act on a user's behalf goes
 * through AsUserAction, which reports side effects and turns an unanswered question into an error.
 * The mode decides whether answers are queued or refused, and how menus and tables are laid out.
 * The menu shown last is kept between lines, so that a later number or pick can refer to it.
 */
#include "standin/shell.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>

#include "command/shortcuts_ids.h"
#include "hostkit/path_rules.h"
#include "hostkit/shortcut_table.h"
#include "hostkit/text_quote.h"
#include "standin/completion.h"
#include "standin/set_view.h"

namespace standin {

using hostkit::Printable;
using hostkit::Quoted;
namespace {

// The early return covers text of blanks only; past it the second search must find something, so
// the length cannot wrap. For "  a b " the first hit is 2 and the last is 4, giving 3 characters.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// '#' at the start or after a blank starts a comment.
std::string WithoutComment(const std::string& text) {
  // A '#' inside a word stays, so "Rig#2" is kept whole while "alpha # old" becomes "alpha ". The
  // blank before the '#' is left in place; Run trims it afterwards.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
      return text.substr(0, i);
    }
  }
  return text;
}

// Accepts a whole decimal int32_t and nothing around it. "12" gives 12 and "-5" gives -5, while
// "12x" fails because parsing stops before the end, "+5" because from_chars takes no plus sign,
// and a number too large for the type through the error code.
std::optional<int32_t> ParseId(const std::string& text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Blank-separated words; a word in double quotes may hold blanks, and \"
// and \\ inside it stand for " and \. Nothing when a quote is not closed.
std::optional<std::vector<std::string>> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  // Each turn starts at the next non-blank character and takes one word; running out of text is
  // the normal way out. The text alpha "Rig v1.2" gives two words, alpha and Rig v1.2.
  while (true) {
    i = text.find_first_not_of(" \t", i);
    if (i == std::string::npos) return words;
    std::string word;
    // Only a quote that begins a word is special; one further in is an ordinary character. An
    // empty pair of quotes gives an empty word, which still counts as a word.
    if (text[i] == '"') {
      for (++i;; ++i) {
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '"') break;
        // Steps over the backslash so that the next line appends the escaped character and the
        // closing-quote test never sees it. A backslash before anything else is kept as typed, so
        // C:\sets comes through unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
        word += text[i];
      }
      // Steps past the closing quote, or the next turn would take it as the start of a new quoted
      // word.
      ++i;
    } else {
      const std::size_t end = text.find_first_of(" \t", i);
      word = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
      i = end == std::string::npos ? text.size() : end;
    }
    words.push_back(std::move(word));
  }
}

std::string CountText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " binding" : " bindings");
}

}  // namespace

// Completion offers these words, but Run does not consult the list: it compares words itself. A
// new command therefore needs an entry here, a branch in Run and a line in HelpText. Run also
// accepts "exit", which is not offered.
const std::vector<std::string>& Shell::CommandWords() {
  static const std::vector<std::string> kWords = {
      "bind",  "cancel", "check",   "choose", "choose-cancel", "commands", "diff", "help", "menu",
      "message", "no",   "ok",      "pick",   "quit",          "restart",  "show", "table", "type",
      "unbind", "yes"};
  return kWords;
}

std::string Shell::Walkthrough() {
  return "Welcome to keyfold-host: the Keyfold plug-in is loaded and its Shortcuts menu is yours to try.\n"
         "  menu shows the Shortcuts sub-menu; pick ID, or just an entry's number, chooses an entry.\n"
         "  When a dialog asks for a name, type it and say ok (or cancel); questions take yes or no.\n"
         "  show lists the shortcuts in use, show NAME a saved set; diff and check compare and test sets.\n"
         "  help lists every command; quit ends the session and keeps the host's table for next time.\n";
}

// The message number is spliced in from its constant, so the text follows if that constant
// changes.
std::string Shell::HelpText() {
  return "Commands (the same in a script and at the prompt; '#' starts a comment):\n"
         "  menu               show the Shortcuts sub-menu\n"
         "  pick ID            choose the sub-menu entry ID (at the prompt, a bare\n"
         "                     number N picks the N-th entry of the menu shown last)\n"
         "  table              show the host's current shortcut table\n"
         "  show [SET|FILE]    the bindings of the current table, a set of the sets\n"
         "                     folder or a set file, grouped by kind of command\n"
         "  diff A B           what changes from set A to set B; current is the host's\n"
         "                     table; quote a name with blanks: diff \"Rig v1.2\" current\n"
         "  check SET|FILE     whether the host accepts a set file, or its first fault\n"
         "  bind CHORD COMMAND bind a key chord (e.g. Ctrl+Shift+R) to a command\n"
         "  unbind CHORD       remove a chord's binding\n"
         "  commands           list the commands a chord can be bound to\n"
         "  message ID         send plug-in message ID (" +
         std::to_string(KF_MSG_RELOAD_STARTUP_SET) + " reloads the start-up set)\n"
         "  restart            quit and launch again: end and unload the plug-in, save\n"
         "                     the host's table if it changed, load and start again\n"
         "  help               this text\n"
         "  quit               end the session; the host saves its table if it changed\n"
         "Answers to the plug-in (at the prompt, given when it asks; in a script,\n"
         "queued before the pick that needs them):\n"
         "  type TEXT          the dialog's name field (the rest of the line, blanks kept)\n"
         "  ok, cancel         a press of the dialog's OK or Cancel button\n"
         "  yes, no            the answer to a question\n"
         "  choose PATH        the file the file selector answers\n"
         "  choose-cancel      a cancelled file selector\n"
         "At the prompt, a dialog, question or file selector asks you when it opens;\n"
         "in a script, one with no queued answer is an error.\n";
}

Shell::Shell(hostkit::Host& host, PluginRunner& runner, ConsoleUser& user, std::ostream& out,
             Mode mode, HostTableFile& tableFile, FileActivity& files)
    : host_(host), runner_(runner), user_(user), out_(out), mode_(mode), tableFile_(tableFile),
      files_(files) {}

// The sets folder is listed anew on each call, so a set saved during the session is offered the
// next time completion is asked for.
Completion Shell::Complete(const std::string& beforeCursor) const {
  return CompleteCommandLine(beforeCursor, CommandWords(), ListSetNames(host_.UserFolder() / "shortcuts"));
}

// Common end of the answer commands. `queue` runs in script mode only; at the prompt it is dropped
// and the error names the way to get the matching question opened. `what` arrives already quoted
// for display.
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
  // What is left here is type, ok and cancel, the answers that belong to the name dialog.
  return Error("no dialog is open, so " + what + " was dropped; pick " + std::to_string(SUBID_SAVE_AS) +
               " opens the save-as dialog, which asks for the name");
}

// Returns kError so that a handler can print and leave in one statement. NeedCommand and Bindings,
// which return other types, use it for the printing alone.
Shell::Outcome Shell::Error(const std::string& text) {
  out_ << "error: " << text << "\n";
  return Outcome::kError;
}

// Command id 0 stands for no registered command. Menu and Pick ask this first, so the host is not
// called with an id that names nothing.
bool Shell::NeedCommand() {
  if (runner_.CommandId() != 0) return true;
  Error("the plug-in has no command registered; there is no sub-menu");
  return false;
}

Shell::Outcome Shell::Run(const std::string& rawLine) {
  std::string line = rawLine;
  // A line from a file with Windows line ends may still carry its '\r'. It has to go before the
  // split, because type passes the rest of the line on verbatim and the name would end in it.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string trimmed = Trim(line);
  // Blank and comment lines leave before the echo, so they do not show in a script's output. Past
  // this point the line has a non-blank character, which the searches below rely on.
  if (trimmed.empty() || trimmed[0] == '#') return Outcome::kGoOn;
  if (mode_ == Mode::kScript) out_ << "> " << Printable(line.substr(line.find_first_not_of(" \t"))) << "\n";

  const std::size_t start = line.find_first_not_of(" \t");
  const std::size_t wordEnd = line.find_first_of(" \t", start);
  // Without a blank after the word, wordEnd is npos and the length is huge; substr cuts it to the
  // end of the line.
  const std::string word = line.substr(start, wordEnd - start);
  // Verbatim: everything after the one blank that ends the command word.
  const std::string verbatim = wordEnd == std::string::npos ? "" : line.substr(wordEnd + 1);
  // Two forms of the rest are kept: "pick 5 # save" has the argument "5", while "type  Rig #1" has
  // the verbatim text " Rig #1", with its second blank and its '#'.
  const std::string argument = Trim(WithoutComment(verbatim));

  // type and choose are handled ahead of the others because they take the verbatim text: a name or
  // path may hold '#' or outer blanks that `argument` has lost.
  if (word == "type") {
    return Answer(word, Quoted("type " + verbatim), [&] { user_.Type(verbatim); });
  }
  if (word == "choose") {
    if (verbatim.empty()) return Error("choose needs a path");
    std::error_code error;
    // The path is made absolute when the line is read, against the working directory of that
    // moment. If that fails, the path is queued as typed.
    const std::filesystem::path chosen = std::filesystem::absolute(verbatim, error);
    return Answer(word, Quoted("choose " + verbatim), [&] { user_.Choose(error ? verbatim : chosen.string()); });
  }
  const bool hasArgument = !argument.empty();
  // The argument test comes before the handler, so a line such as "restart now" is an error and
  // restarts nothing.
  auto noArgument = [&](Outcome (Shell::*run)()) {
    return hasArgument ? Error(word + " takes no argument") : (this->*run)();
  };
  // The same refusal for answers without text. It also applies at the prompt, where a stray
  // argument is reported ahead of the "no dialog is open" kind of error.
  auto answer = [&](const std::function<void()>& queue) {
    if (hasArgument) return Error(word + " takes no argument");
    return Answer(word, Quoted(word), queue);
  };
  if (word == "menu") return noArgument(&Shell::Menu);
  if (word == "table") return noArgument(&Shell::Table);
  if (word == "commands") return noArgument(&Shell::Commands);
  if (word == "restart") return noArgument(&Shell::Restart);
  if (word == "ok") return answer([&] { user_.PressOk(); });
  if (word == "cancel") return answer([&] { user_.PressCancel(); });
  if (word == "yes") return answer([&] { user_.Answer(true); });
  if (word == "no") return answer([&] { user_.Answer(false); });
  if (word == "choose-cancel") return answer([&] { user_.ChooseNothing(); });
  if (word == "show") return Show(argument);
  if (word == "diff") return Diff(argument);
  if (word == "check") return Check(argument);
  if (word == "pick") {
    const auto id = ParseId(argument);
    return id ? Pick(*id) : Error("pick needs an entry id, e.g. pick " + std::to_string(SUBID_SAVE_AS));
  }
  if (word == "message") return Message(argument);
  if (word == "bind") return Bind(argument);
  if (word == "unbind") return Unbind(argument);
  if (word == "help") {
    out_ << HelpText();
    return Outcome::kGoOn;
  }
  if (word == "quit" || word == "exit") return Outcome::kQuit;
  // A bare number is a position in the menu shown last, not an id, and works only at the prompt;
  // in a script it ends as an unknown command.
  if (mode_ == Mode::kInteractive && !hasArgument) {
    if (const auto number = ParseId(word)) {
      int counted = 0;
      for (const hostkit::MenuEntry& entry : lastMenu_) {
        // Separators are not counted, just as Menu does not number them: with entry A, a separator
        // and entry B, typing 2 picks B. The two counts must stay alike, or a number would pick
        // another entry than the one beside it. Zero and negative numbers match nothing.
        if (!entry.IsSeparator() && ++counted == *number) return Pick(entry.id);
      }
      return Error("no menu entry numbered " + word + "; type menu to see them");
    }
  }
  return Error("unknown command " + Quoted(word) + "; type help for the commands");
}

Shell::Outcome Shell::Menu() {
  if (!NeedCommand()) return Outcome::kError;
  hostkit::SubMenu menu;
  // Building the menu counts as a user action, since the plug-in takes part in it. The outcome is
  // returned on every path below, so a question left unanswered meanwhile is an error even when
  // the menu prints.
  const Outcome outcome = AsUserAction([&] { menu = host_.Commands().BuildSubMenu(runner_.CommandId()); });
  if (!menu.built) {
    // Forgets the older menu, so that a number typed next cannot pick from one that is no longer
    // on offer.
    lastMenu_.clear();
    out_ << "the sub-menu could not be built (the plug-in answered FALSE); the host shows none\n";
    return outcome;
  }
  lastMenu_ = menu.entries;
  // Scripts get one tab-separated line per entry: mark, id, text. Separators are written too, and
  // there are no position numbers.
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
    // Right-aligns the position in four columns: 7 gets three blanks, 12 gets two. The min keeps
    // the unsigned subtraction from wrapping when a position is longer than that.
    out_ << std::string(4 - std::min<std::size_t>(4, position.size()), ' ') << position << "  "
         << (entry.Checked() ? "\xE2\x9C\x93 " : "  ") << Printable(entry.Text()) << "   ["
         << entry.id << "]\n";
  }
  out_ << "(type the number of an entry to pick it)\n";
  return outcome;
}

// The last menu only supplies the label; an id that is not in it is still sent to the host. The
// menu itself is not refreshed, so its marks and labels stay as shown until menu runs again.
Shell::Outcome Shell::Pick(int32_t entryId) {
  if (!NeedCommand()) return Outcome::kError;
  std::string label = "(not in the last menu shown)";
  for (const hostkit::MenuEntry& entry : lastMenu_) {
    if (entry.id == entryId && !entry.IsSeparator()) label = Quoted(entry.Text());
  }
  KfBool answer = 0;
  const Outcome outcome =
      AsUserAction([&] { answer = host_.Commands().RunSubCommand(runner_.CommandId(), entryId); });
  // Printed after AsUserAction has written its own reports, so file and table changes come above
  // this line. An answer of FALSE is shown but leaves the outcome alone.
  out_ << "picked " << entryId << " " << label << ": "
       << (answer ? "done" : "failed (the plug-in answered FALSE)") << "\n";
  return outcome;
}

Shell::Outcome Shell::Message(const std::string& argument) {
  const auto id = ParseId(argument);
  if (!id) return Error("message needs a message id, e.g. message " +
                          std::to_string(KF_MSG_RELOAD_STARTUP_SET));
  // Needs only a loaded plug-in, not a registered command, so NeedCommand is not asked here.
  if (!runner_.Running()) return Error("the plug-in is not loaded");
  int32_t answer = 0;
  const Outcome outcome = AsUserAction([&] { answer = runner_.SendMessage(*id); });
  // Only 1 counts as handled; any other answer is printed as a number. Neither case changes the
  // outcome.
  out_ << "message " << *id << ": "
       << (answer == 1 ? "handled" : "not handled, or failed (the plug-in answered " + std::to_string(answer) + ")")
       << "\n";
  return outcome;
}

Shell::Outcome Shell::Table() {
  const auto& bindings = host_.Shortcuts().Bindings();
  for (const hostkit::Shortcut& binding : bindings) {
    if (mode_ == Mode::kScript) {
      out_ << binding.chord << '\t' << Printable(binding.command) << "\n";
    } else {
      // Commands line up at column 18 after the indent, and a longer chord still gets two blanks:
      // F5 is followed by 16, a chord of 17 characters by 2.
      const std::size_t width = std::max<std::size_t>(binding.chord.size() + 2, 18);
      out_ << "  " << binding.chord << std::string(width - binding.chord.size(), ' ')
           << Printable(binding.command) << "\n";
    }
  }
  out_ << "(" << bindings.size() << (bindings.size() == 1 ? " binding" : " bindings") << ")\n";
  return Outcome::kGoOn;
}

Shell::Outcome Shell::Bind(const std::string& arguments) {
  // The first blank ends the chord and the rest is the command, so "Ctrl+R Render View" needs no
  // quotes. The argument comes in trimmed, so a blank found here has text after it.
  const std::size_t blank = arguments.find_first_of(" \t");
  if (blank == std::string::npos) return Error("bind needs a chord and a command, e.g. bind Ctrl+R Render View");
  const std::string chordText = arguments.substr(0, blank);
  const std::string command = Trim(arguments.substr(blank + 1));
  const auto chord = hostkit::NormalizeChord(chordText);
  if (!chord) return Error(Quoted(chordText) + " is not a key chord (e.g. Ctrl+Shift+S, F5, Delete)");
  const auto& known = hostkit::ShortcutTable::KnownCommands();
  // The name must match a known command exactly, case included. This and the chord test come
  // before the table is touched, so a refused bind changes nothing.
  if (std::find(known.begin(), known.end(), command) == known.end()) {
    return Error("the host has no command " + Quoted(command) + "; type commands to list them");
  }
  const auto before = host_.Shortcuts().CommandFor(*chord);
  // An unbound chord holds no value and so never equals a command; it goes on to be bound.
  if (before == command) {
    out_ << "bind: " << *chord << " already runs " << Quoted(command) << "; nothing changed\n";
    return Outcome::kGoOn;
  }
  host_.Shortcuts().Bind(*chord, command);
  out_ << "bind: " << *chord << " was " << (before ? Quoted(*before) : std::string("unbound")) << ", now "
       << Quoted(command) << "\n";
  return Outcome::kGoOn;
}

Shell::Outcome Shell::Unbind(const std::string& argument) {
  const auto chord = hostkit::NormalizeChord(argument);
  if (!chord) return Error(Quoted(argument) + " is not a key chord (e.g. Ctrl+Shift+S, F5, Delete)");
  // Read before the removal, as the old command is needed for the message and can't be asked for
  // afterwards.
  const auto before = host_.Shortcuts().CommandFor(*chord);
  if (!before) return Error(*chord + " is bound to nothing");
  host_.Shortcuts().Unbind(*chord);
  out_ << "unbind: " << *chord << " was " << Quoted(*before) << ", now unbound\n";
  return Outcome::kGoOn;
}

// Gives a copy of the bindings, or nothing once the error has been printed; callers then return
// kError without adding a message. A set without a file means the host's current table.
std::optional<std::vector<hostkit::Shortcut>> Shell::Bindings(const NamedSet& set, const std::string& command) {
  if (!set.file) return host_.Shortcuts().Bindings();
  SetFileRead read = ReadSetFile(*set.file);
  if (read.bindings) return std::move(read.bindings);
  std::error_code error;
  // A mistyped set name gets the list of sets instead of a read fault. The error_code form of
  // exists does not throw; if the lookup itself fails, the name is treated as missing.
  if (set.bareName && !std::filesystem::exists(*set.file, error)) {
    std::string names;
    for (const std::string& name : ListSetNames(host_.UserFolder() / "shortcuts")) {
      names += (names.empty() ? "" : ", ") + Printable(name);
    }
    Error("no set " + Quoted(hostkit::paths::FromFileSystem(set.file->filename())) + " in shortcuts/ and no such file here; the sets are " +
          (names.empty() ? "none" : names));
    return std::nullopt;
  }
  Error(command + ": " + ShownPath(*set.file, host_.UserFolder()) + " cannot be read as a set: " + read.fault.Text());
  return std::nullopt;
}

Shell::Outcome Shell::Show(const std::string& argument) {
  // The whole argument is one name, so a set with blanks needs no quotes here, unlike in diff. No
  // argument means the current table.
  const NamedSet set = ResolveSetName(argument.empty() ? kCurrentTable : argument, host_.UserFolder());
  const auto bindings = Bindings(set, "show");
  if (!bindings) return Outcome::kError;
  if (!set.file) {
    // The heading has three forms: the current table, a set whose label differs from its path,
    // with the path in brackets, and a file whose label is the path already.
    out_ << "the host's current table: ";
  } else if (set.label != ShownPath(*set.file, host_.UserFolder())) {
    out_ << "set " << set.label << " (" << ShownPath(*set.file, host_.UserFolder()) << "): ";
  } else {
    out_ << "file " << set.label << ": ";
  }
  out_ << CountText(bindings->size()) << "\n";
  WriteGrouped(out_, *bindings);
  return Outcome::kGoOn;
}

Shell::Outcome Shell::Diff(const std::string& arguments) {
  const auto words = SplitWords(arguments);
  if (!words || words->size() != 2) {
    return Error("diff needs two sets, e.g. diff alpha current (a name with blanks in quotes: diff \"Rig v1.2\" current)");
  }
  const NamedSet from = ResolveSetName((*words)[0], host_.UserFolder());
  const NamedSet to = ResolveSetName((*words)[1], host_.UserFolder());
  // Both sides are read before anything is compared or written, so a bad second name leaves no
  // half-printed difference. If the first fails, the second is not tried and one error is shown.
  const auto before = Bindings(from, "diff");
  if (!before) return Outcome::kError;
  const auto after = Bindings(to, "diff");
  if (!after) return Outcome::kError;
  WriteDifference(out_, from.label, to.label, after->size(), Compare(*before, *after));
  return Outcome::kGoOn;
}

Shell::Outcome Shell::Check(const std::string& argument) {
  // The current table has no file, so it is turned away before set.file is dereferenced below.
  if (argument.empty() || argument == kCurrentTable) return Error("check needs a set or a file, e.g. check alpha");
  const NamedSet set = ResolveSetName(argument, host_.UserFolder());
  const SetFileRead read = ReadSetFile(*set.file);
  const std::string shown = ShownPath(*set.file, host_.UserFolder());
  if (read.bindings) {
    out_ << "check: " << shown << " is a set file the host loads (" << CountText(read.bindings->size()) << ")\n";
    return Outcome::kGoOn;
  }
  std::error_code error;
  if (set.bareName && !std::filesystem::exists(*set.file, error)) {
    // Called for its error message alone; the result is not used.
    Bindings(set, "check");  // says which sets there are
    return Outcome::kError;
  }
  out_ << "check: " << shown << " is refused: " << read.fault.Text() << "\n";
  // A refused file is a valid answer to the question, so the outcome is kGoOn and only the text
  // tells it from an accepted one. A set name that does not exist is an error.
  return Outcome::kGoOn;
}

Shell::Outcome Shell::Commands() {
  // The same list that Bind checks against, so a line printed here can be pasted after a chord.
  for (const std::string& command : hostkit::ShortcutTable::KnownCommands()) out_ << command << "\n";
  return Outcome::kGoOn;
}

Shell::Outcome Shell::Restart() {
  // A failed stop is remembered in the flag, which is not reset here, and the restart carries on.
  if (!runner_.Stop()) restartLeaked_ = true;
  lastMenu_.clear();
  // Taken after the stop, so the report below covers what reading the table back and starting the
  // plug-in changed, not what stopping it did.
  const hostkit::ShortcutTable before = host_.Shortcuts();
  // A quit and a launch: the host keeps its table and reads it back, and
  // the plug-in loads the start-up set (message 1001).
  tableFile_.Write();
  // Must follow the write: read first, the table would lose the bindings made since it was last
  // saved.
  tableFile_.Read();
  const bool started = runner_.Start();
  files_.Report();
  // Reported before the start result is looked at, so changes are shown even when the plug-in does
  // not start.
  ReportTableChange(before);
  if (!started) {
    restartNotStarted_ = true;
    return Outcome::kError;
  }
  return Outcome::kGoOn;
}

void Shell::ReportTableChange(const hostkit::ShortcutTable& before) {
  // Compares end states, so a binding changed and put back prints nothing. The count is the size
  // of the new table, not the number of changes.
  if (host_.Shortcuts() == before) return;
  const std::size_t count = host_.Shortcuts().Bindings().size();
  out_ << "the host's shortcut table changed (" << count << (count == 1 ? " binding" : " bindings")
       << ")\n";
}

// Wraps a call during which the plug-in may ask questions or change files and the table. Reports
// come in a fixed order: files, table, then the missing answer. The error undoes nothing; the
// action has already run by then.
Shell::Outcome Shell::AsUserAction(const std::function<void()>& action) {
  const hostkit::ShortcutTable before = host_.Shortcuts();
  // The count is compared with its earlier value, so only questions left open by this action make
  // it fail, not those of earlier ones.
  const int unansweredBefore = user_.Unanswered();
  user_.BeginAction();
  action();
  files_.Report();
  ReportTableChange(before);
  if (user_.Unanswered() != unansweredBefore) {
    return Error("queue the user's answers (type, ok, cancel, yes, no, choose) before the pick");
  }
  return Outcome::kGoOn;
}

}  // namespace standin
