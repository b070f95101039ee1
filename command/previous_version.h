// A set's previous version: what its file held before the plug-in last had
// the host write over it, kept beside it (PreviousVersionFile) so that one
// wrong yes loses nothing.
//
// Only the host touches the files, each step with one HostCopyFile. A copy
// that failed may still have written its target, so no step writes over a
// version that no other file holds. User-interface thread only.
#pragma once

#include "host/values.h"

// Copies the set file `setFile` to its previous version, replacing an older
// one. Called right before the set is written over; false when the copy
// failed, and then the set must not be written over.
bool KeepPreviousVersion(const HostPath& setFile);

// Whether `setFile` has a previous version.
bool HasPreviousVersion(const HostPath& setFile);

// The copies that let a set and its previous version change places, in
// their order: the set is parked in its swap file (SwapFile), the previous
// version copied over the set, the parked set over the previous version.
enum class SwapStep { kParkSet, kPreviousOverSet, kParkedOverPrevious, kDone };

// Runs the swap of `setFile` and its previous version from step `from` on,
// so that doing the whole of it twice undoes it; answers the step whose copy
// failed, or kDone. Each copy writes only over a version the steps before it
// put in another file, so a swap that stopped keeps every version as long as
// it goes on from the step it stopped at; one started afresh instead parks
// the set over the swap file, which after kPreviousOverSet or
// kParkedOverPrevious may hold a version alone.
SwapStep SwapWithPreviousVersion(const HostPath& setFile, SwapStep from);
