/*
 * Each question takes the front entry of its own queue, so entries are used in the order they were
 * pushed, and one queue running dry leaves the others untouched.
 */
#include "fuzz/fuzz_user.h"

namespace keyfold_fuzz {

bool FuzzUser::AskYesNo(const std::string&) {
  if (answers.empty()) return false;
  const bool yes = answers.front();
  answers.pop_front();
  return yes;
}

std::optional<std::string> FuzzUser::SelectFile(const std::string&) {
  if (files.empty()) return std::nullopt;
  std::optional<std::string> file = files.front();
  files.pop_front();
  // A queued nullopt is used up as well, but leaves no record.
  if (file) chosen.push_back(*file);
  return file;
}

hostkit::DialogAction FuzzUser::NextDialogAction(const hostkit::DialogLayout&,
                                                 const std::vector<std::string>&) {
  if (!dialog.empty()) {
    hostkit::DialogAction action = dialog.front();
    dialog.pop_front();
    return action;
  }
  hostkit::DialogAction backOut;
  backOut.kind = cancelNext_ ? hostkit::DialogAction::Kind::kPress : hostkit::DialogAction::Kind::kCloseWindow;
  backOut.id = 2;
  // Flips only on a step that was not queued, and carries over into the next dialog.
  cancelNext_ = !cancelNext_;
  return backOut;
}

}  // namespace keyfold_fuzz
