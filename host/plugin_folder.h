// Where the library lies. Entry state, user-interface thread only.
#pragma once

#include "host/host_path.h"

// The folder that holds the library's file: the folder part of the path kept
// at the accepted start, or the empty path when none is kept. Made afresh at
// each call.
HostPath pluginFolder();
