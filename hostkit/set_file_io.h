// Reading and replacing whole files, for set files: a read that refuses
// anything too large, and a write that never leaves a file half-written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hostkit {

// The whole content of the regular file `file`; nothing when it does not
// exist, is not a regular file, cannot be read or is larger than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file,
                                         std::size_t maxBytes);

// Makes `file` hold exactly `content`. The bytes go to a new hidden temporary
// file in the same folder, are flushed to the disk, and the temporary file is
// then renamed over `file` in one step. On false the earlier `file`, if any,
// is as it was and the temporary file has been removed.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace hostkit
