#include "hostkit/whole_file.h"

#include "hostkit/platform.h"

namespace hostkit {
namespace fs = std::filesystem;

std::string WholeFileRead::Reason(std::size_t maxBytes) const {
  if (tooLarge) {
    return "larger than a set file can be (" + std::to_string(*tooLarge) + " bytes; at most " +
           std::to_string(maxBytes) + ")";
  }
  return error.message();
}

WholeFileRead ReadRegularFile(const fs::path& file, std::size_t maxBytes) {
  WholeFileRead read = platform::ReadWholeRegularFile(file, maxBytes);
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

SetFileRead ReadSetFile(const fs::path& file) {
  WholeFileRead read = ReadRegularFile(file, kMaxSetFileBytes);
  if (!read.content) return SetFileRead{std::nullopt, SetFileFault{std::nullopt, read.Reason(kMaxSetFileBytes)}};
  return ReadSetFileText(*read.content);
}

}  // namespace hostkit
