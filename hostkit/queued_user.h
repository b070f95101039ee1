// QueuedUser: a User whose answers are queued in advance: yes/no answers,
// files to choose in the selector, and steps in dialogs, each taken in turn.
// With nothing queued it backs out: No, no file, and in a dialog the Cancel
// button (id 2) and then the window's close box, in turn, so that a dialog
// whose buttons no longer close it still ends. It records what it was shown
// and what it chose. For hosts driven by a program (tests, fuzzing); not
// synchronised.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/user.h"

namespace hostkit {

class QueuedUser : public User {
 public:
  std::deque<DialogAction> dialog;
  std::deque<bool> answers;
  std::deque<std::optional<std::string>> files;

  // ---- what the user saw and chose -------------------------------------
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<std::string> chosen;  // files chosen in the selector

  // Empties the queues and the record; the next back-out starts with Cancel.
  void Reset();

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
  std::optional<std::string> SelectFile(const std::string& title) override;
  DialogAction NextDialogAction(const DialogLayout& layout,
                                const std::vector<std::string>& fields) override;

 private:
  bool cancelNext_ = true;
};

}  // namespace hostkit
