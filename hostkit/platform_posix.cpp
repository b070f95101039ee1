// hostkit's platform interface (platform.h) on POSIX systems (Linux).
#include "hostkit/platform.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "hostkit/path_rules.h"

namespace hostkit::platform {
namespace fs = std::filesystem;

namespace {

std::error_code LastError() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

// ---- paths for the system's own file functions -----------------------------------

fs::path ExtendedLengthForm(const fs::path& file) { return file; }

// ---- plug-in libraries -------------------------------------------------------------

void* LoadLibraryFile(const fs::path& file, std::string& error) {
  // RTLD_LOCAL keeps the plug-in's symbols to itself, as a host keeps every
  // plug-in apart.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : "cannot load " + paths::FromFileSystem(file);
  }
  return handle;
}

void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

void UnloadLibrary(void* library) { dlclose(library); }

bool IsLibraryMapped(const fs::path& file) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// ---- whole-file reads --------------------------------------------------------------

namespace {

WholeFileRead Refused(std::error_code error) { return WholeFileRead{std::nullopt, error, std::nullopt}; }

}  // namespace

WholeFileRead ReadWholeRegularFile(const fs::path& file, std::size_t maxBytes) {
  int fd;
  do {
    // Without blocking: a FIFO put at the name would otherwise wait for a
    // writer forever.
    fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Refused(LastError());
  struct stat opened {};
  WholeFileRead read;
  if (::fstat(fd, &opened) != 0) {
    read = Refused(LastError());
  } else if (S_ISDIR(opened.st_mode)) {
    read = Refused(std::make_error_code(std::errc::is_a_directory));
  } else if (!S_ISREG(opened.st_mode)) {
    read = Refused(NotARegularFile());
  } else if (static_cast<std::uintmax_t>(opened.st_size) > maxBytes) {
    read.tooLarge = static_cast<std::uintmax_t>(opened.st_size);
  } else {
    std::string content(maxBytes + 1, '\0');
    std::size_t got = 0;
    while (got < content.size()) {
      const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n < 0) read = Refused(LastError());
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    if (!read.error) {
      content.resize(got);
      read.content = std::move(content);
    }
  }
  ::close(fd);
  return read;
}

// ---- folder listings ---------------------------------------------------------------

namespace {

struct FolderCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

// readdir and its entry types: a stat only where the type is a link (a
// link to a folder counts as a folder) or not known.
bool ListFolderEntries(const fs::path& folder,
                       const std::function<void(std::string_view name, bool folder, bool hidden)>& entry,
                       std::error_code& error) {
  error.clear();
  std::unique_ptr<DIR, FolderCloser> dir(::opendir(folder.c_str()));
  if (dir == nullptr) {
    error = std::error_code(errno, std::generic_category());
    return false;
  }
  for (;;) {
    errno = 0;
    const dirent* found = ::readdir(dir.get());
    if (found == nullptr) {
      if (errno != 0) error = std::error_code(errno, std::generic_category());
      return errno == 0;
    }
    const std::string_view name = found->d_name;
    if (name == "." || name == "..") continue;
    bool isFolder = found->d_type == DT_DIR;
    if (found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) {
      struct stat status;
      isFolder = ::fstatat(::dirfd(dir.get()), found->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }
    entry(name, isFolder, name.front() == '.');
  }
}

// ---- the file writer ---------------------------------------------------------------

namespace {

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

// A new temporary beside the target, locked; -1 with `error` set when none
// could be made.
int OpenTemporary(const std::function<fs::path()>& temporaryName, int nameAttempts, fs::path& temporary,
                  std::error_code& error) {
  for (int attempt = 0; attempt < nameAttempts; ++attempt) {
    temporary = temporaryName();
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

}  // namespace

std::error_code CheckWriteTarget(const fs::path& target, ExistingTarget existing, ReplacedFile& replaced) {
  replaced = ReplacedFile{};
  struct stat found {};
  if (::lstat(target.c_str(), &found) != 0) {
    // Missing is what a new file is; any other reason (the folder is a file,
    // no permission) stands.
    return errno == ENOENT ? std::error_code() : LastError();
  }
  if (S_ISDIR(found.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (!S_ISREG(found.st_mode) && !S_ISLNK(found.st_mode)) return NotARegularFile();
  if (existing == ExistingTarget::kKeep) return std::make_error_code(std::errc::file_exists);
  replaced.regular = S_ISREG(found.st_mode);
  replaced.permissions = found.st_mode & 07777;
  return {};
}

WriteAttempt WriteThroughTemporary(const fs::path& target, std::string_view content, ExistingTarget existing,
                                   const ReplacedFile& replaced, const std::function<fs::path()>& temporaryName,
                                   int nameAttempts, std::error_code& error) {
  fs::path temporary;
  const int fd = OpenTemporary(temporaryName, nameAttempts, temporary, error);
  if (fd < 0) return WriteAttempt::kFailed;
  bool ok = WriteAll(fd, content);
  if (!ok) error = LastError();
  // The file it replaces keeps its permissions: a private set stays private,
  // a read-only one read-only.
  if (ok && replaced.regular && ::fchmod(fd, replaced.permissions) != 0) {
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
  return ok ? WriteAttempt::kDone : WriteAttempt::kFailed;
}

bool RemoveUnheldTemporary(const fs::path& file) {
  // Never blocks on a FIFO, never follows a link.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened {}, named {};
  // A writer at work holds the lock; one killed has let it go.
  const bool removed = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       ::lstat(file.c_str(), &named) == 0 && SameFile(opened, named) && ::unlink(file.c_str()) == 0;
  ::close(fd);
  return removed;
}

}  // namespace hostkit::platform
