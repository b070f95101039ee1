// Reading and replacing whole files, for set files: a read that refuses
// anything too large, and a write that never leaves a file half-written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "hostkit/set_file.h"

namespace hostkit {

// The whole content of the regular file `file`; nothing when it does not
// exist, is not a regular file, cannot be read or is larger than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file,
                                         std::size_t maxBytes);

// The set file `file` read and parsed: its bindings, or its first fault. A
// file that is missing, a folder or unreadable gets the system's reason; one
// larger than kMaxSetFileBytes its size.
SetFileRead ReadSetFile(const std::filesystem::path& file);

// Makes `file` hold exactly `content`. The bytes go to a new hidden temporary
// file in the same folder, are flushed to the disk, and the temporary file is
// then renamed over `file` in one step. On false the earlier `file`, if any,
// is as it was and the temporary file has been removed.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view content);
// The same; on false `error` holds the system's reason.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view content,
                           std::error_code& error);

}  // namespace hostkit
