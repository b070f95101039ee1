#include "hostkit/name_order.h"

#include <algorithm>
#include <numeric>

#include "hostkit/name_keys.h"

namespace hostkit {

int CompareNames(std::string_view a, std::string_view b) {
  const std::string_view both[] = {a, b};
  const int order = detail::NameKeys(both).Compare(0, 1);
  if (order != 0) return order;
  const int bytes = a.compare(b);
  return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

std::vector<std::size_t> OrderOfNames(std::span<const std::string_view> names) {
  const detail::NameKeys keys(names);
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
    const int byKey = keys.Compare(i, j);
    return byKey != 0 ? byKey < 0 : names[i] < names[j];
  });
  return order;
}

void SortNames(std::vector<std::string>& names) {
  const std::vector<std::string_view> views(names.begin(), names.end());
  const std::vector<std::size_t> order = OrderOfNames(views);
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  // The views point into these strings, so none may be moved before the order is complete.
  for (std::size_t i : order) sorted.push_back(std::move(names[i]));
  names = std::move(sorted);
}

bool NameOrderIsThePlatforms() noexcept { return detail::kNameKeysFromPlatform; }

}  // namespace hostkit
