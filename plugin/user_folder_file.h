// Paths of files in the host's writable user folder, built afresh at each
// call; building one asks the host about no file.
#pragma once

#include "host/host_path.h"

// <user folder>/<folder>/<name>.<suffix>
HostPath UserFolderFile(const char* folder, const char* name, const char* suffix);
