// Registering a command with the host. User-interface thread only.
#pragma once

#include "host/command_data.h"
#include "host/host_string.h"
#include "host/host_types.h"

// Registers `object` as command `id`, with its name, info flags, help text and
// the icon loaded from the file `iconFileName` in the folder "res" of the
// plug-in's folder. Answers TRUE when the host registered it.
//
// Ownership: `object` (made with HostNew) passes to this call whatever
// happens. On TRUE the host owns it and destroys it at shutdown; on FALSE
// (null object, a host value missing in the calling hook, icon not loaded,
// host refusal) it has already been destroyed
// and its memory given back. The caller keeps no pointer to it either way.
// The host copies the texts and the icon.
Bool HostRegisterCommand(Int32 id, const HostString& name, Int32 info, const HostString& iconFileName,
                         const HostString& help, CommandData* object);
