#include "keyfold-host/command_table.h"

#include <algorithm>

#include "hostkit/text_quote.h"
#include "keyfold-host/argument_words.h"

namespace keyfold_host {
namespace {

// Help's first column; a longer call pushes its help line along.
constexpr std::size_t kCallColumn = 19;

std::string Call(const CommandSyntax& command) {
  std::string call(command.name);
  for (const Argument& argument : command.arguments) call += " " + std::string(argument.shown);
  return call;
}

std::string_view Heading(CommandGroup group) {
  switch (group) {
    case CommandGroup::kSession:
      return "Commands (the same in a script and at the prompt; '#' after a blank starts a comment;\n"
             "a name with blanks may go in double quotes, with \\\" and \\\\ inside them):\n";
    case CommandGroup::kAnswer:
      return "Answers to the plug-in (given when it asks, on the lines after the command that\n"
             "makes it ask, at the prompt and in a script alike; a script may also queue them\n"
             "before that command):\n";
    case CommandGroup::kCheck:
      return "Checks, for scripts (one that does not hold stops the script with status 1):\n";
  }
  return "";
}

}  // namespace

std::string_view CommandWord(const CommandSyntax& command) {
  return command.name.substr(0, command.name.find(' '));
}

std::string_view CommandForm(const CommandSyntax& command) {
  const std::size_t blank = command.name.find(' ');
  return blank == std::string_view::npos ? std::string_view() : command.name.substr(blank + 1);
}

std::vector<std::string> CommandWords(const std::vector<CommandSyntax>& commands) {
  std::vector<std::string> words;
  for (const CommandSyntax& command : commands) words.emplace_back(CommandWord(command));
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

std::optional<std::vector<std::string>> FitArguments(const CommandSyntax& command,
                                                     const std::vector<std::string>& words) {
  std::vector<std::string> values;
  std::size_t next = 0;
  for (const Argument& argument : command.arguments) {
    const bool present = next < words.size();
    switch (argument.count) {
      case ArgumentCount::kOne:
        if (!present) return std::nullopt;
        values.push_back(words[next++]);
        break;
      case ArgumentCount::kOptional:
        if (present) values.push_back(words[next++]);
        break;
      case ArgumentCount::kRest:
      case ArgumentCount::kOptionalRest:
        if (!present && argument.count == ArgumentCount::kRest) return std::nullopt;
        if (present) values.push_back(Joined(words, next));
        next = words.size();
        break;
      case ArgumentCount::kAny:
        values.insert(values.end(), words.begin() + std::ptrdiff_t(next), words.end());
        next = words.size();
        break;
    }
    if (argument.kind == ArgumentKind::kNumber && present && !ParseId(values.back())) return std::nullopt;
  }
  if (next != words.size()) return std::nullopt;
  return values;
}

CommandCall ParseCommandCall(const std::vector<CommandSyntax>& commands, const std::string& word,
                             const std::string& afterWord) {
  CommandCall call;
  std::vector<std::size_t> forms;
  for (std::size_t row = 0; row < commands.size(); ++row) {
    if (CommandWord(commands[row]) == word) forms.push_back(row);
  }
  if (forms.empty()) return call;
  auto fail = [&](CommandCall::Kind kind, std::string error) {
    call.kind = kind;
    call.error = std::move(error);
    return call;
  };
  const CommandSyntax& first = commands[forms.front()];
  if (!first.arguments.empty() && first.arguments.front().kind == ArgumentKind::kVerbatim) {
    if (afterWord.empty() && !first.needs.empty()) {
      return fail(CommandCall::Kind::kMisfit, word + " needs " + std::string(first.needs));
    }
    call.kind = CommandCall::Kind::kCall;
    call.row = forms.front();
    call.values = {afterWord};
    return call;
  }
  auto words = SplitWords(afterWord);
  if (!words) return fail(CommandCall::Kind::kMisfit, "a quote is not closed in " + hostkit::Quoted(word + " " + afterWord));
  std::size_t row = forms.front();
  if (!CommandForm(first).empty()) {
    std::string named;
    for (const std::size_t form : forms) named += (named.empty() ? "" : ", ") + std::string(CommandForm(commands[form]));
    const auto form = std::find_if(forms.begin(), forms.end(), [&](std::size_t candidate) {
      return !words->empty() && CommandForm(commands[candidate]) == words->front();
    });
    if (form == forms.end()) {
      return fail(CommandCall::Kind::kUnknownForm, word + " needs one of " + named + "; type help for what each checks");
    }
    row = *form;
    words->erase(words->begin());
  }
  const CommandSyntax& syntax = commands[row];
  auto values = FitArguments(syntax, *words);
  if (!values) {
    if (syntax.arguments.empty()) return fail(CommandCall::Kind::kMisfit, std::string(syntax.name) + " takes no argument");
    return fail(CommandCall::Kind::kMisfit, std::string(syntax.name) + " needs " + std::string(syntax.needs) +
                                                ", e.g. " + std::string(syntax.example));
  }
  call.kind = CommandCall::Kind::kCall;
  call.row = row;
  call.values = std::move(*values);
  return call;
}

std::string FormatHelp(const std::vector<CommandSyntax>& commands) {
  std::string text;
  for (const CommandGroup group : {CommandGroup::kSession, CommandGroup::kAnswer, CommandGroup::kCheck}) {
    text += Heading(group);
    for (const CommandSyntax& command : commands) {
      if (command.group != group) continue;
      const std::string call = Call(command);
      std::string_view help = command.help;
      // A call too long for its column puts its help on the next line.
      text += "  " + call +
              (call.size() < kCallColumn ? std::string(kCallColumn - call.size(), ' ')
                                         : "\n" + std::string(2 + kCallColumn, ' '));
      for (std::size_t lineEnd; (lineEnd = help.find('\n')) != std::string_view::npos;) {
        text += std::string(help.substr(0, lineEnd)) + "\n" + std::string(2 + kCallColumn, ' ');
        help.remove_prefix(lineEnd + 1);
      }
      text += std::string(help) + "\n";
    }
  }
  return text +
         "A dialog, question or file selector asks when it opens: at the prompt you answer\n"
         "there; in a script the next line answers it unless an answer was queued before,\n"
         "and a line that is no answer to it stops the script.\n";
}

}  // namespace keyfold_host
