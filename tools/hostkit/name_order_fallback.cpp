// The hand-written order, for a build that found no ICU for its target (the
// 32-bit Linux build on a 64-bit machine, which has ICU only for its own
// architecture). Like a file manager's in ASCII: letter case ignored, runs
// of digits by value. Other bytes compare by value, so accented letters
// come after "z".
#include "hostkit/name_order_keys.h"

namespace hostkit::detail {

const bool kNameKeysFromPlatform = false;

namespace {

constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr unsigned char Folded(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// The digit runs starting at a[i] and b[j], by value: leading zeros skipped,
// then the longer run is the larger, then the first digit that differs.
// Moves i and j past their runs.
int CompareNumbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
  while (i < a.size() && a[i] == '0') ++i;
  while (j < b.size() && b[j] == '0') ++j;
  const std::size_t aStart = i, bStart = j;
  while (i < a.size() && IsDigit(a[i])) ++i;
  while (j < b.size() && IsDigit(b[j])) ++j;
  const std::size_t aLength = i - aStart, bLength = j - bStart;
  if (aLength != bLength) return aLength < bLength ? -1 : 1;
  for (std::size_t k = 0; k < aLength; ++k) {
    if (a[aStart + k] != b[bStart + k]) return a[aStart + k] < b[bStart + k] ? -1 : 1;
  }
  return 0;
}

int CompareFolded(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[j]);
    if (IsDigit(x) && IsDigit(y)) {
      if (const int order = CompareNumbers(a, i, b, j); order != 0) return order;
      continue;
    }
    if (Folded(x) != Folded(y)) return Folded(x) < Folded(y) ? -1 : 1;
    ++i, ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace

NameKeys::NameKeys(std::span<const std::string_view> names) {
  // The keys are the names themselves. A file name holds no zero byte; a
  // name that does is compared up to it here, and by all its bytes after.
  starts_.reserve(names.size());
  for (std::string_view name : names) {
    starts_.push_back(keys_.size());
    keys_.append(name);
    keys_.push_back('\0');
  }
}

NameKeyPrefix NameKeys::Prefix(std::size_t) const { return {}; }

int NameKeys::CompareKeys(const char* a, const char* b) {
  return CompareFolded(a, b);
}

}  // namespace hostkit::detail
