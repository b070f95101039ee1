// Bare file names of shortcut sets: a name with the suffix "shortcut".
#pragma once

#include "host/host_path.h"
#include "host/host_string.h"

// `name` with the suffix "shortcut", e.g. the reserved "startup" and
// "standard". Made afresh at each call: no shared value holds them.
HostPath SetFileName(const char* name);

// The file of a set the user named `name`: the name with ".shortcut" added
// after it, whatever dots it holds, so "Rig v1.2" is "Rig v1.2.shortcut"
// (and not "Rig v1.shortcut", as setting the suffix would make it), and the
// file without its suffix, the set's label, is the name again. Without a
// handle when `name` has none or the host had no memory for the result.
HostPath NamedSetFileName(const HostString& name);
