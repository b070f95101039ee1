// What each platform's comparison gives name_order.cpp: a key per name,
// worked out once for a whole listing. One source file per platform
// defines it (name_order_windows.cpp, name_order_icu.cpp,
// name_order_fallback.cpp); the build picks one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hostkit::detail {

// The system's unit of a file name: UTF-16 on Windows, as StrCmpLogicalW
// takes it; elsewhere bytes, ICU's sort keys or the names themselves.
using NameKeyUnit = std::filesystem::path::value_type;

// The start of a key, most significant number first.
using NameKeyPrefix = std::array<std::uint64_t, 2>;

class NameKeys {
 public:
  explicit NameKeys(std::span<const std::string_view> names);

  // Name i's key, ended by a zero unit. A sort holds these pointers rather
  // than indices, which saves a lookup per comparison.
  const NameKeyUnit* Key(std::size_t i) const { return keys_.data() + starts_[i]; }

  // The start of name i's key, which orders as the keys do wherever two
  // differ; zero for every name where keys are not compared by their
  // bytes. Held in a sort's elements, it settles most comparisons of a
  // large listing without reaching into the keys.
  NameKeyPrefix Prefix(std::size_t i) const;

  // The platform's comparison of two keys alone: zero where it sees the
  // names as equal.
  static int CompareKeys(const NameKeyUnit* a, const NameKeyUnit* b);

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
