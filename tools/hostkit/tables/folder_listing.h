// What the host's folder iterator lists.
#pragma once

#include "hostkit/tables/internal.h"

#include <filesystem>
#include <string>
#include <vector>

#include "hostkit/host_options.h"
#include "hostkit/tables/host_values.h"

namespace hostkit::detail {

// Fills `names` and `entries` (as KfBrowser keeps them) with the entries of
// `folder`, never "." or "..", in the options' folder order, with the
// packages they name. False, with both empty, when the folder cannot be
// read.
bool ListFolder(const std::filesystem::path& folder, const HostOptions& options, std::string& names,
                std::vector<KfBrowser::Entry>& entries);

}  // namespace hostkit::detail
