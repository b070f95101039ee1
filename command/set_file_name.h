// Bare file names of shortcut sets: a name with the suffix "shortcut".
#pragma once

#include "host/host_path.h"

// `name` with the suffix "shortcut", e.g. the reserved "startup" and
// "standard". Made afresh at each call: no shared value holds them.
HostPath SetFileName(const char* name);
