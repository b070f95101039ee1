#include "standin/shell.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>

#include "command/shortcuts_ids.h"
#include "hostkit/shortcut_table.h"
#include "hostkit/text_quote.h"

namespace standin {

using hostkit::Printable;
using hostkit::Quoted;
namespace {

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// '#' at the start or after a blank starts a comment.
std::string WithoutComment(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
      return text.substr(0, i);
    }
  }
  return text;
}

std::optional<int32_t> ParseId(const std::string& text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string Shell::HelpText() {
  return "Commands (the same in a script and at the prompt; '#' starts a comment):\n"
         "  menu               show the Shortcuts sub-menu\n"
         "  pick ID            choose the sub-menu entry ID (at the prompt, a bare\n"
         "                     number N picks the N-th entry of the menu shown last)\n"
         "  type TEXT          queue TEXT for the next dialog's name field (the rest\n"
         "                     of the line, blanks kept)\n"
         "  ok, cancel         queue a press of the dialog's OK or Cancel button\n"
         "  yes, no            queue the answer to the next question\n"
         "  choose PATH        queue the file the file selector will answer\n"
         "  choose-cancel      queue a cancelled file selector\n"
         "  table              show the host's current shortcut table\n"
         "  bind CHORD COMMAND bind a key chord (e.g. Ctrl+Shift+R) to a command\n"
         "  unbind CHORD       remove a chord's binding\n"
         "  commands           list the commands a chord can be bound to\n"
         "  message ID         send plug-in message ID (" +
         std::to_string(KF_MSG_RELOAD_STARTUP_SET) + " reloads the start-up set)\n"
         "  restart            end, unload, load and start the plug-in again\n"
         "  help               this text\n"
         "  quit               end the session\n"
         "At the prompt, a dialog, question or file selector with no queued answer\n"
         "asks you; in a script it is an error.\n";
}

Shell::Shell(hostkit::Host& host, PluginRunner& runner, ConsoleUser& user, std::ostream& out,
             Mode mode)
    : host_(host), runner_(runner), user_(user), out_(out), mode_(mode) {}

Shell::Outcome Shell::Error(const std::string& text) {
  out_ << "error: " << text << "\n";
  return Outcome::kError;
}

bool Shell::NeedCommand() {
  if (runner_.CommandId() != 0) return true;
  Error("the plug-in has no command registered; there is no sub-menu");
  return false;
}

Shell::Outcome Shell::Run(const std::string& rawLine) {
  std::string line = rawLine;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] == '#') return Outcome::kGoOn;
  if (mode_ == Mode::kScript) out_ << "> " << Printable(line.substr(line.find_first_not_of(" \t"))) << "\n";

  const std::size_t start = line.find_first_not_of(" \t");
  const std::size_t wordEnd = line.find_first_of(" \t", start);
  const std::string word = line.substr(start, wordEnd - start);
  // Verbatim: everything after the one blank that ends the command word.
  const std::string verbatim = wordEnd == std::string::npos ? "" : line.substr(wordEnd + 1);
  const std::string argument = Trim(WithoutComment(verbatim));

  // At the prompt, say what was queued; a script's echo says it already.
  auto confirm = [&](const std::string& what) {
    if (mode_ == Mode::kInteractive) out_ << "queued: " << what << "\n";
    return Outcome::kGoOn;
  };
  if (word == "type") {
    user_.Type(verbatim);
    return confirm("type " + Quoted(verbatim) + " for the next dialog");
  }
  if (word == "choose") {
    if (verbatim.empty()) return Error("choose needs a path");
    std::error_code error;
    const std::filesystem::path chosen = std::filesystem::absolute(verbatim, error);
    user_.Choose(error ? verbatim : chosen.string());
    return confirm((error ? verbatim : chosen.string()) + " for the next file selector");
  }
  const bool hasArgument = !argument.empty();
  auto noArgument = [&](Outcome (Shell::*run)()) {
    return hasArgument ? Error(word + " takes no argument") : (this->*run)();
  };
  auto queued = [&](auto queue) {
    if (hasArgument) return Error(word + " takes no argument");
    queue();
    return confirm(word);
  };
  if (word == "menu") return noArgument(&Shell::Menu);
  if (word == "table") return noArgument(&Shell::Table);
  if (word == "commands") return noArgument(&Shell::Commands);
  if (word == "restart") return noArgument(&Shell::Restart);
  if (word == "ok") return queued([&] { user_.PressOk(); });
  if (word == "cancel") return queued([&] { user_.PressCancel(); });
  if (word == "yes") return queued([&] { user_.Answer(true); });
  if (word == "no") return queued([&] { user_.Answer(false); });
  if (word == "choose-cancel") return queued([&] { user_.ChooseNothing(); });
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
  if (mode_ == Mode::kInteractive && !hasArgument) {
    if (const auto number = ParseId(word)) {
      int counted = 0;
      for (const hostkit::MenuEntry& entry : lastMenu_) {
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
  const Outcome outcome = AsUserAction([&] { menu = host_.Commands().BuildSubMenu(runner_.CommandId()); });
  if (!menu.built) {
    lastMenu_.clear();
    out_ << "the sub-menu could not be built (the plug-in answered FALSE); the host shows none\n";
    return outcome;
  }
  lastMenu_ = menu.entries;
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
    out_ << std::string(4 - std::min<std::size_t>(4, position.size()), ' ') << position << "  "
         << (entry.Checked() ? "\xE2\x9C\x93 " : "  ") << Printable(entry.Text()) << "   ["
         << entry.id << "]\n";
  }
  out_ << "(type the number of an entry to pick it)\n";
  return outcome;
}

Shell::Outcome Shell::Pick(int32_t entryId) {
  if (!NeedCommand()) return Outcome::kError;
  std::string label = "(not in the last menu shown)";
  for (const hostkit::MenuEntry& entry : lastMenu_) {
    if (entry.id == entryId && !entry.IsSeparator()) label = Quoted(entry.Text());
  }
  KfBool answer = 0;
  const Outcome outcome =
      AsUserAction([&] { answer = host_.Commands().RunSubCommand(runner_.CommandId(), entryId); });
  out_ << "picked " << entryId << " " << label << ": "
       << (answer ? "done" : "failed (the plug-in answered FALSE)") << "\n";
  return outcome;
}

Shell::Outcome Shell::Message(const std::string& argument) {
  const auto id = ParseId(argument);
  if (!id) return Error("message needs a message id, e.g. message " +
                          std::to_string(KF_MSG_RELOAD_STARTUP_SET));
  if (!runner_.Running()) return Error("the plug-in is not loaded");
  int32_t answer = 0;
  const Outcome outcome = AsUserAction([&] { answer = runner_.SendMessage(*id); });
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
      const std::size_t width = std::max<std::size_t>(binding.chord.size() + 2, 18);
      out_ << "  " << binding.chord << std::string(width - binding.chord.size(), ' ')
           << Printable(binding.command) << "\n";
    }
  }
  out_ << "(" << bindings.size() << (bindings.size() == 1 ? " binding" : " bindings") << ")\n";
  return Outcome::kGoOn;
}

Shell::Outcome Shell::Bind(const std::string& arguments) {
  const std::size_t blank = arguments.find_first_of(" \t");
  if (blank == std::string::npos) return Error("bind needs a chord and a command, e.g. bind Ctrl+R Render View");
  const std::string chordText = arguments.substr(0, blank);
  const std::string command = Trim(arguments.substr(blank + 1));
  const auto chord = hostkit::NormalizeChord(chordText);
  if (!chord) return Error(Quoted(chordText) + " is not a key chord (e.g. Ctrl+Shift+S, F5, Delete)");
  const auto& known = hostkit::ShortcutTable::KnownCommands();
  if (std::find(known.begin(), known.end(), command) == known.end()) {
    return Error("the host has no command " + Quoted(command) + "; type commands to list them");
  }
  const auto before = host_.Shortcuts().CommandFor(*chord);
  host_.Shortcuts().Bind(*chord, command);
  out_ << "bound " << *chord << " to " << command;
  if (before) out_ << " (it ran " << *before << ")";
  out_ << "\n";
  return Outcome::kGoOn;
}

Shell::Outcome Shell::Unbind(const std::string& argument) {
  const auto chord = hostkit::NormalizeChord(argument);
  if (!chord) return Error(Quoted(argument) + " is not a key chord (e.g. Ctrl+Shift+S, F5, Delete)");
  const auto before = host_.Shortcuts().CommandFor(*chord);
  if (!before) return Error(*chord + " is bound to nothing");
  host_.Shortcuts().Unbind(*chord);
  out_ << "unbound " << *chord << " (it ran " << *before << ")\n";
  return Outcome::kGoOn;
}

Shell::Outcome Shell::Commands() {
  for (const std::string& command : hostkit::ShortcutTable::KnownCommands()) out_ << command << "\n";
  return Outcome::kGoOn;
}

Shell::Outcome Shell::Restart() {
  if (!runner_.Stop()) restartLeaked_ = true;
  lastMenu_.clear();
  // Starting again reloads the start-up set (message 1001), as at launch.
  const hostkit::ShortcutTable before = host_.Shortcuts();
  const bool started = runner_.Start();
  ReportTableChange(before);
  if (!started) {
    restartNotStarted_ = true;
    return Outcome::kError;
  }
  return Outcome::kGoOn;
}

void Shell::ReportTableChange(const hostkit::ShortcutTable& before) {
  if (host_.Shortcuts() == before) return;
  const std::size_t count = host_.Shortcuts().Bindings().size();
  out_ << "the host's shortcut table changed (" << count << (count == 1 ? " binding" : " bindings")
       << ")\n";
}

Shell::Outcome Shell::AsUserAction(const std::function<void()>& action) {
  const hostkit::ShortcutTable before = host_.Shortcuts();
  const int unansweredBefore = user_.Unanswered();
  user_.BeginAction();
  action();
  ReportTableChange(before);
  if (user_.Unanswered() != unansweredBefore) {
    return Error("queue the user's answers (type, ok, cancel, yes, no, choose) before the pick");
  }
  return Outcome::kGoOn;
}

}  // namespace standin
