// Whether a typed set name keeps a save inside the sets folder.
#pragma once

#include "host/host_path.h"
#include "host/host_string.h"
#include "host/host_types.h"

// TRUE when `name` is one bare file name: it holds no "/" or "\" (both count
// on every build), starts with no drive prefix (a letter and ":"), is neither
// "." nor "..", and the host's join keeps it as the last component of
// `setsFolder` unchanged. Anything else goes through as typed, spaces and the
// reserved names included. An empty name is not judged here.
Bool IsBareSetName(const HostString& name, const HostPath& setsFolder);
