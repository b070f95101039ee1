// The user of the contract tests: hostkit's QueuedUser, queued through its
// chaining calls (user.Type("name").PressOk(), user.Answer(true)) and read
// back through its record (user.messages, user.dialogTitles, user.Spent()).
#pragma once

#include "hostkit/queued_user.h"

namespace keyfold_test {

using ScriptedUser = hostkit::QueuedUser;

}  // namespace keyfold_test
