// What each platform's comparison gives name_order.cpp: a key per name,
// worked out once for a whole listing. One source file per platform
// defines it (name_order_windows.cpp, name_order_icu.cpp,
// name_order_fallback.cpp); the build picks one.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hostkit::detail {

#ifdef _WIN32
using NameKeyUnit = wchar_t;  // UTF-16, as StrCmpLogicalW takes it
#else
using NameKeyUnit = char;     // ICU's sort keys, or the names themselves
#endif

class NameKeys {
 public:
  explicit NameKeys(std::span<const std::string_view> names);

  // The platform's comparison of names i and j alone: zero where it sees
  // them as equal.
  int Compare(std::size_t i, std::size_t j) const;

 private:
  // All keys one after the other, each ended by a zero unit; key i starts
  // at starts_[i]. One buffer rather than a string per name keeps a
  // listing's allocations few.
  std::basic_string<NameKeyUnit> keys_;
  std::vector<std::size_t> starts_;
};

// Whether NameKeys is the platform's comparison or the hand-written one.
extern const bool kNameKeysFromPlatform;

}  // namespace hostkit::detail
