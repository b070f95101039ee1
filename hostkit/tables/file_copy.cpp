/*
 * Copies a file through memory: the source is read in full before the target is written, so an
 * unreadable source never touches the target.
 */
#include "hostkit/tables/file_copy.h"

#include <system_error>

#include "hostkit/file_writer.h"
#include "hostkit/set_file.h"
#include "hostkit/set_file_io.h"

namespace hostkit::detail {

namespace fs = std::filesystem;

std::optional<CopyRefusal> CopyWholeFile(const fs::path& source, const fs::path& target, bool replace) {
  const WholeFileRead read = ReadRegularFile(source, kMaxSetFileBytes);
  // Covers an oversized source too, where Reason gives the size instead of a system error.
  if (!read.content) return CopyRefusal{true, read.Reason(kMaxSetFileBytes)};
  std::error_code error;
  if (WriteWholeFile(target, *read.content, replace ? ExistingTarget::kReplace : ExistingTarget::kKeep, error)) {
    return std::nullopt;
  }
  return CopyRefusal{false, error.message()};
}

}  // namespace hostkit::detail
