#include "hostkit/tables/file_copy.h"

#include <atomic>
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace hostkit::detail {

namespace fs = std::filesystem;

namespace {

// Hidden, and ending in neither the target's name nor any set suffix, so a
// temporary file left by a crash is never taken for a set.
fs::path TemporaryBeside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  fs::path name(".");
  name += target.filename().native();
  name += ".copy-" + std::to_string(counter.fetch_add(1)) + ".tmp";
  return target.parent_path() / name;
}

std::string SystemReason() {
  return std::error_code(errno != 0 ? errno : EIO, std::generic_category()).message();
}

// The reason when the bytes did not all arrive: at the source or the target.
std::optional<CopyRefusal> CopyBytes(const fs::path& source, const fs::path& target) {
  errno = 0;
  std::ifstream in(source, std::ios::binary);
  if (!in) return CopyRefusal{true, SystemReason()};
  errno = 0;
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return CopyRefusal{false, SystemReason()};
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    std::streamsize got = in.gcount();
    errno = 0;
    if (got > 0 && !out.write(buffer, got)) return CopyRefusal{false, SystemReason()};
  }
  if (in.bad()) return CopyRefusal{true, SystemReason()};
  errno = 0;
  out.flush();
  if (!out) return CopyRefusal{false, SystemReason()};
  return std::nullopt;
}

std::error_code MoveOver(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) return {};
  return std::error_code(static_cast<int>(GetLastError()), std::system_category());
#else
  std::error_code error;
  fs::rename(from, to, error);
  return error;
#endif
}

}  // namespace

std::optional<CopyRefusal> CopyWholeFile(const fs::path& source, const fs::path& target, bool replace) {
  std::error_code error;
  const fs::file_status from = fs::status(source, error);
  if (error) return CopyRefusal{true, error.message()};
  if (fs::is_directory(from)) return CopyRefusal{true, std::make_error_code(std::errc::is_a_directory).message()};
  if (!fs::is_regular_file(from)) return CopyRefusal{true, "not a regular file"};
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return CopyRefusal{false, std::make_error_code(std::errc::is_a_directory).message()};
    if (!fs::is_regular_file(status)) return CopyRefusal{false, "not a regular file"};
    if (!replace) return CopyRefusal{false, std::make_error_code(std::errc::file_exists).message()};
  }
  fs::path temporary = TemporaryBeside(target);
  auto refused = CopyBytes(source, temporary);
  if (!refused) {
    if (const std::error_code moved = MoveOver(temporary, target)) refused = CopyRefusal{false, moved.message()};
  }
  if (refused) fs::remove(temporary, error);
  return refused;
}

}  // namespace hostkit::detail
