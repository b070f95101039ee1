/*
 * Plays a user from three separate queues: dialog steps, yes/no answers and file choices. The
 * chaining calls fill them, and each request from the host first records what was shown, then
 * takes the front item. Order therefore matters only within one queue. An empty queue gives a
 * refusal instead of blocking.
 */
#include "tests/support/scripted_user.h"

#include <algorithm>

namespace keyfold_test {

using hostkit::DialogAction;
using hostkit::DialogElement;

ScriptedUser& ScriptedUser::Type(std::string text) {
  // Stores no target field; NextDialogAction picks it from the layout shown at that time.
  dialog_.push_back(Step{DialogAction::Kind::kType, 0, std::move(text)});
  return *this;
}

ScriptedUser& ScriptedUser::Press(int32_t button) {
  dialog_.push_back(Step{DialogAction::Kind::kPress, button, {}});
  return *this;
}

ScriptedUser& ScriptedUser::CloseWindow() {
  dialog_.push_back(Step{DialogAction::Kind::kCloseWindow, 0, {}});
  return *this;
}

ScriptedUser& ScriptedUser::Answer(bool yes) {
  answers_.push_back(yes);
  return *this;
}

ScriptedUser& ScriptedUser::Choose(std::string file) {
  files_.emplace_back(std::move(file));
  return *this;
}

ScriptedUser& ScriptedUser::ChooseNothing() {
  files_.emplace_back(std::nullopt);
  return *this;
}

void ScriptedUser::ShowMessage(const std::string& text) { messages.push_back(text); }

bool ScriptedUser::AskYesNo(const std::string& question) {
  questions.push_back(question);
  if (answers_.empty()) return false;
  bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

std::optional<std::string> ScriptedUser::SelectFile(const std::string& title) {
  selectorTitles.push_back(title);
  if (files_.empty()) return std::nullopt;
  std::optional<std::string> file = files_.front();
  files_.pop_front();
  return file;
}

DialogAction ScriptedUser::NextDialogAction(const hostkit::DialogLayout& layout,
                                            const std::vector<std::string>& fields) {
  dialogTitles.push_back(layout.title);
  fieldsSeen.push_back(fields);
  DialogAction action;
  if (dialog_.empty()) {
    // With no step left the dialog is cancelled, or its window closed when it has no cancel
    // button.
    bool hasCancel = std::any_of(layout.elements.begin(), layout.elements.end(), [](const auto& e) {
      return e.kind == DialogElement::Kind::kButton && e.id == kCancelButton;
    });
    action.kind = hasCancel ? DialogAction::Kind::kPress : DialogAction::Kind::kCloseWindow;
    action.id = kCancelButton;
    return action;
  }
  // One step per call, so typing a name and then pressing a button takes two calls.
  Step step = dialog_.front();
  dialog_.pop_front();
  action.kind = step.kind;
  action.id = step.button;
  action.text = step.text;
  if (step.kind == DialogAction::Kind::kType) {
    auto edit = std::find_if(layout.elements.begin(), layout.elements.end(), [](const auto& e) {
      return e.kind == DialogElement::Kind::kEdit;
    });
    // Text goes to the first edit field in layout order; the id is 0 when there is none.
    action.id = edit != layout.elements.end() ? edit->id : 0;
  }
  return action;
}

}  // namespace keyfold_test
