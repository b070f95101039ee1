#include "host/host_message_boxes.h"

#include "host/host_table.h"

namespace {

// A text the host had no memory for cannot be shown; a question then reads
// as No, so nothing is overwritten on an answer the user never gave.
int32_t ShowBox(const HostString& text, int32_t kind) {
  if (!text.HasHandle()) return 0;
  return hostInterface->message->Show(text.Handle(), kind);
}

}  // namespace

Bool HostQuestion(const HostString& text) {
  return ShowBox(text, KF_DIALOG_QUESTION) == KF_ANSWER_YES ? TRUE : FALSE;
}

void HostMessage(const HostString& text) { ShowBox(text, KF_DIALOG_MESSAGE); }
