// A folder listed through a host's folder iterator (KfBrowserTable) exactly
// as the set catalogue lists its sets folder: the folder as a host path
// value, one step per entry, the folder, hidden and package questions asked
// in turn until one says yes, and the bare name of every remaining entry
// fetched into a fresh host path value. What is left is the host's own cost
// of a listing, without the plug-in.
//
// Call on the host's user-interface thread, with the host alive.
#pragma once

#include <optional>
#include <string>

#include "host/host_interface.h"

namespace keyfold_bench {

struct HostListing {
  int entries = 0;  // steps that landed on an entry
  int folders = 0;
  int hidden = 0;
  int named = 0;  // entries whose name was fetched
};

// Nothing when the host gave no iterator or no path value.
std::optional<HostListing> ListThroughHost(const KfHostInterface& host, const std::string& folder);

}  // namespace keyfold_bench
