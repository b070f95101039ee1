// The numbers through which a host meets the plug-in, for the tests: its
// command and sub-menu ids, its resource ids and the interface's own numbers.
// Each is defined once, in the header of the folder that owns it.
#pragma once

#include "command/shortcuts_ids.h"
#include "host/host_interface.h"
#include "res/resource_ids.h"
