// The plug-in's answers to the host's life cycle. The entry (c4d_main, in
// entry.cpp, the library's one export) calls them; the plug-in defines them.
// All run on the thread that called the entry, one at a time and to
// completion.
#pragma once

#include "host/host_interface.h"
#include "host/values.h"

// The plug-in is to start; true when it has started.
bool OnStart();
// The plug-in is to end; runs before its resources are given back.
void OnEnd();
// A plug-in message (KF_MSG_INIT_RESOURCES, KF_MSG_RELOAD_STARTUP_SET, ...);
// true when it was handled. `data` is the host's and is never read.
bool OnMessage(Int32 id, void* data);
