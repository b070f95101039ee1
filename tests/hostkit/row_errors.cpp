/*
 * Holds one fixed table that pairs system calls with the error codes a test can make them fail
 * with, in a Windows or a POSIX form chosen at compile time. A test takes codes from the table,
 * makes a call fail with one, and compares the reason it gets back through SameReason, which on
 * Windows builds on ReasonFor. Codes for which IsInterruption is true need other expectations, as
 * they are retried and not reported.
 */
#include "tests/hostkit/row_errors.h"

#ifdef _WIN32
#include "hostkit/windows_headers.h"
#else
#include <cerrno>
#endif

namespace keyfold_test {

// Built on the first call and kept until the program ends, so references to it and its rows stay
// valid.
const std::vector<RowErrors>& AllRowErrors() {
#ifdef _WIN32
  static const std::vector<RowErrors> rows = {
      {"GetFileAttributesW", {ERROR_ACCESS_DENIED, ERROR_IO_DEVICE}},
      {"GetFileAttributesExW", {ERROR_ACCESS_DENIED, ERROR_IO_DEVICE}},
      {"CreateFileW", {ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ERROR_IO_DEVICE, ERROR_FILE_EXISTS}},
      {"WriteFile", {ERROR_DISK_FULL, ERROR_IO_DEVICE}},
      {"FlushFileBuffers", {ERROR_DISK_FULL, ERROR_IO_DEVICE}},
      // CloseHandle fails only for a handle that is not open.
      {"MoveFileExW", {ERROR_DISK_FULL, ERROR_IO_DEVICE, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION}},
      {"DeleteFileW", {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION}},
      {"FindFirstFileExW", {ERROR_ACCESS_DENIED, ERROR_IO_DEVICE}},
      {"GetFileInformationByHandle", {ERROR_IO_DEVICE}},
      {"FindNextFileW", {ERROR_IO_DEVICE}},
      {"SetEndOfFile", {ERROR_DISK_FULL, ERROR_IO_DEVICE}},
      {"CreateDirectoryW", {ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ERROR_IO_DEVICE}},
      {"RemoveDirectoryW", {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION}},
      // FindClose fails only for a search that is not open; the clock and
      // GetFileType cannot.
  };
#else
  // EINTR is listed where the call is to be tried with an interruption; readdir, fstatat, closedir
  // and clock_gettime go without.
  static const std::vector<RowErrors> rows = {
      {"lstat", {EACCES, EIO, EINTR}},
      {"open", {ENOSPC, EIO, EACCES, EMFILE, EEXIST, EINTR}},
      {"flock", {ENOLCK, EWOULDBLOCK, EINTR}},
      {"fstat", {EIO, EINTR}},
      {"write", {ENOSPC, EIO, EINTR}},
      {"fchown", {EPERM, EIO, EINTR}},
      {"fchmod", {EPERM, EIO, EINTR}},
      {"fsync", {EIO, ENOSPC, EINTR}},
      {"rename", {EACCES, EIO, ENOSPC, EINTR}},
      // EINVAL where the file system, ENOSYS where the kernel has no rename
      // that never replaces.
      {"renameat2", {EACCES, EIO, ENOSPC, EINVAL, ENOSYS, EINTR}},
      {"link", {EACCES, EIO, ENOSPC, EINTR}},
      {"unlink", {EACCES, EIO, EINTR}},
      {"mkdir", {ENOSPC, EIO, EACCES, EINTR}},
      {"rmdir", {EACCES, EIO, EINTR}},
      {"ftruncate", {EIO, EINTR}},
      {"fcntl", {EINTR}},
      {"close", {EIO, EINTR}},
      {"opendir", {EACCES, EIO, EMFILE, EINTR}},
      {"readdir", {EIO}},
      {"fstatat", {EIO}},
      {"closedir", {EIO}},
      {"clock_gettime", {EINVAL}},
  };
#endif
  return rows;
}

const std::vector<int>& ErrorsOf(const std::string& row) {
  // Static, because the function returns a reference. A misspelt row also ends here, and a loop
  // over its errors then runs zero times.
  static const std::vector<int> none;
  for (const RowErrors& errors : AllRowErrors()) {
    if (row == errors.row) return errors.errors;
  }
  return none;
}

std::error_code ReasonFor(int error) {
#ifdef _WIN32
  // Three codes become generic ones, so ERROR_DISK_FULL equals errc::no_space_on_device; others,
  // such as ERROR_IO_DEVICE, keep their Windows number.
  switch (error) {
    case ERROR_DISK_FULL: return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_ACCESS_DENIED: return std::make_error_code(std::errc::permission_denied);
    case ERROR_FILE_EXISTS: return std::make_error_code(std::errc::file_exists);
    default: return std::error_code(error, std::system_category());
  }
#else
  return std::error_code(error, std::generic_category());
#endif
}

bool SameReason(const std::error_code& given, int error) {
#ifdef _WIN32
  return given == ReasonFor(error);
#else
  // Comparing with a condition lets an errno value match in the system category as well as the
  // generic one; two error codes would also need equal categories.
  return given == std::error_condition(error, std::generic_category());
#endif
}

bool IsInterruption(int error) {
#ifdef _WIN32
  (void)error;
  // The Windows rows contain no interruption.
  return false;
#else
  return error == EINTR;
#endif
}

}  // namespace keyfold_test
