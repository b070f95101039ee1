#include "hostkit/streamed_file.h"

#include <string>

namespace hostkit {

namespace {

class StreamErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "hostkit.streamed_file"; }
  std::string message(int value) const override {
    switch (value) {
      case 1: return "a file with more than one name (a hard link): writing it would change its other names too";
      case 2: return "a FIFO that no process reads: writing it would wait for one";
      default: return "a link to nothing: no file is made where it leads";
    }
  }
};

const StreamErrorCategory& Category() {
  static const StreamErrorCategory category;
  return category;
}

}  // namespace

std::error_code HasOtherNames() { return std::error_code(1, Category()); }
std::error_code NobodyReads() { return std::error_code(2, Category()); }
std::error_code LinkToNothing() { return std::error_code(3, Category()); }

bool StreamedFile::Open(const std::filesystem::path& file) {
  Close();
  error_.clear();
  stream_ = platform::OpenStream(file, error_);
  return IsOpen();
}

bool StreamedFile::Write(std::string_view bytes) {
  if (!IsOpen() || error_) return false;
  return platform::WriteToStream(stream_, bytes, error_);
}

void StreamedFile::Close() {
  if (!IsOpen()) return;
  platform::CloseStream(stream_);
  stream_ = platform::kNoStream;
}

}  // namespace hostkit
