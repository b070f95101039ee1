// The host's message boxes. Each shows and answers when the user has closed
// it; user-interface thread only.
#pragma once

#include "host/host_string.h"
#include "host/host_types.h"

// A question with Yes and No; TRUE only for Yes. Not asked (FALSE) once the
// hook has lost a host value.
Bool HostQuestion(const HostString& text);
// A message with one button: the report of a failure. Shown also after a
// lost value, unless the text itself is missing.
void HostMessage(const HostString& text);
