// Reading a whole file, as the host reads set files, resources and the
// source of a copy: a read that never blocks on a FIFO, never takes a folder
// or a device for a file, and refuses anything too large. Writing goes
// through file_writer.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace hostkit {

// The content of a file read whole, or why there is none.
struct WholeFileRead {
  std::optional<std::string> content;
  // Without content: the system's reason ("No such file or directory",
  // "Is a directory", NotARegularFile()), or nothing when the file is too
  // large, whose size is then in `tooLarge`.
  std::error_code error;
  std::optional<std::uintmax_t> tooLarge;

  // The reason in words: the system's, or for a file too large, of the
  // `kind` ("set file") read with the bound `maxBytes`, "larger than a set
  // file can be (N bytes; at most M)".
  std::string Reason(std::string_view kind, std::size_t maxBytes) const;
};

// The regular file `file` (a link to one is followed) read whole, when it
// holds at most `maxBytes`. The file is opened without blocking and its kind
// and size are judged on the open file, so nothing put at its name in
// between is read; a file that grows while it is read is still caught.
WholeFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// The content alone; nothing when ReadRegularFile has none.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace hostkit
