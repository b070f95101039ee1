// The raw calls beneath platform.h, as one table: each call that the file
// writer, its cleanup, the folders, the streamed files and the folder
// listings make is a named row that holds the function called now and the
// system's own. Their platform parts (platform_posix.cpp,
// platform_windows.cpp) call the system only through these rows, so a test
// can put a function of its own in any row and see every call, with its
// real arguments and flags, or make any call fail, stop or be journalled.
//
// With platform.h this header is the operating-system layer: platform.h
// says what hostkit asks of the system, this table how each call is made,
// and both include the system's and the standard headers alone.
//
// Rules of the table:
// - A row may be swapped only while no write, listing or cleanup runs on
//   any thread: rows are plain pointers, read without a lock. Swapping is
//   for tests; hostkit itself never changes a row.
// - ScopedRow swaps a row for its lifetime and puts back what was there.
// - What a row hands out (a file descriptor, a DIR*, a HANDLE) belongs to
//   the caller, which gives it back through the matching row (close,
//   closedir, CloseHandle, FindClose); a replacement that answers without
//   calling the system hands out nothing that needs giving back, and a
//   replacement that opens something of its own keeps it.
// - A replacement fails as the system fails: the call's failure value with
//   errno (POSIX) or the thread's last error (Windows) set.
#pragma once

#ifdef _WIN32
#include "hostkit/windows_headers.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>
#endif

namespace hostkit::os {

// X(name, return type, (parameters), (arguments)): one line a row, in the
// order of the table. The name is the system's own; fcntl's row takes the
// one integer argument of the commands the writer gives it.
#ifdef _WIN32
#define HOSTKIT_SYSTEM_CALLS(X)                                                                              \
  X(GetFileAttributesW, DWORD, (LPCWSTR path), (path))                                                       \
  X(GetFileAttributesExW, BOOL, (LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID information),            \
    (path, level, information))                                                                              \
  X(CreateFileW, HANDLE,                                                                                     \
    (LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security, DWORD disposition,           \
     DWORD attributes, HANDLE model),                                                                        \
    (path, access, sharing, security, disposition, attributes, model))                                       \
  X(WriteFile, BOOL, (HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED overlapped),     \
    (file, bytes, size, written, overlapped))                                                                \
  X(FlushFileBuffers, BOOL, (HANDLE file), (file))                                                           \
  X(CloseHandle, BOOL, (HANDLE handle), (handle))                                                            \
  X(MoveFileExW, BOOL, (LPCWSTR from, LPCWSTR to, DWORD flags), (from, to, flags))                           \
  X(DeleteFileW, BOOL, (LPCWSTR path), (path))                                                               \
  X(GetFileInformationByHandle, BOOL, (HANDLE file, LPBY_HANDLE_FILE_INFORMATION information),                \
    (file, information))                                                                                     \
  X(GetFileType, DWORD, (HANDLE file), (file))                                                               \
  X(SetEndOfFile, BOOL, (HANDLE file), (file))                                                               \
  X(CreateDirectoryW, BOOL, (LPCWSTR path, LPSECURITY_ATTRIBUTES security), (path, security))                \
  X(RemoveDirectoryW, BOOL, (LPCWSTR path), (path))                                                          \
  X(FindFirstFileExW, HANDLE,                                                                                \
    (LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID found, FINDEX_SEARCH_OPS search, LPVOID filter,       \
     DWORD flags),                                                                                           \
    (pattern, level, found, search, filter, flags))                                                          \
  X(FindNextFileW, BOOL, (HANDLE search, LPWIN32_FIND_DATAW found), (search, found))                         \
  X(FindClose, BOOL, (HANDLE search), (search))                                                              \
  X(GetSystemTimeAsFileTime, void, (LPFILETIME now), (now))
#else
#define HOSTKIT_SYSTEM_CALLS(X)                                                                              \
  X(lstat, int, (const char* path, struct stat* status), (path, status))                                     \
  X(open, int, (const char* path, int flags, mode_t mode), (path, flags, mode))                              \
  X(flock, int, (int fd, int operation), (fd, operation))                                                    \
  X(fstat, int, (int fd, struct stat* status), (fd, status))                                                 \
  X(write, ssize_t, (int fd, const void* bytes, size_t size), (fd, bytes, size))                             \
  X(fchown, int, (int fd, uid_t owner, gid_t group), (fd, owner, group))                                     \
  X(fchmod, int, (int fd, mode_t mode), (fd, mode))                                                          \
  X(fsync, int, (int fd), (fd))                                                                              \
  X(rename, int, (const char* from, const char* to), (from, to))                                             \
  X(renameat2, int, (int fromFolder, const char* from, int toFolder, const char* to, unsigned flags),        \
    (fromFolder, from, toFolder, to, flags))                                                                 \
  X(link, int, (const char* from, const char* to), (from, to))                                               \
  X(unlink, int, (const char* path), (path))                                                                 \
  X(mkdir, int, (const char* path, mode_t mode), (path, mode))                                               \
  X(rmdir, int, (const char* path), (path))                                                                  \
  X(ftruncate, int, (int fd, off_t size), (fd, size))                                                        \
  X(fcntl, int, (int fd, int command, int argument), (fd, command, argument))                                \
  X(close, int, (int fd), (fd))                                                                              \
  X(opendir, DIR*, (const char* path), (path))                                                               \
  X(readdir, struct dirent*, (DIR * folder), (folder))                                                       \
  X(fstatat, int, (int folder, const char* name, struct stat* status, int flags), (folder, name, status, flags)) \
  X(closedir, int, (DIR * folder), (folder))                                                                 \
  X(clock_gettime, int, (clockid_t clock, struct timespec* now), (clock, now))
#endif

template <typename Signature>
struct Row;

template <typename Result, typename... Parameters>
struct Row<Result(Parameters...)> {
  using Function = Result (*)(Parameters...);

  const char* name;
  Function current;  // what is called: the system's own unless a test swapped it
  Function system;   // the system's own

  Result operator()(Parameters... arguments) const { return current(arguments...); }
};

struct SystemCalls {
#define HOSTKIT_SYSTEM_CALL_ROW(name, result, parameters, arguments) Row<result parameters> name;
  HOSTKIT_SYSTEM_CALLS(HOSTKIT_SYSTEM_CALL_ROW)
#undef HOSTKIT_SYSTEM_CALL_ROW
};

// The one table, holding the system's own functions until a test swaps
// a row.
SystemCalls& Calls();

// Puts `replacement` in `row` for its lifetime, then what was there before.
template <typename RowType>
class ScopedRow {
 public:
  ScopedRow(RowType& row, typename RowType::Function replacement) : row_(row), before_(row.current) {
    row_.current = replacement;
  }
  ~ScopedRow() { row_.current = before_; }
  ScopedRow(const ScopedRow&) = delete;
  ScopedRow& operator=(const ScopedRow&) = delete;

 private:
  RowType& row_;
  typename RowType::Function before_;
};

}  // namespace hostkit::os
