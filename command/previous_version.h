// A set's previous version: what its file held before the plug-in last had
// the host write over it, kept beside it (PreviousVersionFile) so that one
// wrong yes loses nothing.
//
// Only the host touches the files: each step is one HostCopyFile, which
// leaves its target as it was when it fails. User-interface thread only.
#pragma once

#include "host/values.h"

// Copies the set file `setFile` to its previous version, replacing an older
// one. Called right before the set is written over; false when the copy
// failed, and then the set must not be written over.
bool KeepPreviousVersion(const HostPath& setFile);

// Whether `setFile` has a previous version.
bool HasPreviousVersion(const HostPath& setFile);

// Lets `setFile` and its previous version change places, so that doing it
// twice undoes it. The set is first parked in its swap file (SwapFile), then
// the previous version copied over the set, then the parked set over the
// previous version. False when a copy failed: every version then still lies
// in one of the three files, the one about to be written over untouched.
bool SwapWithPreviousVersion(const HostPath& setFile);
