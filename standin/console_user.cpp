#include "standin/console_user.h"

#include <utility>

#include "hostkit/text_quote.h"

namespace standin {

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

const DialogElement* FirstEditField(const DialogLayout& layout) {
  for (const DialogElement& element : layout.elements) {
    if (element.kind == DialogElement::Kind::kEdit) return &element;
  }
  return nullptr;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

ConsoleUser::ConsoleUser(std::ostream& transcript, std::istream* person)
    : out_(transcript), person_(person) {}

void ConsoleUser::QueueTyping(std::string text) {
  dialogSteps_.push_back(DialogStep{true, std::move(text), 0});
}
void ConsoleUser::QueueButton(int32_t commandId) {
  dialogSteps_.push_back(DialogStep{false, {}, commandId});
}
void ConsoleUser::QueueAnswer(bool yes) { answers_.push_back(yes); }
void ConsoleUser::QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }

std::size_t ConsoleUser::Pending() const {
  return dialogSteps_.size() + answers_.size() + files_.size();
}

void ConsoleUser::ClearQueues() {
  dialogSteps_.clear();
  answers_.clear();
  files_.clear();
}

std::optional<std::string> ConsoleUser::AskPerson(const std::string& prompt) {
  if (!person_) return std::nullopt;
  out_ << prompt << std::flush;
  std::string line;
  if (!std::getline(*person_, line)) {
    out_ << "\n";
    return std::nullopt;
  }
  return line;
}

void ConsoleUser::NoAnswer(const std::string& what) {
  ++unanswered_;
  out_ << "error: " << what << " found no queued answer\n";
}

void ConsoleUser::ShowMessage(const std::string& text) {
  out_ << "message: " << Printable(text) << "\n";
}

bool ConsoleUser::AskYesNo(const std::string& question) {
  bool yes = false;
  if (!answers_.empty()) {
    yes = answers_.front();
    answers_.pop_front();
  } else if (person_) {
    while (true) {
      const auto line = AskPerson("question: " + Printable(question) + " [yes/no] ");
      if (!line) break;  // the terminal closed: as "no"
      const std::string answer = Lowered(Trimmed(*line));
      if (answer == "yes" || answer == "y") {
        yes = true;
        break;
      }
      if (answer == "no" || answer == "n") break;
      out_ << "Please answer yes or no.\n";
    }
  } else {
    NoAnswer("the question " + Quoted(question));
  }
  out_ << "question: " << Printable(question) << " -> " << (yes ? "yes" : "no") << "\n";
  return yes;
}

std::optional<std::string> ConsoleUser::SelectFile(const std::string& title) {
  std::optional<std::string> chosen;
  if (!files_.empty()) {
    chosen = files_.front();
    files_.pop_front();
  } else if (person_) {
    const auto line = AskPerson("file selector: " + Printable(title) + "\n  path (empty to cancel)> ");
    if (line && !Trimmed(*line).empty()) chosen = Trimmed(*line);
  } else {
    NoAnswer("the file selector " + Quoted(title));
  }
  out_ << "file selector: " << Printable(title) << " -> " << (chosen ? Printable(*chosen) : "cancelled")
       << "\n";
  return chosen;
}

void ConsoleUser::DialogNotShown(const std::string& why) {
  out_ << "dialog: not shown (" << why << ")\n";
}

void ConsoleUser::ShowDialog(const DialogLayout& layout, const std::vector<std::string>& fields) {
  out_ << "+-- " << layout.title << "\n";
  std::size_t field = 0;
  std::string buttons;
  for (const DialogElement& element : layout.elements) {
    switch (element.kind) {
      case DialogElement::Kind::kText:
        out_ << "|  " << element.label << "\n";
        break;
      case DialogElement::Kind::kEdit:
        out_ << "|  [" << (field < fields.size() ? fields[field] : std::string()) << "]\n";
        ++field;
        break;
      case DialogElement::Kind::kButton:
        buttons += (buttons.empty() ? "" : "  ") + ("(" + element.label + ")");
        break;
    }
  }
  if (!buttons.empty()) out_ << "|  " << buttons << "\n";
  out_ << "+--\n";
}

DialogAction ConsoleUser::Act(const DialogLayout& layout, const DialogStep& step) {
  if (step.typing) {
    const DialogElement* edit = FirstEditField(layout);
    if (!edit) {
      out_ << "error: the dialog has no text field to type into\n";
      ++unanswered_;
      return DialogAction{DialogAction::Kind::kPress, kCancelButton, {}};
    }
    out_ << "dialog: type " << Quoted(step.text) << "\n";
    return DialogAction{DialogAction::Kind::kType, edit->id, step.text};
  }
  out_ << "dialog: press " << ButtonName(layout, step.button) << "\n";
  return DialogAction{DialogAction::Kind::kPress, step.button, {}};
}

DialogAction ConsoleUser::NextDialogAction(const DialogLayout& layout,
                                           const std::vector<std::string>& fields) {
  if (!dialogAnnounced_) {
    dialogAnnounced_ = true;
    closeRequests_ = 0;
    out_ << "dialog: " << Printable(layout.title) << "\n";
    if (person_) ShowDialog(layout, fields);
  }
  if (!dialogSteps_.empty()) {
    const DialogStep step = dialogSteps_.front();
    dialogSteps_.pop_front();
    return Act(layout, step);
  }
  if (person_) {
    while (true) {
      const auto line = AskPerson("dialog (text to type, ok, cancel)> ");
      if (!line) break;
      const std::string input = Trimmed(*line);
      if (input == "ok") return Act(layout, DialogStep{false, {}, kOkButton});
      if (input == "cancel") return Act(layout, DialogStep{false, {}, kCancelButton});
      if (input.rfind("type ", 0) == 0) return Act(layout, DialogStep{true, line->substr(line->find("type ") + 5), 0});
      if (input == "show") {
        ShowDialog(layout, fields);
        continue;
      }
      if (!input.empty()) return Act(layout, DialogStep{true, *line, 0});
      out_ << "Type the text for the field, or ok, cancel, show.\n";
    }
    // The terminal closed.
  } else if (closeRequests_ == 0) {
    NoAnswer("the dialog " + Quoted(layout.title));
  }
  // Nothing more to go on (a script with nothing queued, or a closed
  // terminal): cancel once, then close the window, as a user who wants out
  // would; the host gives up on a dialog that still refuses.
  if (closeRequests_++ == 0) {
    out_ << "dialog: press " << ButtonName(layout, kCancelButton) << "\n";
    return DialogAction{DialogAction::Kind::kPress, kCancelButton, {}};
  }
  out_ << "dialog: window closed\n";
  return DialogAction{DialogAction::Kind::kCloseWindow, 0, {}};
}

}  // namespace standin
