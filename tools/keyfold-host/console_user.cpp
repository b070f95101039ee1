/*
 * Answers questions, file choices and dialog steps, and puts what was shown and chosen on the
 * transcript. An asking override first calls BeforeShowing, then hands over to QueuedUser, which
 * comes back through the matching Unqueued method when nothing is queued, and records the result
 * last. Those methods either prompt the person or, with no terminal, let the answer source fill
 * the queue and pop from it. What one ask leaves behind (gave up, OK pressed, dialog announced)
 * steers the next one, so BeginAction has to run before each user action.
 */
#include "keyfold-host/console_user.h"

#include <cstddef>
#include <filesystem>
#include <system_error>
#include <utility>

#include "hostkit/path_rules.h"
#include "hostkit/text_quote.h"
#include "keyfold-host/answer_words.h"
#include "keyfold-host/argument_words.h"
#include "keyfold-host/completion.h"
#include "keyfold-host/input_line.h"
#include "keyfold-host/home_folder.h"

namespace keyfold_host {
using hostkit::paths::FromFileSystem;
using hostkit::paths::ToFileSystem;

using hostkit::Printable;
using hostkit::Quoted;
namespace {

using hostkit::DialogAction;
using hostkit::DialogElement;
using hostkit::DialogLayout;

// Paths completed as typed: a leading `~` stays `~` in what Tab inserts.
Completion CompletePathFromHome(const std::string& before) {
  // The completer works on the expanded path, so the home part is cut off again afterwards. With
  // "~/do" expanded to "/home/u/do", the 3 characters after `~` are taken off the 10, which leaves
  // "/home/u" as the prefix to turn back into `~`.
  const std::string expanded = ExpandHome(before);
  Completion completion = CompletePath(expanded);
  if (expanded == before) return completion;
  const std::string home = expanded.substr(0, expanded.size() - (before.size() - 1));
  for (std::string& candidate : completion.candidates) {
    if (candidate.compare(0, home.size(), home) == 0) candidate = "~" + candidate.substr(home.size());
  }
  return completion;
}

// "[yes/no] ", with the language's own words where it has others.
std::string YesNoChoices(const std::string& language) {
  const AnswerWords& own = AnswerWordsFor(language);
  // Only the first word of each list is offered, and only when both lists have one, so the prompt
  // never shows half a pair.
  std::string choices = "[yes/no";
  if (!own.yes.empty() && !own.no.empty()) choices += ", " + std::string(own.yes.front()) + "/" + std::string(own.no.front());
  return choices + "] ";
}

std::string PleaseAnswer(const std::string& language) {
  const AnswerWords& own = AnswerWordsFor(language);
  std::string line = "Please answer yes or no";
  if (!own.yes.empty() && !own.no.empty()) {
    line += " (" + std::string(own.yes.front()) + " or " + std::string(own.no.front()) + ")";
  }
  return line + ".\n";
}

// The button of the dialog whose caption `typed` names, as the dialog
// shows it in its language.
std::optional<int32_t> ButtonCaptioned(const DialogLayout& layout, std::string_view typed) {
  // The first match in layout order wins when two buttons have captions that compare equal.
  for (const DialogElement& element : layout.elements) {
    if (element.kind == DialogElement::Kind::kButton && NamesShownText(typed, element.label)) return element.id;
  }
  return std::nullopt;
}

}  // namespace

ConsoleUser::ConsoleUser(Transcript& transcript, LineReader* person)
    : transcript_(transcript), out_(transcript.Out()), person_(person) {}

// Nothing comes back both without a terminal and when the reader gives no line; callers treat the
// two alike, as a cancelling user.
std::optional<std::string> ConsoleUser::AskPerson(const std::string& prompt, const Completer& completer) {
  if (!person_) return std::nullopt;
  return person_->ReadLine(prompt, completer, LineKind::kAnswer);
}

// True promises only that the source reported an answer as queued; the callers still check their
// queue before taking its front, which is undefined on an empty one. The first failure sets
// gaveUp_, so later asks of the same action return at once, without reading more of the script or
// counting again.
bool ConsoleUser::AnswerFromScript(Asking asking, const std::string& what) {
  if (gaveUp_) return false;
  const Sourced sourced = answerSource_ ? answerSource_(asking, what) : Sourced::kEnded;
  if (sourced == Sourced::kQueued) return true;
  gaveUp_ = true;
  ++unanswered_;
  // After kRefused nothing is printed here, since the source has already reported the line.
  // Without a source the result is kEnded too, and the message then speaks of the queue instead of
  // the script.
  if (sourced == Sourced::kEnded) {
    out_ << "error: " << what << (answerSource_ ? " found no answer: the script ends before one\n"
                                                 : " found no queued answer\n");
  }
  return false;
}

void ConsoleUser::ShowMessage(const std::string& text) {
  transcript_.BeforeShowing();
  QueuedUser::ShowMessage(text);
  transcript_.Message(text);
}

bool ConsoleUser::AskYesNo(const std::string& question) {
  transcript_.BeforeShowing();
  const bool yes = QueuedUser::AskYesNo(question);
  transcript_.Answer(question, yes);
  return yes;
}

// A person is asked again until the line reads as yes or no; only the end of the input leaves the
// question without an answer.
std::optional<bool> ConsoleUser::UnqueuedAnswer(const std::string& question) {
  if (!person_) {
    if (!AnswerFromScript(Asking::kQuestion, "the question " + Quoted(question)) || answers.empty()) {
      return std::nullopt;
    }
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  while (true) {
    const auto line = AskPerson("question: " + Printable(question) + " " + YesNoChoices(language_));
    if (!line) return std::nullopt;  // the input ended, Ctrl+C or the session ends: as "no"
    if (const std::optional<bool> yes = YesOrNo(*line, language_)) return *yes;
    out_ << PleaseAnswer(language_);
  }
}

std::optional<std::string> ConsoleUser::SelectFile(const std::string& title) {
  transcript_.BeforeShowing();
  const std::optional<std::string> chosen = QueuedUser::SelectFile(title);
  transcript_.File(title, chosen);
  return chosen;
}

std::optional<std::string> ConsoleUser::UnqueuedFile(const std::string& title) {
  if (!person_) {
    if (!AnswerFromScript(Asking::kFileSelector, "the file selector " + Quoted(title)) || files.empty()) {
      return std::nullopt;
    }
    std::optional<std::string> file = std::move(files.front());
    files.pop_front();
    return file;
  }
  const auto line = AskPerson("file selector: " + Printable(title) + "\n  path (empty to cancel)> ",
                              CompletePathFromHome);
  if (!line || Trimmed(*line).empty()) return std::nullopt;
  // A script's answers, typed: `choose PATH` and `choose-cancel`.
  const CommandWordSplit split = SplitCommandWord(*line);
  // Only the bare word cancels: with more text after it, the whole line is taken as a path.
  if (split.word == "choose-cancel" && Trimmed(split.afterWord).empty()) return std::nullopt;
  // `choose a b.txt` gives "a b.txt", blanks inside included. The word alone leaves an empty path
  // and so cancels; a file of that name is reached with `choose choose` or `./choose`.
  const std::string path = split.word == "choose" ? split.afterWord : *line;
  if (Trimmed(path).empty()) return std::nullopt;
  // As `choose` takes it: relative to the current folder; and as a shell
  // takes it, `~` for the home folder.
  const std::string typed = ExpandHome(Trimmed(path));
  // The error_code overload reports a failure here instead of throwing, and the path then goes on
  // as typed. Whether the file exists is not checked.
  std::error_code error;
  const std::filesystem::path chosen = std::filesystem::absolute(ToFileSystem(typed), error);
  return error ? typed : FromFileSystem(chosen);
}

void ConsoleUser::DialogNotShown(const std::string& why) {
  transcript_.BeforeShowing();
  transcript_.DialogNotShown(why);
}

// Fields are matched to edit elements by position: the second edit element shows fields[1], or
// empty brackets when there are fewer values. Buttons are gathered and printed on one row at the
// bottom, wherever they stand in the layout.
void ConsoleUser::ShowDialog(const DialogLayout& layout, const std::vector<std::string>& fields) {
  // Titles and labels come from the plug-in's resource files, the field
  // from what was typed: all escaped as every name is.
  out_ << "+-- " << Printable(layout.title) << "\n";
  std::size_t field = 0;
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
  transcript_.BeforeShowing();
  // With a counter, a changed value means a new dialog: at 3 with 2 seen it is announced and 3 is
  // remembered, and the next step, still at 3, belongs to the same dialog. Without one, only the
  // first dialog step after BeginAction counts as an opening. This is tested before okPressed_, so
  // an OK that closed the previous dialog is not reported as refused by the next.
  const bool opened = dialogCounter_ ? dialogCounter_() != dialogsSeen_ : !dialogAnnounced_;
  if (opened) {
    if (dialogCounter_) dialogsSeen_ = dialogCounter_();
    dialogAnnounced_ = true;
    transcript_.DialogOpened(layout);
    if (person_) ShowDialog(layout, fields);
  } else if (okPressed_) {
    // Asked again after OK: the dialog did not close.
    transcript_.OkRefused();
    if (person_) ShowDialog(layout, fields);
  }
  // Cleared before asking, so that the early return below cannot leave an old OK to be reported as
  // refused.
  okPressed_ = false;
  const DialogAction action = QueuedUser::NextDialogAction(layout, fields);
  // UnqueuedDialogStep gives typed text this placeholder id; one that is still there after
  // QueuedUser has handled the step has no field to go to. The dialog is cancelled and the ask
  // counted as unanswered, without a DialogStep on the transcript.
  if (action.kind == DialogAction::Kind::kType && action.id == kFirstEditField) {  // no edit field
    out_ << "error: the dialog has no text field to type into\n";
    ++unanswered_;
    return DialogAction{DialogAction::Kind::kPress, KF_COMMAND_CANCEL, {}};
  }
  transcript_.DialogStep(layout, action);
  okPressed_ = action.kind == DialogAction::Kind::kPress && action.id == KF_COMMAND_OK;
  return action;
}

// At the terminal the order of the tests decides what a line means: ok and cancel, then button
// captions, then `type` and `show`, and only then plain text. A button captioned "Show" is
// therefore pressed, not taken as the command.
std::optional<DialogAction> ConsoleUser::UnqueuedDialogStep(const DialogLayout& layout,
                                                            const std::vector<std::string>& fields) {
  if (!person_) {
    // Once unanswered, the back-out goes on through the close box unsaid.
    if (BackingOut() || !AnswerFromScript(Asking::kDialog, "the dialog " + Quoted(layout.title)) ||
        dialog.empty()) {
      return std::nullopt;
    }
    DialogAction step = std::move(dialog.front());
    dialog.pop_front();
    return step;
  }
  const auto typing = [](std::string text) {
    return DialogAction{DialogAction::Kind::kType, kFirstEditField, std::move(text)};
  };
  while (true) {
    const auto line = AskPerson("dialog (text to type, ok, cancel, show)> ");
    // The raw line is checked before it is read as a word or caption, so a line unfit for a field
    // is refused whatever it was meant as. A missing line skips the check and is handled just
    // below.
    if (const auto why = line ? WhyNotFieldText(*line) : std::nullopt) {
      out_ << "error: " << *why << "\n";
      continue;
    }
    if (!line) return std::nullopt;  // the input ended, Ctrl+C or the session ends: backing out
    const std::string input = Trimmed(*line);
    // The words ok and cancel in any language, or a button's caption as
    // shown ("Abbrechen", "キャンセル", a full-width "ｏｋ").
    if (NamesShownText(input, "ok")) return DialogAction{DialogAction::Kind::kPress, KF_COMMAND_OK, {}};
    if (NamesShownText(input, "cancel")) return DialogAction{DialogAction::Kind::kPress, KF_COMMAND_CANCEL, {}};
    if (const auto button = ButtonCaptioned(layout, input)) return DialogAction{DialogAction::Kind::kPress, *button, {}};
    // As the command: the rest of the line after the one blank that ends
    // the word, possibly empty; never the word itself.
    if (const CommandWordSplit split = SplitCommandWord(*line); split.word == "type") return typing(split.afterWord);
    if (input == "show") {
      ShowDialog(layout, fields);
      continue;
    }
    // Blanks around the text are kept, because the untrimmed line is passed on; trimming serves
    // only to recognise words and to find a line that is all blanks, which gets the hint instead.
    if (!input.empty()) return typing(*line);
    out_ << "Type the text for the field, or ok, cancel or a button's caption, show (type TEXT types a text such as ok).\n";
  }
}

}  // namespace keyfold_host
