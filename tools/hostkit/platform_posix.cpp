// hostkit's platform interface (platform.h) on POSIX systems (Linux).
#include "hostkit/platform.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <type_traits>

#include "hostkit/path_rules.h"
#include "hostkit/system_calls.h"

namespace hostkit::platform {
namespace fs = std::filesystem;

namespace {

std::error_code LastError() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// `call` made again while a signal interrupts it, as SA_RESTART would; every
// call here but close, whose descriptor is gone whatever it answers. A call
// fails with -1 or, one that answers a pointer, with null.
template <typename Call>
auto Retried(Call call) {
  for (;;) {
    const auto result = call();
    bool failed;
    if constexpr (std::is_pointer_v<decltype(result)>) {
      failed = result == nullptr;
    } else {
      failed = result == -1;
    }
    if (!failed || errno != EINTR) return result;
  }
}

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

RegularFileRead Refused(std::error_code error) { return RegularFileRead{std::nullopt, error, std::nullopt}; }

}  // namespace

RegularFileRead ReadWholeRegularFile(const fs::path& file, std::size_t maxBytes) {
  // Without blocking: a FIFO put at the name would otherwise wait for a
  // writer forever.
  const int fd = Retried([&] { return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
  if (fd < 0) return Refused(LastError());
  struct stat opened {};
  RegularFileRead read;
  if (Retried([&] { return ::fstat(fd, &opened); }) != 0) {
    read = Refused(LastError());
  } else if (S_ISDIR(opened.st_mode)) {
    read = Refused(std::make_error_code(std::errc::is_a_directory));
  } else if (!S_ISREG(opened.st_mode)) {
    read = Refused(NotARegularFile());
  } else if (static_cast<std::uintmax_t>(opened.st_size) > maxBytes) {
    read.tooLarge = static_cast<std::uintmax_t>(opened.st_size);
  } else {
    // Room for the size the file has and a byte more, which shows a file
    // that grew since; more as it keeps growing, up to a byte past the limit.
    const std::size_t limit = maxBytes + 1;
    std::string content(static_cast<std::size_t>(opened.st_size) + 1, '\0');
    std::size_t got = 0;
    while (got < limit) {
      if (got == content.size()) content.resize(std::min(limit, 2 * content.size()));
      const ssize_t n = Retried([&] { return ::read(fd, content.data() + got, content.size() - got); });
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
  void operator()(DIR* dir) const { os::Calls().closedir(dir); }
};

}  // namespace

// readdir and its entry types: a stat only where the type is a link (a
// link to a folder counts as a folder) or not known.
bool ListFolderEntries(const fs::path& folder,
                       const std::function<void(std::string_view name, bool folder, bool hidden)>& entry,
                       std::error_code& error) {
  os::SystemCalls& calls = os::Calls();
  error.clear();
  std::unique_ptr<DIR, FolderCloser> dir(Retried([&] { return calls.opendir(folder.c_str()); }));
  if (dir == nullptr) {
    error = std::error_code(errno, std::generic_category());
    return false;
  }
  for (;;) {
    errno = 0;
    const dirent* found = calls.readdir(dir.get());
    if (found == nullptr) {
      if (errno != 0) error = std::error_code(errno, std::generic_category());
      return errno == 0;
    }
    const std::string_view name = found->d_name;
    if (name == "." || name == "..") continue;
    bool isFolder = found->d_type == DT_DIR;
    if (found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) {
      struct stat status;
      isFolder = calls.fstatat(::dirfd(dir.get()), found->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }
    entry(name, isFolder, name.front() == '.');
  }
}

// ---- the file writer ---------------------------------------------------------------

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = Retried([&] { return os::Calls().write(fd, bytes.data(), bytes.size()); });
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
  os::SystemCalls& calls = os::Calls();
  for (int attempt = 0; attempt < nameAttempts; ++attempt) {
    temporary = temporaryName();
    const int fd = Retried(
        [&] { return calls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); });
    if (fd < 0) {
      error = LastError();
      if (errno == EEXIST) continue;
      return -1;
    }
    // A file system without locks gets no lock: a temporary is young while
    // it is written, which keeps a cleanup away all the same.
    Retried([&] { return calls.flock(fd, LOCK_EX); });
    return fd;
  }
  return -1;
}

std::string UserName(uid_t user) {
  struct passwd entry {}, *found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(user, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) return found->pw_name;
  return std::to_string(user);
}

std::string GroupName(gid_t group) {
  struct group entry {}, *found = nullptr;
  char buffer[4096];
  if (::getgrgid_r(group, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) return found->gr_name;
  return std::to_string(group);
}

// What the person is told when the new file could not take the replaced
// file's owner or group: who it belongs to now, and why.
std::string OwnerNote(const fs::path& target, uid_t owner, gid_t group, const ReplacedFile& replaced) {
  const std::string file = paths::FromFileSystem(target.filename());
  const std::string they = UserName(replaced.owner), theirGroup = GroupName(replaced.group);
  if (owner == replaced.owner) {
    return file + " now has the group " + GroupName(group) + ", not " + theirGroup + ": only a member of " +
           theirGroup + " can give a file that group";
  }
  if (group == replaced.group) {
    return file + " is now owned by " + UserName(owner) + ", not " + they + " (its group, " + theirGroup +
           ", is kept): only root can keep another user's files";
  }
  return file + " is now owned by " + UserName(owner) + " and group " + GroupName(group) + ", not " + they +
         " and group " + theirGroup + ": only root can keep another user's files";
}

// The new file takes the replaced file's owner and group where the system
// lets this process give them (root gives any; a user the group of which
// they are a member, on a file they own), and its permission bits, after
// the owner, whose change clears the set-id bits. An owner or group that
// cannot be given leaves the file the writer's, said in `note`; any other
// failure fails the write.
bool KeepOwnerAndPermissions(int fd, const fs::path& target, const ReplacedFile& replaced, std::error_code& error,
                             std::string& note) {
  os::SystemCalls& calls = os::Calls();
  struct stat made {};
  if (Retried([&] { return calls.fstat(fd, &made); }) != 0) {
    error = LastError();
    return false;
  }
  if (made.st_uid != replaced.owner || made.st_gid != replaced.group) {
    if (Retried([&] { return calls.fchown(fd, replaced.owner, replaced.group); }) != 0) {
      if (errno != EPERM) {
        error = LastError();
        return false;
      }
      gid_t group = made.st_gid;
      if (made.st_uid != replaced.owner && made.st_gid != replaced.group) {
        if (Retried([&] { return calls.fchown(fd, static_cast<uid_t>(-1), replaced.group); }) == 0) {
          group = replaced.group;
        } else if (errno != EPERM) {
          error = LastError();
          return false;
        }
      }
      note = OwnerNote(target, made.st_uid, group, replaced);
    }
  }
  // A private set stays private, a read-only one read-only.
  if (Retried([&] { return calls.fchmod(fd, replaced.permissions); }) != 0) {
    error = LastError();
    return false;
  }
  return true;
}

// A new file of root's in another user's folder goes to that user and the
// folder's group; where the system refuses (a file system that maps root to
// nobody) it stays root's and the note says so.
bool GiveToFolderOwner(int fd, const fs::path& target, const ReplacedFile& folder, std::error_code& error,
                       std::string& note) {
  if (Retried([&] { return os::Calls().fchown(fd, folder.owner, folder.group); }) == 0) return true;
  if (errno != EPERM) {
    error = LastError();
    return false;
  }
  note = paths::FromFileSystem(target.filename()) + " is owned by " + UserName(::geteuid()) + ", not by " +
         UserName(folder.owner) + " who owns its folder: the system did not let root give it away";
  return true;
}

// Moves the temporary to `target`: over it, or only where there is nothing.
// `linked` tells that the temporary's name is still there, the target being
// a second name of the file.
bool MoveInto(const fs::path& temporary, const fs::path& target, ExistingTarget existing, bool& linked) {
  os::SystemCalls& calls = os::Calls();
  linked = false;
  if (existing == ExistingTarget::kReplace) {
    return Retried([&] { return calls.rename(temporary.c_str(), target.c_str()); }) == 0;
  }
  if (Retried([&] {
        return calls.renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
      }) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without a rename that never replaces: a second name for
  // the same file fails where the target exists, in one step.
  linked = Retried([&] { return calls.link(temporary.c_str(), target.c_str()); }) == 0;
  return linked;
}

// Makes the rename itself last: without it a crash of the machine could
// bring the old name back. Nothing when it was synced.
std::error_code SyncFolderOf(const fs::path& target) {
  const std::error_code why = SyncFolder(target.parent_path().empty() ? fs::path(".") : target.parent_path());
  return why ? FolderNotSynced(why) : why;
}

}  // namespace

std::error_code SyncFolder(const fs::path& folder) {
  os::SystemCalls& calls = os::Calls();
  const int fd = Retried([&] { return calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
  if (fd < 0) return LastError();
  const std::error_code why = Retried([&] { return calls.fsync(fd); }) != 0 ? LastError() : std::error_code();
  calls.close(fd);
  return why;
}

std::error_code CheckWriteTarget(const fs::path& target, ExistingTarget existing, ReplacedFile& replaced) {
  replaced = ReplacedFile{};
  struct stat found {};
  if (Retried([&] { return os::Calls().lstat(target.c_str(), &found); }) != 0) {
    // Missing is what a new file is; any other reason (the folder is a file,
    // no permission) stands.
    if (errno != ENOENT) return LastError();
    // Root writing in another user's folder leaves a file that user can
    // read and replace, as their own would be.
    if (::geteuid() != 0) return {};
    struct stat folder {};
    const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (Retried([&] { return os::Calls().lstat(parent.c_str(), &folder); }) != 0) return LastError();
    if (S_ISDIR(folder.st_mode) && folder.st_uid != 0) {
      replaced.giveToFolderOwner = true;
      replaced.owner = folder.st_uid;
      replaced.group = folder.st_gid;
    }
    return {};
  }
  if (S_ISDIR(found.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (!S_ISREG(found.st_mode) && !S_ISLNK(found.st_mode)) return NotARegularFile();
  if (existing == ExistingTarget::kKeep) return std::make_error_code(std::errc::file_exists);
  replaced.regular = S_ISREG(found.st_mode);
  replaced.permissions = found.st_mode & 07777;
  replaced.owner = found.st_uid;
  replaced.group = found.st_gid;
  return {};
}

WriteAttempt WriteThroughTemporary(const fs::path& target, std::string_view content, ExistingTarget existing,
                                   const ReplacedFile& replaced, const std::function<fs::path()>& temporaryName,
                                   int nameAttempts, std::error_code& error, std::string& note) {
  os::SystemCalls& calls = os::Calls();
  fs::path temporary;
  const int fd = OpenTemporary(temporaryName, nameAttempts, temporary, error);
  if (fd < 0) return WriteAttempt::kFailed;
  bool ok = WriteAll(fd, content);
  if (!ok) error = LastError();
  if (ok && replaced.regular) ok = KeepOwnerAndPermissions(fd, target, replaced, error, note);
  if (ok && replaced.giveToFolderOwner) ok = GiveToFolderOwner(fd, target, replaced, error, note);
  // Without the sync a crash of the machine right after the rename could
  // leave the new name on an empty file.
  if (ok && Retried([&] { return calls.fsync(fd); }) != 0) {
    ok = false;
    error = LastError();
  }
  // Moved while still locked, so no cleanup can take it away in between.
  bool linked = false;
  if (ok && !MoveInto(temporary, target, existing, linked)) {
    ok = false;
    error = LastError();
    struct stat kind {};
    if (Retried([&] { return calls.lstat(target.c_str(), &kind); }) == 0 && S_ISDIR(kind.st_mode)) {
      error = std::make_error_code(std::errc::is_a_directory);
    }
  }
  if (!ok || linked) Retried([&] { return calls.unlink(temporary.c_str()); });
  calls.close(fd);
  if (ok && (error = SyncFolderOf(target))) ok = false;
  if (!ok) note.clear();
  return ok ? WriteAttempt::kDone : WriteAttempt::kFailed;
}

namespace {

bool WrittenLongerAgo(const struct timespec& written, const struct timespec& now, std::chrono::seconds age) {
  const auto since = std::chrono::seconds(now.tv_sec - written.tv_sec) +
                     std::chrono::nanoseconds(now.tv_nsec - written.tv_nsec);
  return since > age;
}

}  // namespace

bool RemoveUnheldTemporary(const fs::path& file, std::chrono::seconds minimumAge) {
  os::SystemCalls& calls = os::Calls();
  // Never blocks on a FIFO, never follows a link.
  const int fd = Retried([&] { return calls.open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0); });
  if (fd < 0) return false;
  struct stat opened {}, named {};
  struct timespec now {};
  // A writer at work holds the lock, and has written its temporary lately:
  // the age keeps away a cleanup that cannot see the lock (another system's
  // host on the same folder). One killed has let the lock go.
  const bool removed =
      Retried([&] { return calls.fstat(fd, &opened); }) == 0 && S_ISREG(opened.st_mode) &&
      Retried([&] { return calls.clock_gettime(CLOCK_REALTIME, &now); }) == 0 &&
      WrittenLongerAgo(opened.st_mtim, now, minimumAge) &&
      Retried([&] { return calls.flock(fd, LOCK_EX | LOCK_NB); }) == 0 &&
      Retried([&] { return calls.lstat(file.c_str(), &named); }) == 0 && SameFile(opened, named) &&
      Retried([&] { return calls.unlink(file.c_str()); }) == 0;
  calls.close(fd);
  return removed;
}

// ---- folders -------------------------------------------------------------------------

std::error_code MakeFolder(const fs::path& folder) {
  os::SystemCalls& calls = os::Calls();
  if (Retried([&] { return calls.mkdir(folder.c_str(), 0777); }) != 0) return LastError();
  if (::geteuid() != 0) return {};
  struct stat parent {};
  const fs::path above = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
  if (Retried([&] { return calls.lstat(above.c_str(), &parent); }) != 0 || !S_ISDIR(parent.st_mode) ||
      parent.st_uid == 0) {
    return {};
  }
  // Given through a descriptor of the folder itself, never through a link
  // put at its name meanwhile.
  const int fd = Retried([&] { return calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0); });
  std::error_code why;
  if (fd < 0) {
    why = LastError();
  } else {
    if (Retried([&] { return calls.fchown(fd, parent.st_uid, parent.st_gid); }) != 0 && errno != EPERM) {
      why = LastError();
    }
    calls.close(fd);
  }
  if (why) Retried([&] { return calls.rmdir(folder.c_str()); });
  return why;
}

std::error_code MoveFolder(const fs::path& from, const fs::path& to) {
  os::SystemCalls& calls = os::Calls();
  if (Retried([&] { return calls.renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE); }) ==
      0) {
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS) return LastError();
  // A file system without a rename that never replaces: rename() itself
  // replaces only an empty folder, which loses nothing, and refuses one
  // with anything in it.
  if (Retried([&] { return calls.rename(from.c_str(), to.c_str()); }) == 0) return {};
  return errno == ENOTEMPTY ? std::make_error_code(std::errc::file_exists) : LastError();
}

std::error_code RemoveEmptyFolder(const fs::path& folder) {
  if (Retried([&] { return os::Calls().rmdir(folder.c_str()); }) == 0) return {};
  return LastError();
}

std::error_code RemoveFileName(const fs::path& file) {
  if (Retried([&] { return os::Calls().unlink(file.c_str()); }) == 0) return {};
  return LastError();
}

FolderHold HoldFolder(const fs::path& folder, std::error_code& error) {
  os::SystemCalls& calls = os::Calls();
  const int fd =
      Retried([&] { return calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0); });
  if (fd < 0) {
    error = LastError();
    return kNoHold;
  }
  // As for a temporary: where there is no lock, the folder's youth keeps a
  // cleanup away all the same.
  Retried([&] { return calls.flock(fd, LOCK_EX); });
  return fd;
}

FolderHold TryLockFolder(const fs::path& folder, bool& busy, std::error_code& error) {
  os::SystemCalls& calls = os::Calls();
  busy = false;
  const int fd =
      Retried([&] { return calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0); });
  if (fd < 0) {
    error = LastError();
    return kNoHold;
  }
  if (Retried([&] { return calls.flock(fd, LOCK_EX | LOCK_NB); }) == 0 || errno != EWOULDBLOCK) return fd;
  calls.close(fd);
  busy = true;
  return kNoHold;
}

void ReleaseFolder(FolderHold hold) {
  if (hold != kNoHold) os::Calls().close(static_cast<int>(hold));
}

FolderHold TakeUnheldFolder(const fs::path& folder, std::chrono::seconds minimumAge) {
  os::SystemCalls& calls = os::Calls();
  const int fd = Retried(
      [&] { return calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0); });
  if (fd < 0) return kNoHold;
  struct stat opened {};
  struct timespec now {};
  const bool taken = Retried([&] { return calls.fstat(fd, &opened); }) == 0 && S_ISDIR(opened.st_mode) &&
                     Retried([&] { return calls.clock_gettime(CLOCK_REALTIME, &now); }) == 0 &&
                     WrittenLongerAgo(opened.st_mtim, now, minimumAge) &&
                     Retried([&] { return calls.flock(fd, LOCK_EX | LOCK_NB); }) == 0;
  if (taken) return fd;
  calls.close(fd);
  return kNoHold;
}

// ---- streamed files ----------------------------------------------------------------

namespace {

// The checks of streamed_file.h on the open file; nothing when it may be
// written.
std::error_code WhyNotStreamed(int fd) {
  os::SystemCalls& calls = os::Calls();
  struct stat opened {};
  if (Retried([&] { return calls.fstat(fd, &opened); }) != 0) return LastError();
  if (S_ISREG(opened.st_mode)) {
    if (opened.st_nlink > 1) return HasOtherNames();
    if (Retried([&] { return calls.ftruncate(fd, 0); }) != 0) return LastError();
  } else if (!S_ISFIFO(opened.st_mode) && !S_ISCHR(opened.st_mode)) {
    return NotARegularFile();
  }
  // Writes wait for the reader of a FIFO or a terminal, as any program's do.
  const int flags = Retried([&] { return calls.fcntl(fd, F_GETFL, 0); });
  if (flags < 0 || Retried([&] { return calls.fcntl(fd, F_SETFL, flags & ~O_NONBLOCK); }) != 0) return LastError();
  return {};
}

}  // namespace

StreamHandle OpenStream(const fs::path& file, std::error_code& error) {
  os::SystemCalls& calls = os::Calls();
  // What is there is opened as it is, links followed; a new file is made
  // only where nothing is, a link to nothing included.
  int fd = Retried([&] { return calls.open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0); });
  if (fd < 0 && errno == ENOENT) {
    struct stat found {};
    if (Retried([&] { return calls.lstat(file.c_str(), &found); }) == 0 && S_ISLNK(found.st_mode)) {
      error = LinkToNothing();
      return kNoStream;
    }
    fd = Retried([&] {
      return calls.open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                        0666);
    });
  }
  if (fd < 0) {
    error = errno == ENXIO ? NobodyReads() : LastError();
    return kNoStream;
  }
  if ((error = WhyNotStreamed(fd))) {
    calls.close(fd);
    return kNoStream;
  }
  return fd;
}

bool WriteToStream(StreamHandle stream, std::string_view bytes, std::error_code& error) {
  if (WriteAll(static_cast<int>(stream), bytes)) return true;
  error = LastError();
  return false;
}

void CloseStream(StreamHandle stream) { os::Calls().close(static_cast<int>(stream)); }

bool FinishStream(StreamHandle stream, std::error_code& error) {
  os::SystemCalls& calls = os::Calls();
  const int fd = static_cast<int>(stream);
  // A terminal, a FIFO or /dev/null cannot be synced (EINVAL): nothing of
  // theirs waits in the system.
  if (Retried([&] { return calls.fsync(fd); }) != 0 && errno != EINVAL && errno != EROFS) error = LastError();
  // Not made again after EINTR: the descriptor is gone whatever close says.
  if (calls.close(fd) != 0 && errno != EINTR && !error) error = LastError();
  return !error;
}

}  // namespace hostkit::platform
