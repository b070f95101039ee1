// The numbers through which a host meets the plug-in, for the tests: its
// command and sub-menu ids, its resource ids and the interface's own numbers.
// Each is defined once, in the header of the folder that owns it.
#pragma once

#include "command/shortcuts_ids.h"
#include "host/host_interface.h"
#include "res/resource_ids.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace keyfold_test {

// Every id of res/resource_ids.h by its name there.
const std::map<std::string, int32_t, std::less<>>& ResourceIdsByName();

}  // namespace keyfold_test
