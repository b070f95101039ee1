#include "host/host_message_boxes.h"

#include "host/hook_scope.h"
#include "host/host_table.h"

Bool HostQuestion(const HostString& text) {
  // A question is asked only of a hook that can still act on the answer;
  // after a lost value the hook fails instead, so a No read here is never
  // taken for the user's.
  if (HostValueMissing() || !text.HasHandle()) return FALSE;
  return hostInterface->message->Show(text.Handle(), KF_DIALOG_QUESTION) == KF_ANSWER_YES;
}

void HostMessage(const HostString& text) {
  if (!text.HasHandle()) return;
  hostInterface->message->Show(text.Handle(), KF_DIALOG_MESSAGE);
  NoteFailureShown();
}
