// hostkit's platform interface (platform.h) on Windows.
#include "hostkit/platform.h"

#include "hostkit/windows_headers.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>

#include "hostkit/path_rules.h"
#include "hostkit/system_calls.h"

namespace hostkit::platform {
namespace fs = std::filesystem;

namespace {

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

}  // namespace

// ---- paths for the system's own file functions -----------------------------------

namespace {

// The longest path every classic file function takes: MAX_PATH less its
// terminating zero and less the room for an 8.3 name that CreateDirectoryW
// keeps, its limit being the shortest.
constexpr std::size_t kClassicPathLimit = MAX_PATH - 12;

}  // namespace

fs::path ExtendedLengthForm(const fs::path& file) {
  if (file.native().size() < kClassicPathLimit) return file;
  std::wstring text = file.native();
  std::replace(text.begin(), text.end(), L'/', L'\\');
  if (text.starts_with(L"\\\\?\\") || text.starts_with(L"\\\\.\\")) return file;
  if (text.starts_with(L"\\\\")) {
    // \\server\share, which std::filesystem with mingw takes for no root:
    // kept as it is, and only what follows it resolved.
    const std::size_t server = text.find(L'\\', 2);
    const std::size_t share = server == std::wstring::npos ? server : text.find(L'\\', server + 1);
    if (share == std::wstring::npos) return file;
    return fs::path(L"\\\\?\\UNC\\" + text.substr(2, share - 2) +
                    fs::path(text.substr(share)).lexically_normal().native());
  }
  if (!file.is_absolute()) return file;
  return fs::path(L"\\\\?\\" + fs::path(text).lexically_normal().native());
}

// ---- plug-in libraries -------------------------------------------------------------

void* LoadLibraryFile(const fs::path& file, std::string& error) {
  HMODULE module = LoadLibraryW(file.c_str());
  if (module == nullptr) {
    error = "cannot load " + paths::FromFileSystem(file) + " (error " + std::to_string(GetLastError()) + ")";
  }
  return module;
}

void* LibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void UnloadLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

bool IsLibraryMapped(const fs::path& file) { return GetModuleHandleW(file.c_str()) != nullptr; }

// ---- whole-file reads --------------------------------------------------------------

namespace {

std::error_code LastSystemError() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

RegularFileRead Refused(std::error_code error) { return RegularFileRead{std::nullopt, error, std::nullopt}; }

}  // namespace

// Windows has no FIFOs in its file system, and opening a folder fails, so
// the kind is asked first and the stream does the rest.
RegularFileRead ReadWholeRegularFile(const fs::path& file, std::size_t maxBytes) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (error) return Refused(error);
  if (fs::is_directory(status)) return Refused(std::make_error_code(std::errc::is_a_directory));
  if (!fs::is_regular_file(status)) return Refused(NotARegularFile());
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) return Refused(LastSystemError());
  std::string content(maxBytes + 1, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  if (in.bad()) return Refused(LastSystemError());
  content.resize(static_cast<std::size_t>(in.gcount()));
  return RegularFileRead{std::move(content), {}, std::nullopt};
}

// ---- folder listings ---------------------------------------------------------------

namespace {

// Whether `file`, a link or another reparse point, leads to a folder: the
// attributes of what it leads to, as the link's own do not tell.
bool LeadsToFolder(const fs::path& file) {
  os::SystemCalls& calls = os::Calls();
  const HANDLE opened = calls.CreateFileW(ExtendedLengthForm(file).c_str(), 0,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information;
  const bool folder = calls.GetFileInformationByHandle(opened, &information) &&
                      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  calls.CloseHandle(opened);
  return folder;
}

}  // namespace

// FindFirstFileExW over the extended-length form, which takes any depth.
bool ListFolderEntries(const fs::path& folder,
                       const std::function<void(std::string_view name, bool folder, bool hidden)>& entry,
                       std::error_code& error) {
  os::SystemCalls& calls = os::Calls();
  error.clear();
  WIN32_FIND_DATAW found;
  const HANDLE search = calls.FindFirstFileExW(ExtendedLengthForm(folder / L"*").c_str(), FindExInfoBasic, &found,
                                               FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    // Only a drive's root lists neither "." nor "..", and so nothing at all.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    error = LastError();
    return false;
  }
  do {
    const std::wstring_view wide = found.cFileName;
    if (wide == L"." || wide == L"..") continue;
    const std::string name = paths::FromFileSystem(fs::path(wide));
    const DWORD attributes = found.dwFileAttributes;
    const bool isFolder = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
                              ? LeadsToFolder(folder / wide)
                              : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry(name, isFolder, name.front() == '.' || (attributes & FILE_ATTRIBUTE_HIDDEN) != 0);
  } while (calls.FindNextFileW(search, &found));
  if (GetLastError() != ERROR_NO_MORE_FILES) error = LastError();
  calls.FindClose(search);
  return !error;
}

// ---- the file writer ---------------------------------------------------------------

namespace {

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : DWORD(bytes.size());
    DWORD written = 0;
    if (!os::Calls().WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// While another writer's rename over the same target is under way, Windows
// answers "access denied" or "sharing violation" for a moment; a target that
// is read-only or a folder gives the same answer for good, and is not waited
// on. GetLastError() after a false answer is the last move's.
bool MoveWithPatience(const fs::path& from, const fs::path& to, DWORD flags) {
  constexpr int kTries = 200;  // about two seconds at most
  for (int attempt = 1;; ++attempt) {
    if (os::Calls().MoveFileExW(from.c_str(), to.c_str(), flags)) return true;
    const DWORD code = GetLastError();
    if (attempt == kTries || (code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION)) return false;
    const DWORD kind = os::Calls().GetFileAttributesW(to.c_str());
    if (kind != INVALID_FILE_ATTRIBUTES && (kind & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
      SetLastError(code);
      return false;
    }
    Sleep(10);
    SetLastError(code);
  }
}

}  // namespace

std::error_code CheckWriteTarget(const fs::path& target, ExistingTarget existing, ReplacedFile& replaced) {
  replaced = ReplacedFile{};
  const DWORD kind = os::Calls().GetFileAttributesW(ExtendedLengthForm(target).c_str());
  if (kind == INVALID_FILE_ATTRIBUTES) return {};  // missing, or the write will say why
  if ((kind & FILE_ATTRIBUTE_DIRECTORY) != 0 && (kind & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return std::make_error_code(std::errc::is_a_directory);
  }
  if (existing == ExistingTarget::kKeep) return std::make_error_code(std::errc::file_exists);
  return {};
}

WriteAttempt WriteThroughTemporary(const fs::path& target, std::string_view content, ExistingTarget existing,
                                   const ReplacedFile& /*replaced: Windows keeps no permission bits*/,
                                   const std::function<fs::path()>& temporaryName, int nameAttempts,
                                   std::error_code& error, std::string& /*note: nothing to tell*/) {
  const fs::path systemTarget = ExtendedLengthForm(target);
  fs::path temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < nameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = ExtendedLengthForm(temporaryName());
    // No sharing at all: while it is open nobody can delete, read or write it.
    file = os::Calls().CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      error = LastError();
      if (error != std::errc::file_exists) return WriteAttempt::kFailed;
    }
  }
  if (file == INVALID_HANDLE_VALUE) return WriteAttempt::kFailed;
  bool ok = WriteAll(file, content);
  if (!ok) error = LastError();
  if (ok && !os::Calls().FlushFileBuffers(file)) {
    ok = false;
    error = LastError();
  }
  if (!os::Calls().CloseHandle(file) && ok) {
    ok = false;
    error = LastError();
  }
  if (ok) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (existing == ExistingTarget::kReplace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveWithPatience(temporary, systemTarget, flags)) return WriteAttempt::kDone;
    error = LastError();
    if (os::Calls().GetFileAttributesW(temporary.c_str()) == INVALID_FILE_ATTRIBUTES) return WriteAttempt::kAgain;
    // Said alike on every system: Windows would only say "Access denied".
    const DWORD kind = os::Calls().GetFileAttributesW(systemTarget.c_str());
    if (kind != INVALID_FILE_ATTRIBUTES && (kind & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      error = std::make_error_code(std::errc::is_a_directory);
    }
  }
  os::Calls().DeleteFileW(temporary.c_str());
  return WriteAttempt::kFailed;
}

namespace {

std::uint64_t HundredsOfNanoseconds(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

bool RemoveUnheldTemporary(const fs::path& given, std::chrono::seconds minimumAge) {
  os::SystemCalls& calls = os::Calls();
  const fs::path file = ExtendedLengthForm(given);
  WIN32_FILE_ATTRIBUTE_DATA found;
  if (!calls.GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &found) ||
      (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) !=
          0) {
    return false;
  }
  // Written lately, it may be a live writer's that this host cannot see
  // hold it: under Wine, a Linux host's, whose flock Windows ignores.
  FILETIME now;
  calls.GetSystemTimeAsFileTime(&now);
  const std::uint64_t written = HundredsOfNanoseconds(found.ftLastWriteTime);
  const std::uint64_t current = HundredsOfNanoseconds(now);
  constexpr std::uint64_t kPerSecond = 10'000'000;
  if (current < written || current - written <= static_cast<std::uint64_t>(minimumAge.count()) * kPerSecond) {
    return false;
  }
  // A writer's open handle shares nothing, so its temporary cannot go.
  return calls.DeleteFileW(file.c_str()) != 0;
}

// Moves are written through (MOVEFILE_WRITE_THROUGH) and NTFS journals its
// folders: there is nothing left to sync.
std::error_code SyncFolder(const fs::path&) { return {}; }

// ---- folders -------------------------------------------------------------------------

std::error_code MakeFolder(const fs::path& folder) {
  if (os::Calls().CreateDirectoryW(ExtendedLengthForm(folder).c_str(), nullptr)) return {};
  return LastError();
}

std::error_code MoveFolder(const fs::path& from, const fs::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING nothing at `to` is ever replaced.
  if (os::Calls().MoveFileExW(ExtendedLengthForm(from).c_str(), ExtendedLengthForm(to).c_str(),
                              MOVEFILE_WRITE_THROUGH)) {
    return {};
  }
  return LastError();
}

std::error_code RemoveEmptyFolder(const fs::path& folder) {
  if (os::Calls().RemoveDirectoryW(ExtendedLengthForm(folder).c_str())) return {};
  return LastError();
}

std::error_code RemoveFileName(const fs::path& file) {
  if (os::Calls().DeleteFileW(ExtendedLengthForm(file).c_str())) return {};
  return LastError();
}

namespace {

constexpr DWORD kFolderFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

}  // namespace

FolderHold HoldFolder(const fs::path& folder, std::error_code& error) {
  // Shared for everything but deletion: nobody can take the folder away
  // while it is held.
  const HANDLE held = os::Calls().CreateFileW(ExtendedLengthForm(folder).c_str(), FILE_LIST_DIRECTORY,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                              kFolderFlags, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    error = LastError();
    return kNoHold;
  }
  return reinterpret_cast<FolderHold>(held);
}

FolderHold TryLockFolder(const fs::path& folder, bool& busy, std::error_code& error) {
  busy = false;
  const fs::path lock = ExtendedLengthForm(folder / paths::ToFileSystem(kLockFileName));
  // Shared with nobody: a second host's open fails until this handle is
  // closed, and then the file is gone.
  const HANDLE held = os::Calls().CreateFileW(lock.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (held != INVALID_HANDLE_VALUE) return reinterpret_cast<FolderHold>(held);
  const DWORD code = GetLastError();
  // Access is denied for the moment a closed lock file is pending deletion,
  // and where the folder lets nobody make one: only a lock file that is
  // there is another host's.
  const bool another = code == ERROR_SHARING_VIOLATION ||
                       (code == ERROR_ACCESS_DENIED &&
                        (os::Calls().GetFileAttributesW(lock.c_str()) != INVALID_FILE_ATTRIBUTES ||
                         GetLastError() != ERROR_FILE_NOT_FOUND));
  if (another) {
    busy = true;
  } else {
    SetLastError(code);
    error = LastError();
  }
  return kNoHold;
}

void ReleaseFolder(FolderHold hold) {
  if (hold != kNoHold) os::Calls().CloseHandle(reinterpret_cast<HANDLE>(hold));
}

FolderHold TakeUnheldFolder(const fs::path& given, std::chrono::seconds minimumAge) {
  os::SystemCalls& calls = os::Calls();
  const fs::path folder = ExtendedLengthForm(given);
  // Asking for deletion fails while a host holds the folder.
  const HANDLE taken = calls.CreateFileW(folder.c_str(), DELETE | FILE_LIST_DIRECTORY,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, kFolderFlags, nullptr);
  if (taken == INVALID_HANDLE_VALUE) return kNoHold;
  BY_HANDLE_FILE_INFORMATION information;
  FILETIME now;
  bool old = false;
  if (calls.GetFileInformationByHandle(taken, &information) &&
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
          FILE_ATTRIBUTE_DIRECTORY) {
    calls.GetSystemTimeAsFileTime(&now);
    const std::uint64_t written = HundredsOfNanoseconds(information.ftLastWriteTime);
    const std::uint64_t current = HundredsOfNanoseconds(now);
    constexpr std::uint64_t kPerSecond = 10'000'000;
    old = current >= written && current - written > static_cast<std::uint64_t>(minimumAge.count()) * kPerSecond;
  }
  if (old) return reinterpret_cast<FolderHold>(taken);
  calls.CloseHandle(taken);
  return kNoHold;
}

// ---- streamed files ----------------------------------------------------------------

namespace {

std::error_code WhyNotStreamed(HANDLE file) {
  os::SystemCalls& calls = os::Calls();
  // A console or NUL is written as it is; only a file on a disk has names.
  if (calls.GetFileType(file) != FILE_TYPE_DISK) return {};
  BY_HANDLE_FILE_INFORMATION information;
  if (!calls.GetFileInformationByHandle(file, &information)) return LastError();
  if (information.nNumberOfLinks > 1) return HasOtherNames();
  if (!calls.SetEndOfFile(file)) return LastError();
  return {};
}

}  // namespace

StreamHandle OpenStream(const fs::path& given, std::error_code& error) {
  os::SystemCalls& calls = os::Calls();
  const fs::path file = ExtendedLengthForm(given);
  // Opened as it is; a new file only where nothing is, made exclusively.
  HANDLE opened = calls.CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    opened = calls.CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (opened == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    const DWORD kind = code == ERROR_ACCESS_DENIED ? calls.GetFileAttributesW(file.c_str()) : INVALID_FILE_ATTRIBUTES;
    error = kind != INVALID_FILE_ATTRIBUTES && (kind & FILE_ATTRIBUTE_DIRECTORY) != 0
                ? std::make_error_code(std::errc::is_a_directory)
                : (SetLastError(code), LastError());
    return kNoStream;
  }
  if ((error = WhyNotStreamed(opened))) {
    calls.CloseHandle(opened);
    return kNoStream;
  }
  return reinterpret_cast<StreamHandle>(opened);
}

bool WriteToStream(StreamHandle stream, std::string_view bytes, std::error_code& error) {
  if (WriteAll(reinterpret_cast<HANDLE>(stream), bytes)) return true;
  error = LastError();
  return false;
}

void CloseStream(StreamHandle stream) { os::Calls().CloseHandle(reinterpret_cast<HANDLE>(stream)); }

bool FinishStream(StreamHandle stream, std::error_code& error) {
  os::SystemCalls& calls = os::Calls();
  const HANDLE handle = reinterpret_cast<HANDLE>(stream);
  // A console or a pipe has nothing to flush to a disk.
  if (calls.GetFileType(handle) == FILE_TYPE_DISK && !calls.FlushFileBuffers(handle)) error = LastError();
  if (!calls.CloseHandle(handle) && !error) error = LastError();
  return !error;
}

}  // namespace hostkit::platform
