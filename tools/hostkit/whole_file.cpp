#include "hostkit/whole_file.h"

#include "hostkit/platform.h"

namespace hostkit {
namespace fs = std::filesystem;

std::string WholeFileRead::Reason(std::string_view kind, std::size_t maxBytes) const {
  if (tooLarge) {
    return "larger than a " + std::string(kind) + " can be (" + std::to_string(*tooLarge) + " bytes; at most " +
           std::to_string(maxBytes) + ")";
  }
  return error.message();
}

WholeFileRead ReadRegularFile(const fs::path& file, std::size_t maxBytes) {
  platform::RegularFileRead found = platform::ReadWholeRegularFile(file, maxBytes);
  WholeFileRead read{std::move(found.content), found.error, found.tooLarge};
  // One byte past the limit was asked for, so a file that grew after its
  // size was taken is still caught.
  if (read.content && read.content->size() > maxBytes) {
    read.tooLarge = read.content->size();
    read.content.reset();
  }
  return read;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::size_t maxBytes) {
  return ReadRegularFile(file, maxBytes).content;
}

}  // namespace hostkit
