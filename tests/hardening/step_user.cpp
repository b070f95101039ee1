#include "tests/hardening/step_user.h"

namespace keyfold_hardening {

namespace {

constexpr int32_t kNameField = 10010;
constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;

}  // namespace

UserActions SaveAs(const std::string& text, std::vector<bool> answers) {
  UserActions actions;
  actions.dialog.push_back({hostkit::DialogAction::Kind::kType, kNameField, text});
  actions.dialog.push_back({hostkit::DialogAction::Kind::kPress, kOk, {}});
  actions.answers = std::move(answers);
  return actions;
}

void StepUser::Prepare(const UserActions& actions) {
  dialog_.assign(actions.dialog.begin(), actions.dialog.end());
  answers_.assign(actions.answers.begin(), actions.answers.end());
  files_.assign(actions.files.begin(), actions.files.end());
  cancelNext_ = true;
  messages.clear();
  questions.clear();
}

void StepUser::ShowMessage(const std::string& text) { messages.push_back(text); }

bool StepUser::AskYesNo(const std::string& question) {
  questions.push_back(question);
  if (answers_.empty()) return false;
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

std::optional<std::string> StepUser::SelectFile(const std::string&) {
  if (files_.empty()) return std::nullopt;
  std::optional<std::string> file = files_.front();
  files_.pop_front();
  return file;
}

hostkit::DialogAction StepUser::NextDialogAction(const hostkit::DialogLayout&,
                                                 const std::vector<std::string>&) {
  if (!dialog_.empty()) {
    hostkit::DialogAction action = dialog_.front();
    dialog_.pop_front();
    return action;
  }
  hostkit::DialogAction backOut;
  if (cancelNext_) {
    backOut.kind = hostkit::DialogAction::Kind::kPress;
    backOut.id = kCancel;
  } else {
    backOut.kind = hostkit::DialogAction::Kind::kCloseWindow;
  }
  cancelNext_ = !cancelNext_;
  return backOut;
}

}  // namespace keyfold_hardening
