// The files a person names for the host's own output, the trace and the
// window's screenshots, which must never land on data: the rules they are
// held to before anything is written. What writing itself refuses (a FIFO
// nobody reads, a device, a link to nothing) is the writers' own
// (hostkit/streamed_file.h, hostkit/file_writer.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace keyfold_host {

// Why `file`, given for `what` ("the trace", "the screenshot"), may not be
// written, or nothing: it is a folder; it lies inside the user folder or
// the plug-in's folder, links followed (it could overwrite a set, the
// host's table, the library or its resources); or it is a regular file with
// more than one name (a hard link), whose other names would change or lose
// their file. The folders are absolute.
std::optional<std::string> WhyNotAnOutputFile(const std::string& what, const std::filesystem::path& file,
                                              const std::filesystem::path& userFolder,
                                              const std::filesystem::path& pluginFolder);

}  // namespace keyfold_host
