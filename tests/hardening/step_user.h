// The user of a hardening session: hostkit's QueuedUser, given each step's
// actions afresh; with nothing left to do it backs out as QueuedUser does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hostkit/queued_user.h"

namespace keyfold_hardening {

struct UserActions {
  std::vector<hostkit::DialogAction> dialog;
  std::vector<bool> answers;
  std::vector<std::optional<std::string>> files;
};

// Typing `text` into the save-as dialog's name field, then OK.
UserActions SaveAs(const std::string& text, std::vector<bool> answers = {});

class StepUser : public hostkit::QueuedUser {
 public:
  // Replaces whatever was left of the previous step and forgets what was
  // shown.
  void Prepare(const UserActions& actions);
};

}  // namespace keyfold_hardening
