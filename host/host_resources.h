// The plug-in's own resources (string table and dialog layouts), loaded from
// the plug-in's folder on request and given back at the last end.
// User-interface thread only.
#pragma once

#include "host/ge_dialog.h"
#include "host/host_string.h"
#include "host/host_types.h"

// The first call asks the host to load the resources in the plug-in's folder
// and answers whether it gave them. Later calls never load again: they answer
// whether the resources are still held (FALSE after a failed first load and
// after the last end). A first call that has no memory even for the folder's
// path answers FALSE and leaves the load to the next call.
Bool HostInitResources();
// The text of string resource `id`; the empty text without resources or for
// an unknown id.
HostString HostLoadString(Int32 id);
// Builds the dialog's layout from dialog resource `id`; TRUE when built.
Bool HostLoadDialogResource(GeDialog& dialog, Int32 id, Int32 flags);

// Gives the resources back to the host if they are held. For the entry's end
// and unload routines.
void HostFreeResources();
