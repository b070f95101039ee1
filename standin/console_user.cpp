#include "standin/console_user.h"

#include <cstddef>
#include <filesystem>
#include <system_error>
#include <utility>

#include "hostkit/path_rules.h"
#include "hostkit/text_quote.h"
#include "standin/completion.h"
#include "standin/home_folder.h"

namespace standin {
using hostkit::paths::FromFileSystem;
using hostkit::paths::ToFileSystem;

using hostkit::Printable;
using hostkit::Quoted;
namespace {

using hostkit::DialogAction;
using hostkit::DialogElement;
using hostkit::DialogLayout;

std::string ButtonName(const DialogLayout& layout, int32_t id) {
  for (const DialogElement& element : layout.elements) {
    if (element.kind == DialogElement::Kind::kButton && element.id == id) return element.label;
  }
  return "button " + std::to_string(id);
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Paths completed as typed: a leading `~` stays `~` in what Tab inserts.
Completion CompletePathFromHome(const std::string& before) {
  const std::string expanded = ExpandHome(before);
  Completion completion = CompletePath(expanded);
  if (expanded == before) return completion;
  // The part after `~` is unchanged by the expansion, so taking its length off the end leaves the
  // home folder. `~/do` expanded to `/home/u/do` gives 10 - (4 - 1) = 7 characters, `/home/u`.
  const std::string home = expanded.substr(0, expanded.size() - (before.size() - 1));
  for (std::string& candidate : completion.candidates) {
    if (candidate.compare(0, home.size(), home) == 0) candidate = "~" + candidate.substr(home.size());
  }
  return completion;
}

// Changes ASCII letters only, whatever the locale, so the bytes of other UTF-8 letters stay
// intact.
std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

ConsoleUser::ConsoleUser(std::ostream& transcript, LineReader* person)
    : out_(transcript), person_(person) {}

std::optional<std::string> ConsoleUser::AskPerson(const std::string& prompt, const Completer& completer) {
  if (!person_) return std::nullopt;
  return person_->ReadLine(prompt, completer, LineKind::kAnswer);
}

void ConsoleUser::NoAnswer(const std::string& what) {
  ++unanswered_;
  out_ << "error: " << what << " found no queued answer\n";
}

void ConsoleUser::TellMessage(const std::string& text) { out_ << "message: " << Printable(text) << "\n"; }

void ConsoleUser::TellAnswer(const std::string& question, bool yes) {
  out_ << "question: " << Printable(question) << " -> " << (yes ? "yes" : "no") << "\n";
}

void ConsoleUser::TellFile(const std::string& title, const std::optional<std::string>& chosen) {
  out_ << "file selector: " << Printable(title) << " -> " << (chosen ? Printable(*chosen) : "cancelled")
       << "\n";
}

void ConsoleUser::TellDialogOpened(const DialogLayout& layout) {
  out_ << "dialog: " << Printable(layout.title) << "\n";
}

void ConsoleUser::TellOkRefused() { out_ << "dialog: OK refused; the dialog stays open\n"; }

void ConsoleUser::TellDialogAction(const DialogLayout& layout, const DialogAction& action) {
  switch (action.kind) {
    case DialogAction::Kind::kType:
      out_ << "dialog: type " << Quoted(action.text) << "\n";
      break;
    case DialogAction::Kind::kPress:
      out_ << "dialog: press " << Printable(ButtonName(layout, action.id)) << "\n";
      break;
    case DialogAction::Kind::kCloseWindow:
      out_ << "dialog: window closed\n";
      break;
  }
}

void ConsoleUser::ShowMessage(const std::string& text) {
  BeforeShowing();
  QueuedUser::ShowMessage(text);
  TellMessage(text);
}

bool ConsoleUser::AskYesNo(const std::string& question) {
  BeforeShowing();
  // The answer has to be known before the transcript line is written, as question and answer share
  // one line.
  const bool yes = QueuedUser::AskYesNo(question);
  TellAnswer(question, yes);
  return yes;
}

std::optional<bool> ConsoleUser::UnqueuedAnswer(const std::string& question) {
  if (!person_) {
    NoAnswer("the question " + Quoted(question));
    return std::nullopt;
  }
  // Asks until the answer is clear or the input ends. ` Yes ` is trimmed and lowered to `yes` and
  // counts; `maybe` brings the hint and the same question again.
  while (true) {
    const auto line = AskPerson("question: " + Printable(question) + " [yes/no] ");
    if (!line) return std::nullopt;  // the input ended, Ctrl+C or the session ends: as "no"
    const std::string answer = Lowered(Trimmed(*line));
    if (answer == "yes" || answer == "y") return true;
    if (answer == "no" || answer == "n") return false;
    out_ << "Please answer yes or no.\n";
  }
}

std::optional<std::string> ConsoleUser::SelectFile(const std::string& title) {
  BeforeShowing();
  const std::optional<std::string> chosen = QueuedUser::SelectFile(title);
  TellFile(title, chosen);
  return chosen;
}

std::optional<std::string> ConsoleUser::UnqueuedFile(const std::string& title) {
  if (!person_) {
    NoAnswer("the file selector " + Quoted(title));
    return std::nullopt;
  }
  const auto line = AskPerson("file selector: " + Printable(title) + "\n  path (empty to cancel)> ",
                              CompletePathFromHome);
  if (!line || Trimmed(*line).empty()) return std::nullopt;
  // As `choose` takes it: relative to the current folder; and as a shell
  // takes it, `~` for the home folder.
  const std::string typed = ExpandHome(Trimmed(*line));
  std::error_code error;
  const std::filesystem::path chosen = std::filesystem::absolute(ToFileSystem(typed), error);
  return error ? typed : FromFileSystem(chosen);
}

void ConsoleUser::DialogNotShown(const std::string& why) {
  BeforeShowing();
  out_ << "dialog: not shown (" << why << ")\n";
}

void ConsoleUser::ShowDialog(const DialogLayout& layout, const std::vector<std::string>& fields) {
  // Titles and labels come from the plug-in's resource files, the field
  // from what was typed: all escaped as every name is.
  out_ << "+-- " << Printable(layout.title) << "\n";
  // Counts the edit elements passed so far: the first shows fields[0], the second fields[1],
  // whatever their ids. One without a value shows empty brackets.
  std::size_t field = 0;
  // Gathered during the loop so that the buttons end up on one line at the bottom, wherever the
  // layout has them.
  std::string buttons;
  for (const DialogElement& element : layout.elements) {
    switch (element.kind) {
      case DialogElement::Kind::kText:
        out_ << "|  " << Printable(element.label) << "\n";
        break;
      case DialogElement::Kind::kEdit:
        out_ << "|  [" << (field < fields.size() ? Printable(fields[field]) : std::string()) << "]\n";
        ++field;
        break;
      case DialogElement::Kind::kButton:
        buttons += (buttons.empty() ? "" : "  ") + ("(" + Printable(element.label) + ")");
        break;
    }
  }
  if (!buttons.empty()) out_ << "|  " << buttons << "\n";
  out_ << "+--\n";
}

DialogAction ConsoleUser::NextDialogAction(const DialogLayout& layout,
                                           const std::vector<std::string>& fields) {
  BeforeShowing();
  // With a counter, a dialog is new when the count has moved since the last announcement: 1
  // against 0 announces the first, 1 against 1 is a further step in it, 2 against 1 is the next
  // dialog. Without a counter, only the first step after BeginAction counts as an opening. Testing
  // this before okPressed_ keeps an OK that led to another dialog from being told as refused.
  const bool opened = dialogCounter_ ? dialogCounter_() != dialogsSeen_ : !dialogAnnounced_;
  if (opened) {
    if (dialogCounter_) dialogsSeen_ = dialogCounter_();
    dialogAnnounced_ = true;
    TellDialogOpened(layout);
    if (person_) ShowDialog(layout, fields);
  } else if (okPressed_) {
    // Asked again after OK: the dialog did not close.
    TellOkRefused();
    if (person_) ShowDialog(layout, fields);
  }
  okPressed_ = false;
  const DialogAction action = QueuedUser::NextDialogAction(layout, fields);
  // A typing step that still carries the placeholder id after QueuedUser has handled it has no
  // field to go to. Cancel is pressed in its place, and the early return leaves okPressed_ false
  // and the typing step out of the transcript.
  if (action.kind == DialogAction::Kind::kType && action.id == kFirstEditField) {  // no edit field
    out_ << "error: the dialog has no text field to type into\n";
    ++unanswered_;
    return DialogAction{DialogAction::Kind::kPress, KF_COMMAND_CANCEL, {}};
  }
  TellDialogAction(layout, action);
  // Read by the next call: being asked again in the same dialog then means that OK did not close
  // it.
  okPressed_ = action.kind == DialogAction::Kind::kPress && action.id == KF_COMMAND_OK;
  return action;
}

std::optional<DialogAction> ConsoleUser::UnqueuedDialogStep(const DialogLayout& layout,
                                                            const std::vector<std::string>& fields) {
  if (!person_) {
    // Said once: the back-out goes on through the close box.
    if (!BackingOut()) NoAnswer("the dialog " + Quoted(layout.title));
    return std::nullopt;
  }
  // The person doesn't name a field, so the step carries the placeholder id that NextDialogAction
  // checks for afterwards.
  const auto typing = [](std::string text) {
    return DialogAction{DialogAction::Kind::kType, kFirstEditField, std::move(text)};
  };
  while (true) {
    const auto line = AskPerson("dialog (text to type, ok, cancel, show)> ");
    if (!line) return std::nullopt;  // the input ended, Ctrl+C or the session ends: backing out
    const std::string input = Trimmed(*line);
    // These words must match exactly, in lower case, once the blanks around them are gone; `OK` is
    // typed into the field as text.
    if (input == "ok") return DialogAction{DialogAction::Kind::kPress, KF_COMMAND_OK, {}};
    if (input == "cancel") return DialogAction{DialogAction::Kind::kPress, KF_COMMAND_CANCEL, {}};
    // The command is recognised in the trimmed input, but the text is cut from the raw line so
    // that its own blanks survive: `type  a ` types ` a `. The prefix also makes it possible to
    // type `ok` without pressing the button.
    if (input.rfind("type ", 0) == 0) return typing(line->substr(line->find("type ") + 5));
    if (input == "show") {
      ShowDialog(layout, fields);
      continue;
    }
    // Other text is typed untrimmed too. A blank line does nothing but bring the hint.
    if (!input.empty()) return typing(*line);
    out_ << "Type the text for the field, or ok, cancel, show (type TEXT types a text such as ok).\n";
  }
}

}  // namespace standin
