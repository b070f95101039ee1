// A User whose actions are given one step of a session at a time. With
// nothing left to do it behaves as a user who backs out: No, no file, and in
// a dialog the Cancel button and then the window's close box, in turn, so a
// dialog whose buttons no longer close it still ends.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/user.h"

namespace keyfold_hardening {

struct UserActions {
  std::vector<hostkit::DialogAction> dialog;
  std::vector<bool> answers;
  std::vector<std::optional<std::string>> files;
};

// Typing `text` into the save-as dialog's name field, then OK.
UserActions SaveAs(const std::string& text, std::vector<bool> answers = {});

class StepUser : public hostkit::User {
 public:
  // Replaces whatever was left of the previous step and forgets what was
  // shown.
  void Prepare(const UserActions& actions);

  std::vector<std::string> messages;
  std::vector<std::string> questions;

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
  std::optional<std::string> SelectFile(const std::string& title) override;
  hostkit::DialogAction NextDialogAction(const hostkit::DialogLayout& layout,
                                         const std::vector<std::string>& fields) override;

 private:
  std::deque<hostkit::DialogAction> dialog_;
  std::deque<bool> answers_;
  std::deque<std::optional<std::string>> files_;
  bool cancelNext_ = true;
};

}  // namespace keyfold_hardening
