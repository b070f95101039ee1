// The host's file services. Each answers before the caller goes on; the file
// selector answers when the user has closed it. User-interface thread only.
#pragma once

#include "host/host_interface.h"
#include "host/host_path.h"
#include "host/host_string.h"
#include "host/host_types.h"

// Path selector of the host's writable user folder.
inline constexpr Int32 HOST_FOLDER_USER = KF_FOLDER_USER;

// The folder the host knows under `selector`; a path without a handle (no
// path at all, which fails the hook) if none.
HostPath HostGetFolder(Int32 selector);
// TRUE when `path` exists: as a folder with isFolder 1, as a file with 0.
Bool HostFileExists(const HostPath& path, Bool isFolder);
// TRUE when `target` holds a complete copy of `source`.
Bool HostCopyFile(const HostPath& source, const HostPath& target, Int32 flags);
// Lets the user choose a file; TRUE when one was chosen, which `path` then
// holds. FALSE when the user cancelled, or when the selector was not shown
// because the hook has lost a host value.
Bool HostSelectFile(HostPath& path, Int32 mode, Int32 flags, const HostString& title);
