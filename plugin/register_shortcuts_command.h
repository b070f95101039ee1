// Registers the plug-in's one command, Shortcuts, with the host.
#pragma once

#include "host/host_types.h"

// TRUE when the command is registered, and also when the command's name reads
// empty (no resources): then nothing is made or registered. FALSE when the
// host has no memory or its registration fails. Keeps no pointer to the
// object.
Bool RegisterShortcutsCommand();
