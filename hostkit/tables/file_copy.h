// The host's file copy: whole or not at all.
#pragma once

#include "hostkit/tables/internal.h"

#include <filesystem>
#include <optional>
#include <string>

namespace hostkit::detail {

// Copies the regular file `source` to `target` through a hidden temporary
// file beside the target, renamed into place at the end. An existing target
// is replaced only when `replace` is true; without it, and on any failure,
// the target is as it was and no temporary file stays behind.
struct CopyRefusal {
  bool atSource = false;  // the source could not be read; else the target not written
  std::string reason;     // the system's reason
};
std::optional<CopyRefusal> CopyWholeFile(const std::filesystem::path& source,
                                         const std::filesystem::path& target, bool replace);

}  // namespace hostkit::detail
