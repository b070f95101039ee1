// The host's interface table, for the binding layer's own sources only.
// Nothing outside host/ includes this header: the plug-in's code reaches the
// host through the C++ classes and functions declared beside it.
#pragma once

#include "host/host_interface.h"

// Set by the first action 1 (also when that start is refused) and never
// cleared: the table belongs to the host and stays valid until the library is
// unloaded. Read and written on the host's user-interface thread only.
extern const KfHostInterface* hostInterface;
