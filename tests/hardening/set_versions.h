// The versions of the sets a session must never lose, whatever the host
// refused: what each set file held, and what its previous version held,
// until a later write over the set keeps the set's version in its place.
#pragma once

#include "tests/hardening/session_record.h"

namespace keyfold_hardening {

// Follows every set file of the sets folder ("x.shortcut") through the
// run's steps, from the files laid out on. Each version a set or its
// previous version ("x.shortcut.previous") held is, after every later step,
// still held by the set, its previous version or its swap file
// ("x.shortcut.swap", where a restore parks the set), with one exception:
// a step that kept the set's previous version (copied the set over it) has
// replaced what the previous version held. A step in which the host denied
// a file's existence is not judged: the plug-in writes over what the host
// says is not there as over nothing.
void ExpectNoVersionLost(const SessionRecord& run);

}  // namespace keyfold_hardening
