// The host's keyboard-shortcut table. The host alone reads and writes set
// files; the plug-in only names them. User-interface thread only.
#pragma once

#include "host/host_interface.h"
#include "host/host_path.h"
#include "host/host_types.h"

// The add flag of a load that replaces the host's table with the set.
inline constexpr Int32 HOST_SHORTCUTS_REPLACE = KF_SHORTCUTS_REPLACE;

// Replaces (add 0) or extends (add 1) the host's table from a set file; TRUE
// when it was loaded, FALSE leaves the table as it was.
Bool HostLoadShortcutSet(const HostPath& file, Int32 add);
// Writes the host's table to a set file; FALSE leaves any earlier file of
// that name as it was.
Bool HostSaveShortcutSet(const HostPath& file);
// Tells the host's interface that its state changed.
Bool HostPostUpdate(Int32 flags);
