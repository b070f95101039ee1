// What the host's folder iterator lists.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "hostkit/host.h"
#include "hostkit/tables/host_values.h"

namespace hostkit::detail {

// The entries of `folder` (never "." or ".."), in the given order; nothing
// when the folder cannot be read.
std::optional<std::vector<KfBrowser::Entry>> ListFolder(const std::filesystem::path& folder,
                                                        FolderOrder order);

}  // namespace hostkit::detail
