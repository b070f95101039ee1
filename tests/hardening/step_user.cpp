#include "tests/hardening/step_user.h"

namespace keyfold_hardening {

namespace {

constexpr int32_t kNameField = 10010;
constexpr int32_t kOk = 1;

}  // namespace

UserActions SaveAs(const std::string& text, std::vector<bool> answers) {
  UserActions actions;
  actions.dialog.push_back({hostkit::DialogAction::Kind::kType, kNameField, text});
  actions.dialog.push_back({hostkit::DialogAction::Kind::kPress, kOk, {}});
  actions.answers = std::move(answers);
  return actions;
}

void StepUser::Prepare(const UserActions& actions) {
  Reset();
  dialog.assign(actions.dialog.begin(), actions.dialog.end());
  answers.assign(actions.answers.begin(), actions.answers.end());
  files.assign(actions.files.begin(), actions.files.end());
}

}  // namespace keyfold_hardening
