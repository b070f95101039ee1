/*
 * Reads a whole regular file under a size limit and reports either its content, a system error or
 * the size that was too large. ReadOpened does the platform's part, ReadRegularFile checks the
 * limit again on what was really read, and ReadWholeFile and ReadSetFile build on that.
 * ReadSetFile passes the text on to ReadSetFileText, or turns the failure into a fault with a
 * readable reason.
 */
#include "hostkit/set_file_io.h"

#include <cerrno>
#include <fstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hostkit {
namespace fs = std::filesystem;

namespace {

std::error_code LastSystemError() {
  // An error_code of 0 would mean success, so a failure that left errno at 0 becomes EIO.
  return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

WholeFileRead Refused(std::error_code error) { return WholeFileRead{std::nullopt, error, std::nullopt}; }

#ifdef _WIN32

// Windows has no FIFOs in its file system, and opening a folder fails, so
// the kind is asked first and the stream does the rest.
WholeFileRead ReadOpened(const fs::path& file, std::size_t maxBytes) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (error) return Refused(error);
  if (fs::is_directory(status)) return Refused(std::make_error_code(std::errc::is_a_directory));
  if (!fs::is_regular_file(status)) return Refused(NotARegularFile());
  // Cleared so that a stream that fails without setting errno reports EIO, not some earlier call's
  // error.
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) return Refused(LastSystemError());
  std::string content(maxBytes + 1, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  // Only bad() counts as failure: a file shorter than the buffer sets eof and fail, which is the
  // normal case here.
  if (in.bad()) return Refused(LastSystemError());
  content.resize(static_cast<std::size_t>(in.gcount()));
  return WholeFileRead{std::move(content), {}, std::nullopt};
}

#else

WholeFileRead ReadOpened(const fs::path& file, std::size_t maxBytes) {
  int fd;
  do {
    // Without blocking: a FIFO put at the name would otherwise wait for a
    // writer forever.
    fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Refused(LastSystemError());
  struct stat opened {};
  WholeFileRead read;
  if (::fstat(fd, &opened) != 0) {
    read = Refused(LastSystemError());
  } else if (S_ISDIR(opened.st_mode)) {
    read = Refused(std::make_error_code(std::errc::is_a_directory));
  } else if (!S_ISREG(opened.st_mode)) {
    read = Refused(NotARegularFile());
  } else if (static_cast<std::uintmax_t>(opened.st_size) > maxBytes) {
    // Not an error code: error stays empty and the size alone tells the caller why there is no
    // content.
    read.tooLarge = static_cast<std::uintmax_t>(opened.st_size);
  } else {
    // With maxBytes 10 the buffer holds 11: a 10-byte file ends on a read of 0, while one that has
    // grown fills all 11 and ReadRegularFile refuses it.
    std::string content(maxBytes + 1, '\0');
    std::size_t got = 0;
    while (got < content.size()) {
      const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n < 0) read = Refused(LastSystemError());
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    // A read that failed midway drops the bytes already got, so content is never a silent
    // fragment.
    if (!read.error) {
      content.resize(got);
      read.content = std::move(content);
    }
  }
  ::close(fd);
  return read;
}

#endif

}  // namespace

std::string WholeFileRead::Reason(std::size_t maxBytes) const {
  // Asked first, because error is empty in this case and its message would speak of success.
  if (tooLarge) {
    return "larger than a set file can be (" + std::to_string(*tooLarge) + " bytes; at most " +
           std::to_string(maxBytes) + ")";
  }
  return error.message();
}

WholeFileRead ReadRegularFile(const fs::path& file, std::size_t maxBytes) {
  WholeFileRead read = ReadOpened(file, maxBytes);
  // One byte past the limit was asked for, so a file that grew after its
  // size was taken is still caught.
  if (read.content && read.content->size() > maxBytes) {
    // The count of bytes read, at most maxBytes + 1, not the file's full size.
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
