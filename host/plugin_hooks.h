// The plug-in's answers to the host's life cycle. The entry (c4d_main)
// calls them; the plug-in defines them. All run on the thread that called the
// entry, one at a time and to completion.
#pragma once

#include "host/host_interface.h"
#include "host/host_types.h"

// The plug-in messages that OnMessage handles.
inline constexpr Int32 HOST_MSG_INIT_RESOURCES = KF_MSG_INIT_RESOURCES;
inline constexpr Int32 HOST_MSG_RELOAD_STARTUP_SET = KF_MSG_RELOAD_STARTUP_SET;

// The plug-in is to start; TRUE when it has started.
Bool OnStart();
// The plug-in is to end; runs before its resources are given back.
void OnEnd();
// A plug-in message; TRUE when it was handled. `data` is the host's and is
// never read.
Bool OnMessage(Int32 id, void* data);
