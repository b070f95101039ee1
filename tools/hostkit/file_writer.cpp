#include "hostkit/file_writer.h"

#include <atomic>
#include <cerrno>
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

// A temporary's name: "." + the target's name (or its start) + ".tmp-" +
// a random tag + "-" + a check of the name and tag, in lowercase hex.
constexpr std::string_view kTemporaryTag = ".tmp-";
constexpr std::size_t kTagDigits = 16;
constexpr char kCheckSeparator = '-';
constexpr std::size_t kCheckDigits = 8;
constexpr std::size_t kTemporarySuffixSize = kTemporaryTag.size() + kTagDigits + 1 + kCheckDigits;
// A fresh random name is taken again only when one is already there, which
// a 64-bit tag makes all but impossible: the bound only ends a loop that a
// folder answering "exists" to everything would make endless.
constexpr int kNameAttempts = 16;

// A name may hold 255 units: bytes of UTF-8 on Linux (so on a Linux disk
// that Wine or a share serves to Windows too), UTF-16 units on NTFS. The
// temporary's name takes the dot and its suffix more than the part of the
// target's name it keeps, so that part is cut to kKeptNameBytes of UTF-8,
// at a character boundary, whatever the system's own form: a character
// never takes more UTF-16 units than UTF-8 bytes, so the name fits both.
// The random tag alone keeps the name unique.
constexpr std::size_t kKeptNameBytes = 200;
static_assert(1 + kKeptNameBytes + kTemporarySuffixSize <= 255);

std::string KeptPartOfName(const fs::path& name) {
  std::string kept = paths::FromFileSystem(name);
  if (kept.size() <= kKeptNameBytes) return kept;
  std::size_t end = kKeptNameBytes;
  while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) --end;  // inside a character
  kept.resize(end);
  return kept;
}

constexpr char kHex[] = "0123456789abcdef";

void AppendHex(std::string& text, std::uint64_t value, std::size_t digits) {
  for (std::size_t digit = digits; digit-- > 0;) text += kHex[(value >> (4 * digit)) & 0xF];
}

bool IsLowerHex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The check of a temporary's name: FNV-1a over the kept part of the
// target's name (UTF-8) and the tag, folded to the check's digits. It is
// no secret: it only keeps a hidden file that a person named in the same
// pattern from passing for a temporary, but by the rarest chance.
std::uint32_t NameCheck(std::string_view keptName, std::string_view tag) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  const auto add = [&hash](std::string_view bytes) {
    for (const char c : bytes) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3u;
    }
  };
  add(keptName);
  add(std::string_view("\0", 1));
  add(tag);
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

// Hidden, and without the set suffix at its end, so that a temporary left
// by a crash is never listed as a set; unpredictable, so that nobody can
// put anything at that name beforehand.
fs::path TemporaryNameBeside(const fs::path& target) {
  static std::atomic<std::uint64_t> counter{0};
  static thread_local std::mt19937_64 random(
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const std::uint64_t value = random() ^ (counter.fetch_add(1) << 48);
  std::string tag;
  AppendHex(tag, value, kTagDigits);
  const std::string kept = KeptPartOfName(target.filename());
  std::string name = "." + kept + std::string(kTemporaryTag) + tag + kCheckSeparator;
  AppendHex(name, NameCheck(kept, tag), kCheckDigits);
  return target.parent_path() / paths::ToFileSystem(name);
}

WriteOutcome WriteWholeFile(const fs::path& target, std::string_view content, ExistingTarget existing) {
  WriteOutcome outcome;
  if (target.filename().empty()) {
    outcome.error = std::make_error_code(std::errc::invalid_argument);
    return outcome;
  }
  platform::ReplacedFile replaced;
  if ((outcome.error = platform::CheckWriteTarget(target, existing, replaced))) return outcome;
  // Only a cleanup of another host, taking the temporary between its close
  // and its rename (Windows), makes another attempt; each is a new
  // temporary, so the bound only ends a loop that cannot happen in use.
  const auto temporaryName = [&target] { return TemporaryNameBeside(target); };
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const platform::WriteAttempt done = platform::WriteThroughTemporary(
        target, content, existing, replaced, temporaryName, kNameAttempts, outcome.error, outcome.note);
    if (done != platform::WriteAttempt::kAgain) {
      outcome.written = done == platform::WriteAttempt::kDone;
      if (outcome.written) outcome.error.clear();
      return outcome;
    }
  }
  return outcome;
}

bool WriteWholeFile(const fs::path& target, std::string_view content, ExistingTarget existing,
                    std::error_code& error) {
  const WriteOutcome outcome = WriteWholeFile(target, content, existing);
  error = outcome.error;
  return outcome.written;
}

bool ReplaceFileAtomically(const fs::path& target, std::string_view content, std::error_code& error) {
  return WriteWholeFile(target, content, ExistingTarget::kReplace, error);
}

bool ReplaceFileAtomically(const fs::path& target, std::string_view content) {
  std::error_code ignored;
  return ReplaceFileAtomically(target, content, ignored);
}

bool IsWritersTemporaryName(std::string_view name) {
  if (name.size() < 2 + kTemporarySuffixSize || name[0] != '.') return false;
  const std::string_view kept = name.substr(1, name.size() - 1 - kTemporarySuffixSize);
  std::string_view suffix = name.substr(name.size() - kTemporarySuffixSize);
  if (!suffix.starts_with(kTemporaryTag)) return false;
  suffix.remove_prefix(kTemporaryTag.size());
  const std::string_view tag = suffix.substr(0, kTagDigits);
  const std::string_view check = suffix.substr(kTagDigits + 1);
  if (suffix[kTagDigits] != kCheckSeparator || !IsLowerHex(tag) || !IsLowerHex(check)) return false;
  std::string expected;
  AppendHex(expected, NameCheck(kept, tag), kCheckDigits);
  return check == expected;
}

std::size_t RemoveLeftoverTemporaries(const fs::path& folder) {
  // Listed first and removed after, so that the listing never meets its own
  // removals. A listing that fails midway still offers what it found.
  std::vector<std::string> temporaries;
  std::error_code error;
  platform::ListFolderEntries(
      folder,
      [&temporaries](std::string_view name, bool /*folder*/, bool /*hidden*/) {
        if (IsWritersTemporaryName(name)) temporaries.emplace_back(name);
      },
      error);
  std::size_t removed = 0;
  for (const std::string& name : temporaries) {
    if (platform::RemoveUnheldTemporary(folder / paths::ToFileSystem(name), kLeftoverTemporaryAge)) ++removed;
  }
  return removed;
}

}  // namespace hostkit
