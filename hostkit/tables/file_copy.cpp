#include "hostkit/tables/file_copy.h"

#include <atomic>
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

bool CopyBytes(const fs::path& source, const fs::path& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    std::streamsize got = in.gcount();
    if (got > 0 && !out.write(buffer, got)) return false;
  }
  if (in.bad()) return false;
  out.flush();
  return static_cast<bool>(out);
}

bool MoveOver(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  std::error_code error;
  fs::rename(from, to, error);
  return !error;
#endif
}

}  // namespace

bool CopyWholeFile(const fs::path& source, const fs::path& target, bool replace) {
  std::error_code error;
  if (!fs::is_regular_file(source, error)) return false;
  fs::file_status status = fs::status(target, error);
  if (fs::exists(status)) {
    if (!replace || !fs::is_regular_file(status)) return false;
  }
  fs::path temporary = TemporaryBeside(target);
  if (!CopyBytes(source, temporary) || !MoveOver(temporary, target)) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace hostkit::detail
