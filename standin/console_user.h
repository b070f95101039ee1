// The person in front of the stand-in host: answers the plug-in's message
// boxes, questions, file selector and save-as dialog from answers queued by
// script commands, and, in interactive mode, asks the person at the terminal
// when nothing is queued. Everything shown is written to the transcript.
//
// Used on the host's user-interface thread only, like every User.
#pragma once

#include <cstddef>
#include <deque>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "hostkit/user.h"

namespace standin {

// The command ids of the dialog buttons the plug-in relies on.
inline constexpr int32_t kOkButton = 1;
inline constexpr int32_t kCancelButton = 2;

class ConsoleUser : public hostkit::User {
 public:
  // `person` is the terminal to ask in interactive mode; null in script mode,
  // where a dialog, question or selector without a queued answer is answered
  // as a cancelling user would and counted in Unanswered().
  ConsoleUser(std::ostream& transcript, std::istream* person);

  // ---- queued answers ------------------------------------------------------
  // Text for the dialog's name field (its first edit field).
  void QueueTyping(std::string text);
  void QueueButton(int32_t commandId);
  void QueueAnswer(bool yes);
  // A file for the selector, or nothing for a cancelled selector.
  void QueueFile(std::optional<std::string> path);
  // Answers queued but not yet asked for.
  std::size_t Pending() const;
  // Drops every queued answer.
  void ClearQueues();

  // How many times something asked and found no answer (script mode).
  int Unanswered() const { return unanswered_; }
  // Called before the plug-in is given control for one user action, so that
  // the next dialog is announced as newly opened.
  void BeginAction() { dialogAnnounced_ = false; }

  // ---- hostkit::User -----------------------------------------------------
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
  std::optional<std::string> SelectFile(const std::string& title) override;
  hostkit::DialogAction NextDialogAction(const hostkit::DialogLayout& layout,
                                         const std::vector<std::string>& fields) override;
  void DialogNotShown(const std::string& why) override;

 private:
  struct DialogStep {
    bool typing = false;
    std::string text;    // typing
    int32_t button = 0;  // otherwise
  };
  std::optional<std::string> AskPerson(const std::string& prompt);
  void ShowDialog(const hostkit::DialogLayout& layout, const std::vector<std::string>& fields);
  hostkit::DialogAction Act(const hostkit::DialogLayout& layout, const DialogStep& step);
  void NoAnswer(const std::string& what);

  std::ostream& out_;
  std::istream* person_;
  std::deque<DialogStep> dialogSteps_;
  std::deque<bool> answers_;
  std::deque<std::optional<std::string>> files_;
  int unanswered_ = 0;
  bool dialogAnnounced_ = false;
  int closeRequests_ = 0;  // in the current dialog, after no answer was found
};

}  // namespace standin
