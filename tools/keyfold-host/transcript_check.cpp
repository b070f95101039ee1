#include "keyfold-host/transcript_check.h"

#include <cerrno>

namespace keyfold_host {

bool TranscriptCheck::Lost() {
  if (reason_) return true;
  errno = 0;
  out_.flush();
  if (out_) return false;
  // The stream keeps no reason; the failed write just made left it in errno.
  reason_ = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
  return true;
}

}  // namespace keyfold_host
