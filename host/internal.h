// What the binding layer's own sources share, and nothing outside host/
// includes: the host's interface table, where the library lies, and the
// end of the resources. The plug-in's code reaches the host through the C++
// classes and functions of the other headers beside this one.
//
// All of it is the entry's process-wide state (entry.cpp, resources.cpp),
// read and written on the host's user-interface thread only.
#pragma once

#include "host/host_interface.h"
#include "host/values.h"

// Set by the first KF_ACTION_INIT (also when that start is refused) and never
// cleared: the table belongs to the host and stays valid until the library is
// unloaded.
extern const KfHostInterface* hostInterface;

// The folder that holds the library's file: the folder part of the path kept
// at the accepted start, or the empty path when none is kept. Made afresh at
// each call.
HostPath pluginFolder();

// Gives the plug-in's resources back to the host if they are held. For the
// entry's end and unload routines.
void HostFreeResources();
