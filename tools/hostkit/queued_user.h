// QueuedUser: a User whose answers are queued in advance: yes/no answers,
// files to choose in the selector, and steps in dialogs, each taken in turn
// by the first question, selector or dialog that asks.
//
// With nothing queued it asks UnqueuedAnswer, UnqueuedFile or
// UnqueuedDialogStep, which a derived user may answer (a person at a
// terminal); when they have nothing to say either, it backs out as a user
// who cancels would: No, no file, and in a dialog the Cancel button, then,
// should the dialog stay open, the window's close box at every further step
// until it is given a step again. It records what it was shown and what it
// chose.
//
// For hosts driven by a program or a script (tests, fuzzing, the stand-in
// host); not synchronised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/host_interface.h"
#include "hostkit/user.h"

namespace hostkit {

class QueuedUser : public User {
 public:
  // As the field of a queued kType step: the dialog's first edit field,
  // whatever its id in the layout shown. A step that finds no edit field
  // is handed to the host with this id, which names no field.
  static constexpr int32_t kFirstEditField = -1;

  // ---- what the user will do, each queue in order -------------------------
  std::deque<DialogAction> dialog;
  std::deque<bool> answers;
  std::deque<std::optional<std::string>> files;

  // Queue a step, for chaining: user.Type("name").PressOk().
  // Types `text` (the field's whole new text) into the first edit field.
  QueuedUser& Type(std::string text);
  QueuedUser& Press(int32_t button);
  QueuedUser& PressOk() { return Press(KF_COMMAND_OK); }
  QueuedUser& PressCancel() { return Press(KF_COMMAND_CANCEL); }
  QueuedUser& CloseWindow();
  QueuedUser& Answer(bool yes);
  QueuedUser& Choose(std::string file);
  QueuedUser& ChooseNothing();

  // Queued answers and steps not yet asked for.
  std::size_t Pending() const { return dialog.size() + answers.size() + files.size(); }
  // True when every queued answer and step was used.
  bool Spent() const { return Pending() == 0; }

  // ---- what the user saw and chose ------------------------------------------
  std::vector<std::string> messages;        // message boxes, in order
  std::vector<std::string> questions;       // questions, in order
  std::vector<std::string> selectorTitles;  // file selectors opened
  std::vector<std::string> chosen;          // files chosen in the selector
  std::vector<std::string> dialogTitles;    // one per dialog step asked for
  // What each dialog step found in the edit fields.
  std::vector<std::vector<std::string>> fieldsSeen;

  // Empties the queues and the record; the next back-out starts with Cancel.
  void Reset();
  // Empties the record alone, keeping the queues: a user that lasts a whole
  // session drops what it no longer needs, so that its memory stays flat.
  void ForgetSeen();

  // ---- User ------------------------------------------------------------------
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
  std::optional<std::string> SelectFile(const std::string& title) override;
  DialogAction NextDialogAction(const DialogLayout& layout,
                                const std::vector<std::string>& fields) override;

 protected:
  // Asked when the queue in question is empty; nothing means the user backs
  // out. A dialog step typing into kFirstEditField is resolved as a queued
  // one is.
  virtual std::optional<bool> UnqueuedAnswer(const std::string& /*question*/) { return std::nullopt; }
  virtual std::optional<std::string> UnqueuedFile(const std::string& /*title*/) { return std::nullopt; }
  virtual std::optional<DialogAction> UnqueuedDialogStep(const DialogLayout& /*layout*/,
                                                         const std::vector<std::string>& /*fields*/) {
    return std::nullopt;
  }
  // True when the user has pressed Cancel to back out and taken no step
  // since: the next back-out is the close box.
  bool BackingOut() const { return backingOut_; }

 private:
  DialogAction BackOut();

  bool backingOut_ = false;
};

}  // namespace hostkit
