#include "hostkit/file_writer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hostkit/path_rules.h"
#include "hostkit/platform.h"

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
  if constexpr (sizeof(fs::path::value_type) == 1) {
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;  // inside UTF-8
  } else {
    const auto unit = static_cast<std::uint32_t>(name[end - 1]);
    if (unit >= 0xD800 && unit <= 0xDBFF) --end;  // half a UTF-16 surrogate pair
  }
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
  name += paths::ToFileSystem(suffix);
  return target.parent_path() / name;
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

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
  platform::ReplacedFile replaced;
  if ((error = platform::CheckWriteTarget(target, existing, replaced))) return false;
  // Only a cleanup of another host, taking the temporary between its close
  // and its rename (Windows), makes another attempt; each is a new
  // temporary, so the bound only ends a loop that cannot happen in use.
  const auto temporaryName = [&target] { return TemporaryNameBeside(target); };
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const platform::WriteAttempt outcome =
        platform::WriteThroughTemporary(target, content, existing, replaced, temporaryName, kNameAttempts, error);
    if (outcome != platform::WriteAttempt::kAgain) return outcome == platform::WriteAttempt::kDone;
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
  std::vector<std::string> temporaries;
  std::error_code error;
  platform::ListFolderEntries(
      folder,
      [&](std::string_view name, bool, bool) {
        if (IsWritersTemporaryName(name)) temporaries.emplace_back(name);
      },
      error);
  std::size_t removed = 0;
  for (const std::string& name : temporaries) {
    if (platform::RemoveUnheldTemporary(folder / paths::ToFileSystem(name))) ++removed;
  }
  return removed;
}

}  // namespace hostkit
