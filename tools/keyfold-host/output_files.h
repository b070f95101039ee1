// The files a person names for the host's own output, the trace and the
// window's screenshots, which must never land on data: the rules they are
// held to before anything is written. What writing itself refuses (a FIFO
// nobody reads, a device, a link to nothing) is the writers' own
// (hostkit/streamed_file.h, hostkit/file_writer.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace keyfold_host {

// What the host owns, which no output may overwrite: the user folder and
// the plug-in's folder with everything inside them, and the session's own
// files elsewhere (the script, the trace, the program). Paths are absolute;
// a folder or file that is not there yet is judged by its spelling.
struct HostFiles {
  std::filesystem::path userFolder;
  std::filesystem::path pluginFolder;
  std::vector<std::filesystem::path> files;
};

// Why `file`, given for `what` ("the trace", "the screenshot"), may not be
// written, or nothing: it is a folder; it is one of `owned`'s files or lies
// inside one of its folders, known by what it is, not by how it is spelt (a
// link, a bind mount, "a/../b", a Windows path in the "\\?\" or "\\.\"
// form), walking up from a file not made yet to its nearest existing
// folder (it could overwrite a set, the host's table, the library or its
// resources); or it is a regular file with more than one name (a hard
// link), whose other names would change or lose their file.
std::optional<std::string> WhyNotAnOutputFile(const std::string& what, const std::filesystem::path& file,
                                              const HostFiles& owned);

// Whether the existing or future `path` is `folder` or lies inside it, by
// identity as above; a `folder` that does not exist holds nothing.
bool IsOrIsInside(const std::filesystem::path& path, const std::filesystem::path& folder);

// Whether `file` lies inside `folder`, part by part; on Windows letter case
// and the kind of separator do not count. Both are absolute.
bool InsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace keyfold_host
