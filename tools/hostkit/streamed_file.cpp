/*
 * Holds one platform stream and the first error met on it, which outlives the stream until the
 * next Open.
 */
#include "hostkit/streamed_file.h"

namespace hostkit {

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

bool StreamedFile::Finish() {
  if (!IsOpen()) return !error_;
  std::error_code why;
  const bool finished = platform::FinishStream(stream_, why);
  stream_ = platform::kNoStream;
  // After a failed write the stream is still finished, but Error() keeps the write's reason.
  if (!finished && !error_) error_ = why;
  return !error_;
}

void StreamedFile::Close() {
  if (!IsOpen()) return;
  platform::CloseStream(stream_);
  stream_ = platform::kNoStream;
}

}  // namespace hostkit
