/*
 * Replays a scripted user: the chaining calls append to three separate queues, and each override
 * the host calls takes one entry from the front of its own queue. A request is recorded before an
 * answer is sought, so the record also holds requests that met an empty queue. The queues do not
 * know of each other, so order holds only within one of them.
 */
#include "hostkit/queued_user.h"

#include <algorithm>
#include <utility>

namespace hostkit {

QueuedUser& QueuedUser::Type(std::string text) {
  // The real field id is unknown until a layout is shown, so NextDialogAction fills it in.
  dialog.push_back(DialogAction{DialogAction::Kind::kType, kFirstEditField, std::move(text)});
  return *this;
}

QueuedUser& QueuedUser::Press(int32_t button) {
  dialog.push_back(DialogAction{DialogAction::Kind::kPress, button, {}});
  return *this;
}

QueuedUser& QueuedUser::CloseWindow() {
  dialog.push_back(DialogAction{DialogAction::Kind::kCloseWindow, 0, {}});
  return *this;
}

QueuedUser& QueuedUser::Answer(bool yes) {
  answers.push_back(yes);
  return *this;
}

QueuedUser& QueuedUser::Choose(std::string file) {
  files.emplace_back(std::move(file));
  return *this;
}

QueuedUser& QueuedUser::ChooseNothing() {
  // An entry in its own right: SelectFile takes it and returns no file without calling
  // UnqueuedFile.
  files.emplace_back(std::nullopt);
  return *this;
}

void QueuedUser::Reset() {
  dialog.clear();
  answers.clear();
  files.clear();
  ForgetSeen();
  backingOut_ = false;
}

// Leaves backingOut_ alone, so dropping the record halfway through a back-out does not make it
// press Cancel again.
void QueuedUser::ForgetSeen() {
  messages.clear();
  questions.clear();
  selectorTitles.clear();
  chosen.clear();
  dialogTitles.clear();
  fieldsSeen.clear();
}

void QueuedUser::ShowMessage(const std::string& text) { messages.push_back(text); }

bool QueuedUser::AskYesNo(const std::string& question) {
  questions.push_back(question);
  if (answers.empty()) return UnqueuedAnswer(question).value_or(false);
  const bool yes = answers.front();
  answers.pop_front();
  return yes;
}

std::optional<std::string> QueuedUser::SelectFile(const std::string& title) {
  selectorTitles.push_back(title);
  std::optional<std::string> file;
  if (files.empty()) {
    file = UnqueuedFile(title);
  } else {
    file = std::move(files.front());
    files.pop_front();
  }
  // Only a real choice is noted, so `chosen` can be shorter than selectorTitles.
  if (file) chosen.push_back(*file);
  return file;
}

DialogAction QueuedUser::NextDialogAction(const DialogLayout& layout,
                                          const std::vector<std::string>& fields) {
  dialogTitles.push_back(layout.title);
  fieldsSeen.push_back(fields);
  std::optional<DialogAction> step;
  if (dialog.empty()) {
    step = UnqueuedDialogStep(layout, fields);
  } else {
    step = std::move(dialog.front());
    dialog.pop_front();
  }
  if (!step) return BackOut();
  // A real step, queued or from the hook, ends the back-out; the next one starts at Cancel.
  backingOut_ = false;
  if (step->kind == DialogAction::Kind::kType && step->id == kFirstEditField) {
    const auto edit = std::find_if(layout.elements.begin(), layout.elements.end(), [](const DialogElement& e) {
      return e.kind == DialogElement::Kind::kEdit;
    });
    if (edit != layout.elements.end()) step->id = edit->id;
  }
  return *step;
}

DialogAction QueuedUser::BackOut() {
  // Cancel first; a dialog that stays open after it (its Cancel refused,
  // or a host that lost the press) is left through its close box.
  if (backingOut_) return DialogAction{DialogAction::Kind::kCloseWindow, 0, {}};
  backingOut_ = true;
  return DialogAction{DialogAction::Kind::kPress, KF_COMMAND_CANCEL, {}};
}

}  // namespace hostkit
