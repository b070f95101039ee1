// Registers the plug-in's one command, Shortcuts, with the host.
#pragma once

// True when the command is registered, and also when the command's name reads
// empty (no resources): then nothing is made or registered. False when the
// host has no memory or its registration fails. Keeps no pointer to the
// object.
bool RegisterShortcutsCommand();
