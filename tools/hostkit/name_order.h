// The order in which a file manager shows names, taken from the platform
// itself so that the host lists a folder as the person's own file manager
// would: on Windows Explorer's comparison (StrCmpLogicalW), elsewhere ICU's
// collator with runs of digits compared by value and letter case ignored,
// so "Set 2" comes before "Set 10", "apple" before "Banana" and "été"
// beside "Eta" rather than after "zebra". The collator's rules are fixed
// (ICU's root rules, not the environment's locale), so a script's
// transcript repeats on any machine. Names that the platform sees as equal
// ("a1" and "A01") keep a fixed order: by their bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hostkit {

// Less than zero when `a` comes first, more when `b` does; zero only for
// equal names. Works out both names' keys, so a listing sorts with
// OrderOfNames or SortNames instead.
int CompareNames(std::string_view a, std::string_view b);

// CompareNames as a sort's less-than.
struct NameOrder {
  bool operator()(std::string_view a, std::string_view b) const { return CompareNames(a, b) < 0; }
};

// The indices of `names` in order: names[result[0]] comes first. Each name's
// key is worked out once, which keeps sorting a large folder near the cost
// of sorting its bytes.
std::vector<std::size_t> OrderOfNames(std::span<const std::string_view> names);

// Sorts `names` in the order, as OrderOfNames does.
void SortNames(std::vector<std::string>& names);

// False in a build that found no platform comparison for its target and
// kept the hand-written one (name_order_fallback.cpp): there, letter case is
// ASCII's and other bytes compare by value, so accented letters come after
// "z".
bool NameOrderIsThePlatforms() noexcept;

}  // namespace hostkit
