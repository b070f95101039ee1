// The order in which a file manager shows names: letter case ignored, and a
// run of digits compared by its value, so "Set 2" comes before "Set 10" and
// "apple" before "Banana" before "cherry". Names that only differ where this
// order sees no difference ("a1" and "A01") keep a fixed order: by their
// bytes. Letter case is ASCII's; other bytes compare by value.
#pragma once

#include <string_view>

namespace hostkit {

// Less than zero when `a` comes first, more when `b` does; zero only for
// equal names. Allocates nothing.
int CompareNames(std::string_view a, std::string_view b) noexcept;

// CompareNames as a sort's less-than.
struct NameOrder {
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    return CompareNames(a, b) < 0;
  }
};

}  // namespace hostkit
