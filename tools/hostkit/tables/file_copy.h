// The host's file copy: whole or not at all, through the host's one writer.
#pragma once

#include "hostkit/tables/internal.h"

#include <filesystem>
#include <optional>
#include <string>

namespace hostkit::detail {

// Copies the regular file `source` to `target`. The source is opened
// without blocking and judged on the open file: a FIFO, a device or a
// folder put at its name is refused, never waited on, and so is a file
// larger than a set file can be, since this host copies set files. The
// target is written by WriteWholeFile (file_writer.h); an existing target
// is replaced only when `replace` is true. On any refusal the target is as
// it was and no temporary file stays behind.
struct CopyRefusal {
  bool atSource = false;  // the source could not be read; else the target not written
  std::string reason;     // the system's reason, or the source's size
};
// `note` gets the writer's note of a copy made (WriteOutcome::note).
std::optional<CopyRefusal> CopyWholeFile(const std::filesystem::path& source,
                                         const std::filesystem::path& target, bool replace, std::string& note);

}  // namespace hostkit::detail
