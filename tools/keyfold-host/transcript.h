// The transcript of a session: what the person was shown and answered, one
// line each, on the host's standard output. The console and the window tell
// it alike, so that a window session reads as a console session does.
//
// Used on the host's user-interface thread only, like every User.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "hostkit/user.h"

namespace keyfold_host {

class Transcript {
 public:
  explicit Transcript(std::ostream& out) : out_(out) {}
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  // Run before anything is shown, so that what the host did before it (a
  // set loaded or saved) is told first.
  void SetBeforeShowing(std::function<void()> hook) { beforeShowing_ = std::move(hook); }
  void BeforeShowing() {
    if (beforeShowing_) beforeShowing_();
  }

  void Message(const std::string& text);
  void Answer(const std::string& question, bool yes);
  void File(const std::string& title, const std::optional<std::string>& chosen);
  void DialogOpened(const hostkit::DialogLayout& layout);
  // A step of the open dialog: typing, a press (by the button's caption), the close box.
  void DialogStep(const hostkit::DialogLayout& layout, const hostkit::DialogAction& action);
  void OkRefused();
  void DialogNotShown(const std::string& why);

  // The stream itself, for the lines a front end writes of its own.
  std::ostream& Out() { return out_; }

 private:
  std::ostream& out_;
  std::function<void()> beforeShowing_;
};

}  // namespace keyfold_host
