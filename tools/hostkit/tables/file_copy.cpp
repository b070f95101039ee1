/*
 * Reads the whole source into memory before the writer is called, so a source that cannot be read
 * never touches the target.
 */
#include "hostkit/tables/file_copy.h"

#include <system_error>

#include "hostkit/file_writer.h"
#include "hostkit/set_file_format.h"
#include "hostkit/whole_file.h"

namespace hostkit::detail {

namespace fs = std::filesystem;

std::optional<CopyRefusal> CopyWholeFile(const fs::path& source, const fs::path& target, bool replace,
                                         std::string& note) {
  const WholeFileRead read = ReadRegularFile(source, kMaxSetFileBytes);
  if (!read.content) return CopyRefusal{true, read.Reason("set file", kMaxSetFileBytes)};
  WriteOutcome written =
      WriteWholeFile(target, *read.content, replace ? ExistingTarget::kReplace : ExistingTarget::kKeep);
  // Only a copy made sets `note`; after a refusal it still holds what the caller had in it.
  if (written.written) {
    note = std::move(written.note);
    return std::nullopt;
  }
  return CopyRefusal{false, written.error.message()};
}

}  // namespace hostkit::detail
