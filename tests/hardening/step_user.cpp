/*
 * Turns a step's actions into the queues that QueuedUser works through.
 */
#include "tests/hardening/step_user.h"

#include <utility>

#include "res/resource_ids.h"

namespace keyfold_hardening {

UserActions SaveAs(const std::string& text, std::vector<bool> answers) {
  UserActions actions;
  actions.dialog.push_back({hostkit::DialogAction::Kind::kType, EDIT_SET_NAME, text});
  actions.dialog.push_back({hostkit::DialogAction::Kind::kPress, KF_COMMAND_OK, {}});
  actions.answers = std::move(answers);
  return actions;
}

void StepUser::Prepare(const UserActions& actions) {
  // Must come before the assignments: it drops the queues and the record of what was shown, so run
  // last it would throw the new actions away.
  Reset();
  dialog.assign(actions.dialog.begin(), actions.dialog.end());
  answers.assign(actions.answers.begin(), actions.answers.end());
  files.assign(actions.files.begin(), actions.files.end());
}

}  // namespace keyfold_hardening
