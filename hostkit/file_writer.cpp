#include "hostkit/file_writer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hostkit {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryTag = ".tmp-";
constexpr std::size_t kTagDigits = 16;
// The name an earlier build's copy used: ".<target>.copy-<n>.tmp".
constexpr std::string_view kOldCopyTag = ".copy-";
constexpr std::string_view kOldCopyEnd = ".tmp";
// A fresh random name is taken again only when one is already there, which
// a 64-bit tag makes all but impossible: the bound only ends a loop that a
// folder answering "exists" to everything would make endless.
constexpr int kNameAttempts = 16;

class WriterErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "hostkit.file_writer"; }
  std::string message(int) const override { return "not a regular file"; }
};

// File systems allow 255 units in a name; the temporary name takes 22 more
// than the part of the target's name it keeps, so that part is cut to fit,
// at a character boundary. The random tag alone keeps the name unique.
constexpr std::size_t kKeptNameUnits = 200;

fs::path::string_type KeptPartOfName(fs::path::string_type name) {
  if (name.size() <= kKeptNameUnits) return name;
  std::size_t end = kKeptNameUnits;
#ifdef _WIN32
  if (name[end - 1] >= 0xD800 && name[end - 1] <= 0xDBFF) --end;  // half a surrogate pair
#else
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;  // inside UTF-8
#endif
  name.resize(end);
  return name;
}

// Hidden, and without the set suffix at its end, so that a temporary left
// by a crash is never listed as a set; unpredictable, so that nobody can
// put anything at that name beforehand.
fs::path TemporaryNameBeside(const fs::path& target) {
  static std::atomic<std::uint64_t> counter{0};
  static thread_local std::mt19937_64 random(
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const std::uint64_t tag = random() ^ (counter.fetch_add(1) << 48);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string suffix(kTemporaryTag);
  for (int shift = 60; shift >= 0; shift -= 4) suffix += kHex[(tag >> shift) & 0xF];
  fs::path name(".");
  name += KeptPartOfName(target.filename().native());
  name += suffix;
  return target.parent_path() / name;
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

#ifdef _WIN32

// Said as on POSIX where Windows has a word of its own for the same thing.
std::error_code LastError() {
  const DWORD code = GetLastError();
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::make_error_code(std::errc::file_exists);
    case ERROR_ACCESS_DENIED:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    default:
      return std::error_code(static_cast<int>(code), std::system_category());
  }
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : DWORD(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

enum class Attempt { kDone, kFailed, kAgain };

// While another writer's rename over the same target is under way, Windows
// answers "access denied" or "sharing violation" for a moment; a target that
// is read-only or a folder gives the same answer for good, and is not waited
// on. GetLastError() after a false answer is the last move's.
bool MoveWithPatience(const fs::path& from, const fs::path& to, DWORD flags) {
  constexpr int kTries = 200;  // about two seconds at most
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(), flags)) return true;
    const DWORD code = GetLastError();
    if (attempt == kTries || (code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION)) return false;
    const DWORD kind = GetFileAttributesW(to.c_str());
    if (kind != INVALID_FILE_ATTRIBUTES && (kind & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
      SetLastError(code);
      return false;
    }
    Sleep(10);
    SetLastError(code);
  }
}

// One write through one temporary. kAgain when the temporary vanished
// between its close and its rename, which only a cleanup of another host
// does: a new temporary then goes through.
Attempt WriteOnce(const fs::path& target, std::string_view content, ExistingTarget existing,
                  std::error_code& error) {
  fs::path temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = TemporaryNameBeside(target);
    // No sharing at all: while it is open nobody can delete, read or write it.
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      error = LastError();
      if (error != std::errc::file_exists) return Attempt::kFailed;
    }
  }
  if (file == INVALID_HANDLE_VALUE) return Attempt::kFailed;
  bool ok = WriteAll(file, content);
  if (!ok) error = LastError();
  if (ok && !FlushFileBuffers(file)) {
    ok = false;
    error = LastError();
  }
  if (!CloseHandle(file) && ok) {
    ok = false;
    error = LastError();
  }
  if (ok) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (existing == ExistingTarget::kReplace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveWithPatience(temporary, target, flags)) return Attempt::kDone;
    error = LastError();
    if (GetFileAttributesW(temporary.c_str()) == INVALID_FILE_ATTRIBUTES) return Attempt::kAgain;
    // Said alike on every system: Windows would only say "Access denied".
    const DWORD kind = GetFileAttributesW(target.c_str());
    if (kind != INVALID_FILE_ATTRIBUTES && (kind & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      error = std::make_error_code(std::errc::is_a_directory);
    }
  }
  DeleteFileW(temporary.c_str());
  return Attempt::kFailed;
}

// Why `target` cannot be written over, before anything is made.
std::error_code CheckTarget(const fs::path& target, ExistingTarget existing) {
  const DWORD kind = GetFileAttributesW(target.c_str());
  if (kind == INVALID_FILE_ATTRIBUTES) return {};  // missing, or the write will say why
  if ((kind & FILE_ATTRIBUTE_DIRECTORY) != 0 && (kind & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return std::make_error_code(std::errc::is_a_directory);
  }
  if (existing == ExistingTarget::kKeep) return std::make_error_code(std::errc::file_exists);
  return {};
}

#else  // POSIX

std::error_code LastError() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A new temporary beside `target`, locked; -1 with `error` set when none
// could be made.
int OpenTemporary(const fs::path& target, fs::path& temporary, std::error_code& error) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = TemporaryNameBeside(target);
    int fd;
    do {
      fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      error = LastError();
      if (errno == EEXIST) continue;
      return -1;
    }
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    // A file system without locks gets no lock; the name is checked all the
    // same. A cleanup that came between the create and the lock has removed
    // the file: another name is taken.
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && ::lstat(temporary.c_str(), &named) == 0 && SameFile(opened, named)) {
      return fd;
    }
    ::close(fd);
    error = std::make_error_code(std::errc::file_exists);
  }
  return -1;
}

// Moves the temporary to `target`: over it, or only where there is nothing.
bool MoveInto(const fs::path& temporary, const fs::path& target, ExistingTarget existing) {
  if (existing == ExistingTarget::kReplace) return ::rename(temporary.c_str(), target.c_str()) == 0;
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A second name for the same file fails where the target exists, in one
  // step; the temporary's name is removed by the caller.
  return ::link(temporary.c_str(), target.c_str()) == 0;
}

// Makes the rename itself last: without it a crash of the machine could
// bring the old name back.
void SyncFolderOf(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

enum class Attempt { kDone, kFailed, kAgain };

Attempt WriteOnce(const fs::path& target, std::string_view content, ExistingTarget existing,
                  const struct stat* replaced, std::error_code& error) {
  fs::path temporary;
  const int fd = OpenTemporary(target, temporary, error);
  if (fd < 0) return Attempt::kFailed;
  bool ok = WriteAll(fd, content);
  if (!ok) error = LastError();
  // The file it replaces keeps its permissions: a private set stays private,
  // a read-only one read-only.
  if (ok && replaced && ::fchmod(fd, replaced->st_mode & 07777) != 0) {
    ok = false;
    error = LastError();
  }
  // Without the sync a crash of the machine right after the rename could
  // leave the new name on an empty file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = LastError();
  }
  // Moved while still locked, so no cleanup can take it away in between.
  if (ok && !MoveInto(temporary, target, existing)) {
    ok = false;
    error = LastError();
    struct stat kind {};
    if (::lstat(target.c_str(), &kind) == 0 && S_ISDIR(kind.st_mode)) {
      error = std::make_error_code(std::errc::is_a_directory);
    }
  }
  if (!ok || existing == ExistingTarget::kKeep) ::unlink(temporary.c_str());
  ::close(fd);
  if (ok) SyncFolderOf(target);
  return ok ? Attempt::kDone : Attempt::kFailed;
}

// Why `target` cannot be written over, before anything is made; `replaced`
// gets the file it would replace, when that is a regular file.
std::error_code CheckTarget(const fs::path& target, ExistingTarget existing, struct stat& replaced,
                            bool& replacesFile) {
  replacesFile = false;
  if (::lstat(target.c_str(), &replaced) != 0) {
    // Missing is what a new file is; any other reason (the folder is a file,
    // no permission) stands.
    return errno == ENOENT ? std::error_code() : LastError();
  }
  if (S_ISDIR(replaced.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (!S_ISREG(replaced.st_mode) && !S_ISLNK(replaced.st_mode)) return NotARegularFile();
  if (existing == ExistingTarget::kKeep) return std::make_error_code(std::errc::file_exists);
  replacesFile = S_ISREG(replaced.st_mode);
  return {};
}

#endif

}  // namespace

std::error_code NotARegularFile() {
  static const WriterErrorCategory category;
  return std::error_code(1, category);
}

bool WriteWholeFile(const fs::path& target, std::string_view content, ExistingTarget existing,
                    std::error_code& error) {
  error.clear();
  if (target.filename().empty()) {
    error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
#ifdef _WIN32
  if ((error = CheckTarget(target, existing))) return false;
#else
  struct stat replaced {};
  bool replacesFile = false;
  if ((error = CheckTarget(target, existing, replaced, replacesFile))) return false;
#endif
  // Only a cleanup of another host, taking the temporary between its close
  // and its rename (Windows), makes another attempt; each is a new
  // temporary, so the bound only ends a loop that cannot happen in use.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
#ifdef _WIN32
    const Attempt outcome = WriteOnce(target, content, existing, error);
#else
    const Attempt outcome = WriteOnce(target, content, existing, replacesFile ? &replaced : nullptr, error);
#endif
    if (outcome != Attempt::kAgain) return outcome == Attempt::kDone;
  }
  return false;
}

bool ReplaceFileAtomically(const fs::path& target, std::string_view content, std::error_code& error) {
  return WriteWholeFile(target, content, ExistingTarget::kReplace, error);
}

bool ReplaceFileAtomically(const fs::path& target, std::string_view content) {
  std::error_code ignored;
  return ReplaceFileAtomically(target, content, ignored);
}

bool IsWritersTemporaryName(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return false;
  const std::size_t tagged = kTemporaryTag.size() + kTagDigits;
  if (name.size() > tagged + 1 && name.substr(name.size() - tagged, kTemporaryTag.size()) == kTemporaryTag) {
    bool hex = true;
    for (const char c : name.substr(name.size() - kTagDigits)) hex = hex && IsLowerHex(c);
    if (hex) return true;
  }
  if (name.size() <= kOldCopyEnd.size() || name.substr(name.size() - kOldCopyEnd.size()) != kOldCopyEnd) {
    return false;
  }
  const std::string_view beforeEnd = name.substr(0, name.size() - kOldCopyEnd.size());
  const std::size_t tag = beforeEnd.rfind(kOldCopyTag);
  if (tag == std::string_view::npos || tag == 0) return false;
  const std::string_view number = beforeEnd.substr(tag + kOldCopyTag.size());
  if (number.empty()) return false;
  for (const char c : number) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::size_t RemoveLeftoverTemporaries(const fs::path& folder) {
  std::size_t removed = 0;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const fs::path& path = entry->path();
    const auto name = path.filename().u8string();
    if (!IsWritersTemporaryName(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()))) {
      continue;
    }
#ifdef _WIN32
    const DWORD kind = GetFileAttributesW(path.c_str());
    if (kind == INVALID_FILE_ATTRIBUTES ||
        (kind & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0) {
      continue;
    }
    // A writer's open handle shares nothing, so its temporary cannot go.
    if (DeleteFileW(path.c_str())) ++removed;
#else
    // Never blocks on a FIFO, never follows a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {}, named {};
    // A writer at work holds the lock; one killed has let it go.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named) && ::unlink(path.c_str()) == 0) {
      ++removed;
    }
    ::close(fd);
#endif
  }
  return removed;
}

}  // namespace hostkit
