/*
 * Plays the user from queues filled beforehand: a call takes the front entry of its queue, or
 * backs out when that queue is empty. Messages, questions and chosen files go into a record that
 * grows until Reset.
 */
#include "hostkit/queued_user.h"

namespace hostkit {

namespace {

constexpr int32_t kCancelButton = 2;

}  // namespace

void QueuedUser::Reset() {
  dialog.clear();
  answers.clear();
  files.clear();
  messages.clear();
  questions.clear();
  chosen.clear();
  cancelNext_ = true;
}

void QueuedUser::ShowMessage(const std::string& text) { messages.push_back(text); }

bool QueuedUser::AskYesNo(const std::string& question) {
  questions.push_back(question);
  if (answers.empty()) return false;
  const bool yes = answers.front();
  answers.pop_front();
  return yes;
}

std::optional<std::string> QueuedUser::SelectFile(const std::string&) {
  if (files.empty()) return std::nullopt;
  std::optional<std::string> file = files.front();
  files.pop_front();
  // A queued nullopt is a cancelled selector: it uses up its turn but leaves nothing in chosen.
  if (file) chosen.push_back(*file);
  return file;
}

DialogAction QueuedUser::NextDialogAction(const DialogLayout&, const std::vector<std::string>&) {
  if (!dialog.empty()) {
    DialogAction action = dialog.front();
    dialog.pop_front();
    return action;
  }
  DialogAction backOut;
  if (cancelNext_) {
    backOut.kind = DialogAction::Kind::kPress;
    backOut.id = kCancelButton;
  } else {
    backOut.kind = DialogAction::Kind::kCloseWindow;
  }
  // Flips only on a back-out, so queued steps in between don't disturb the alternation.
  cancelNext_ = !cancelNext_;
  return backOut;
}

}  // namespace hostkit
