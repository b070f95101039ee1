// The person in front of the host. The host's message boxes, questions, file
// selector and modal dialogs ask this object what the user does. QueuedUser
// (queued_user.h) replays answers queued in advance; the stand-in host builds
// on it to ask a person at the terminal when nothing is queued.
//
// Every call is made on the host's user-interface thread, from inside a call
// of the plug-in, and must answer: a User that has nothing to say answers as a
// user who cancels would (no, no file, the window's Cancel button).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/host_interface.h"
#include "hostkit/dialog_layout.h"

namespace hostkit {

// The plug-in's two kinds, in the parts ShowMessageBox decodes.
static_assert(KF_DIALOG_QUESTION == (KF_DIALOG_BUTTONS_YES_NO | KF_DIALOG_ICON_QUESTION));
static_assert(KF_DIALOG_MESSAGE == (KF_DIALOG_BUTTONS_OK | KF_DIALOG_ICON_EXCLAMATION));

// What the user does next in an open modal dialog.
struct DialogAction {
  enum class Kind { kType, kPress, kCloseWindow };
  Kind kind = Kind::kCloseWindow;
  int32_t id = 0;    // the field typed into, or the button pressed
  std::string text;  // with kType: the field's whole new text
};

// A modal dialog while the host runs it, handed to a User that shows the
// dialog itself (User::RunDialog). Valid for the time of that call; used on
// the host's user-interface thread.
class OpenDialog {
 public:
  virtual const DialogLayout& Layout() const = 0;
  // Each edit field's text as the host holds it, in the order of the
  // layout's edit elements: what the plug-in reads.
  virtual const std::vector<std::string>& Fields() const = 0;
  // Carries out what the user did, as the host carries out a step of
  // NextDialogAction: a kType sets the field the plug-in reads, a press
  // calls the plug-in's command hook, which may show further boxes. True
  // when the dialog has closed with it; it then takes no further action.
  virtual bool Act(const DialogAction& action) = 0;

 protected:
  ~OpenDialog() = default;
};

class User {
 public:
  virtual ~User() = default;
  // A message box with one button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& question) = 0;
  // The host's file selector: the chosen file's full path, or nothing.
  virtual std::optional<std::string> SelectFile(const std::string& title) = 0;
  // The next action in an open dialog. `fields` holds each edit field's text
  // as it stands, in the order of the layout's edit elements.
  virtual DialogAction NextDialogAction(const DialogLayout& layout,
                                        const std::vector<std::string>& fields) = 0;
  // A modal dialog the plug-in asked for could not be shown, for `why`.
  // Nothing to answer; a host may tell the user.
  virtual void DialogNotShown(const std::string& /*why*/) {}

  // The message box the plug-in asked for: `kind` and the answer are those
  // of the Windows message box (KF_DIALOG_BUTTONS_MASK chooses the buttons).
  // By default a Yes/No or Yes/No/Cancel box is AskYesNo and any other kind
  // a ShowMessage with one OK button.
  virtual int32_t ShowMessageBox(const std::string& text, int32_t kind) {
    const int32_t buttons = kind & KF_DIALOG_BUTTONS_MASK;
    if (buttons == KF_DIALOG_BUTTONS_YES_NO || buttons == KF_DIALOG_BUTTONS_YES_NO_CANCEL) {
      return AskYesNo(text) ? KF_ANSWER_YES : KF_ANSWER_NO;
    }
    ShowMessage(text);
    return KF_ANSWER_OK;
  }
  // A User that shows modal dialogs itself runs `dialog` here, acting
  // through it until Act answers that it closed, and answers true. False,
  // as by default, leaves the run to the host, which then asks
  // NextDialogAction for each step.
  virtual bool RunDialog(OpenDialog& /*dialog*/) { return false; }
};

}  // namespace hostkit
