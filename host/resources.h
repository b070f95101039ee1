// The plug-in's own resources (string table and dialog layouts), loaded from
// the plug-in's folder on request and given back at the last end.
// User-interface thread only.
#pragma once

#include "host/dialog.h"
#include "host/values.h"

// The first call asks the host to load the resources in the plug-in's folder
// and answers whether it gave them. Later calls never load again: they answer
// whether the resources are still held (false after a failed first load and
// after the last end). A first call that has no memory even for the folder's
// path answers false and leaves the load to the next call.
bool HostInitResources();
// The text of string resource `id`; the empty text without resources or for
// an unknown id.
HostString HostLoadString(Int32 id);
// Builds the dialog's layout from dialog resource `id` (`flags`
// KF_LAYOUT_DEFAULT); true when built.
bool HostLoadDialogResource(GeDialog& dialog, Int32 id, Int32 flags);
