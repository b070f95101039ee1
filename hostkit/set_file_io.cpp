#include "hostkit/set_file_io.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace hostkit {
namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& file, std::size_t maxBytes) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content;
  // Read one byte past the limit, so a file that grew after any size query
  // is still caught.
  content.resize(maxBytes + 1);
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  if (in.bad()) return std::nullopt;
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got > maxBytes) return std::nullopt;
  content.resize(got);
  return content;
}

namespace {

std::error_code LastSystemError() {
  return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

}  // namespace

SetFileRead ReadSetFile(const fs::path& file) {
  auto refused = [](std::string what) { return SetFileRead{std::nullopt, SetFileFault{std::nullopt, std::move(what)}}; };
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (error) return refused(error.message());
  if (fs::is_directory(status)) return refused(std::make_error_code(std::errc::is_a_directory).message());
  if (!fs::is_regular_file(status)) return refused("not a regular file");
  const auto size = fs::file_size(file, error);
  if (!error && size > kMaxSetFileBytes) {
    return refused("larger than a set file can be (" + std::to_string(size) + " bytes; at most " +
                   std::to_string(kMaxSetFileBytes) + ")");
  }
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) return refused(LastSystemError().message());
  std::string content(kMaxSetFileBytes + 1, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  if (in.bad()) return refused(LastSystemError().message());
  content.resize(static_cast<std::size_t>(in.gcount()));
  return ReadSetFileText(content);
}

namespace {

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

// A name no set file has: hidden, and without the set suffix, so that a
// temporary file left by a crash is never listed as a set.
fs::path TemporaryNameBeside(const fs::path& file) {
  static std::atomic<std::uint64_t> counter{0};
  static thread_local std::mt19937_64 random(
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const std::uint64_t tag = random() ^ (counter.fetch_add(1) << 48);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string suffix;
  for (int shift = 60; shift >= 0; shift -= 4) suffix += kHex[(tag >> shift) & 0xF];
  fs::path name(".");
  name += KeptPartOfName(file.filename().native());
  name += ".tmp-" + suffix;
  return file.parent_path() / name;
}

#ifdef _WIN32
int OpenNew(const fs::path& path) {
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const unsigned chunk = bytes.size() > (1u << 30) ? (1u << 30) : unsigned(bytes.size());
    const int written = _write(fd, bytes.data(), chunk);
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
bool SyncAndClose(int fd) {
  const bool synced = _commit(fd) == 0;
  return (_close(fd) == 0) && synced;
}
bool RenameOver(const fs::path& from, const fs::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
#else
int OpenNew(const fs::path& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
bool SyncAndClose(int fd) {
  // Without the sync a crash of the machine right after the rename could
  // leave the new name on an empty file.
  const bool synced = ::fsync(fd) == 0;
  return (::close(fd) == 0) && synced;
}
bool RenameOver(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}
#endif

}  // namespace

bool ReplaceFileAtomically(const fs::path& file, std::string_view content) {
  std::error_code ignored;
  return ReplaceFileAtomically(file, content, ignored);
}

bool ReplaceFileAtomically(const fs::path& file, std::string_view content, std::error_code& error) {
  error.clear();
  if (file.filename().empty()) {
    error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = TemporaryNameBeside(file);
    errno = 0;
    fd = OpenNew(temporary);
    if (fd >= 0) break;
    error = LastSystemError();
    std::error_code existsError;
    // Any other failure (no folder, no permission) will not go away.
    if (!fs::exists(temporary, existsError)) return false;
  }
  if (fd < 0) return false;

  errno = 0;
  const bool written = WriteAll(fd, content);
  if (!written) error = LastSystemError();
  errno = 0;
  const bool closed = SyncAndClose(fd);
  if (written && !closed) error = LastSystemError();
  if (written && closed) {
    errno = 0;
    if (RenameOver(temporary, file)) return true;
#ifdef _WIN32
    error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
#else
    error = LastSystemError();
#endif
    // Said alike on every system: Windows would only say "Access denied".
    std::error_code statusError;
    if (fs::is_directory(file, statusError)) error = std::make_error_code(std::errc::is_a_directory);
  }

  std::error_code ignored;
  fs::remove(temporary, ignored);
  return false;
}

}  // namespace hostkit
