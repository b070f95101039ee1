// The person in front of the stand-in host at the console: hostkit's
// QueuedUser, whose queues the script commands fill, with a terminal on top.
// In interactive mode it asks the person at the terminal when nothing is
// queued; in script mode it asks the script's next lines (SetAnswerSource),
// and when they give no answer it backs out as QueuedUser does and counts
// the ask as unanswered. Everything shown, and every answer, goes to the
// session's transcript.
//
// Used on the host's user-interface thread only, like every User.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hostkit/queued_user.h"
#include "keyfold-host/line_reader.h"
#include "keyfold-host/transcript.h"

namespace keyfold_host {

class ConsoleUser : public hostkit::QueuedUser {
 public:
  // `person` is the terminal to ask in interactive mode; null in script mode,
  // where a dialog, question or selector without a queued answer asks the
  // answer source, and without one from there is answered as a cancelling
  // user would and counted in Unanswered().
  ConsoleUser(Transcript& transcript, LineReader* person);

  // How many modal dialogs the host has opened so far. With it a dialog is
  // told apart from the next one, and a dialog that asks again after OK is
  // known to have refused the OK.
  void SetDialogCounter(std::function<int64_t()> counter) { dialogCounter_ = std::move(counter); }

  // The language the plug-in is shown in (the host's code), whose yes and
  // no words answer a question at the terminal beside English's.
  void SetLanguage(std::string code) { language_ = std::move(code); }

  // What asks for an answer.
  enum class Asking { kDialog, kQuestion, kFileSelector };
  // What the script gave when something asked and found nothing queued.
  enum class Sourced {
    kQueued,   // an answer of its kind, now queued
    kEnded,    // nothing: the script ended
    kRefused,  // a line that is no answer to it; the source has said so
  };
  // In script mode, the answers given after what asks, as at the prompt:
  // asked with what asks and its name ("the dialog \"Save\""), it reads
  // the script's next line. Until one is set, or once an ask in the current
  // action went unanswered, nothing is read and the ask is unanswered.
  using AnswerSource = std::function<Sourced(Asking asking, const std::string& what)>;
  void SetAnswerSource(AnswerSource source) { answerSource_ = std::move(source); }

  // How many times something asked and found no answer (script mode).
  int Unanswered() const { return unanswered_; }
  // Called before the plug-in is given control for one user action, so that
  // the next dialog is announced as newly opened. What the last action
  // showed is on the transcript already: QueuedUser's record of it goes.
  void BeginAction() {
    dialogAnnounced_ = false;
    okPressed_ = false;
    gaveUp_ = false;
    ForgetSeen();
  }

  // ---- hostkit::User -----------------------------------------------------
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
  std::optional<std::string> SelectFile(const std::string& title) override;
  hostkit::DialogAction NextDialogAction(const hostkit::DialogLayout& layout,
                                         const std::vector<std::string>& fields) override;
  void DialogNotShown(const std::string& why) override;

 protected:
  // ---- nothing queued: the person at the terminal, or nobody -------------
  std::optional<bool> UnqueuedAnswer(const std::string& question) override;
  std::optional<std::string> UnqueuedFile(const std::string& title) override;
  std::optional<hostkit::DialogAction> UnqueuedDialogStep(const hostkit::DialogLayout& layout,
                                                          const std::vector<std::string>& fields) override;

 private:
  std::optional<std::string> AskPerson(const std::string& prompt, const Completer& completer = {});
  void ShowDialog(const hostkit::DialogLayout& layout, const std::vector<std::string>& fields);
  // In script mode: whether the answer source queued an answer for `what`;
  // when not, the ask is counted as unanswered and said (once an action).
  bool AnswerFromScript(Asking asking, const std::string& what);

  Transcript& transcript_;
  std::string language_ = "us";
  std::ostream& out_;  // the transcript's stream, for the console's own lines
  LineReader* person_;
  std::function<int64_t()> dialogCounter_;
  AnswerSource answerSource_;
  int unanswered_ = 0;
  bool gaveUp_ = false;      // an ask of this action went unanswered: the rest back out
  bool dialogAnnounced_ = false;
  int64_t dialogsSeen_ = 0;  // the counter's value at the last dialog announced
  bool okPressed_ = false;   // the last step of the open dialog pressed OK
};

}  // namespace keyfold_host
