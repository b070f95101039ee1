// The user of a fuzzed session: answers, files and dialog steps queued by
// the input. With nothing queued it backs out (No, no file, Cancel and then
// the window's close box in turn), so every dialog ends.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "hostkit/user.h"

namespace keyfold_fuzz {

class FuzzUser : public hostkit::User {
 public:
  std::deque<hostkit::DialogAction> dialog;
  std::deque<bool> answers;
  std::deque<std::optional<std::string>> files;
  // Every file the user chose in the file selector.
  std::deque<std::string> chosen;

  void ShowMessage(const std::string&) override {}
  bool AskYesNo(const std::string&) override;
  std::optional<std::string> SelectFile(const std::string&) override;
  hostkit::DialogAction NextDialogAction(const hostkit::DialogLayout&,
                                         const std::vector<std::string>&) override;

 private:
  bool cancelNext_ = true;
};

}  // namespace keyfold_fuzz
