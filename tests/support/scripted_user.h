// A User that replays what a test queued and remembers what it was shown.
// With a queue empty it answers as a cancelling user would: No, no file, and
// in a dialog the Cancel button (command 2), or the window's close box when
// the dialog has no such button.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/user.h"

namespace keyfold_test {

inline constexpr int32_t kOkButton = 1;
inline constexpr int32_t kCancelButton = 2;

class ScriptedUser : public hostkit::User {
 public:
  // ---- what the user will do -------------------------------------------------
  // Types `text` into the dialog's first edit field (the whole new text).
  ScriptedUser& Type(std::string text);
  ScriptedUser& Press(int32_t button);
  ScriptedUser& PressOk() { return Press(kOkButton); }
  ScriptedUser& PressCancel() { return Press(kCancelButton); }
  ScriptedUser& CloseWindow();
  ScriptedUser& Answer(bool yes);
  ScriptedUser& Choose(std::string file);
  ScriptedUser& ChooseNothing();

  // ---- what the user saw --------------------------------------------------------
  std::vector<std::string> messages;        // message boxes, in order
  std::vector<std::string> questions;       // questions, in order
  std::vector<std::string> selectorTitles;  // file selectors opened
  std::vector<std::string> dialogTitles;    // one per dialog step shown
  // What each dialog step found in the edit fields.
  std::vector<std::vector<std::string>> fieldsSeen;

  // True when every queued answer and action was used.
  bool Spent() const { return dialog_.empty() && answers_.empty() && files_.empty(); }

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
  std::optional<std::string> SelectFile(const std::string& title) override;
  hostkit::DialogAction NextDialogAction(const hostkit::DialogLayout& layout,
                                         const std::vector<std::string>& fields) override;

 private:
  struct Step {
    hostkit::DialogAction::Kind kind;
    int32_t button = 0;
    std::string text;
  };
  std::deque<Step> dialog_;
  std::deque<bool> answers_;
  std::deque<std::optional<std::string>> files_;
};

}  // namespace keyfold_test
