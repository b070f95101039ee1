/*
 * Sorts names by the keys NameKeys works out and settles ties by the names' own bytes.
 * OrderOfNames compares prefix, key and bytes in turn; CompareNames skips the prefix, and
 * SortNames applies OrderOfNames' result to the strings.
 */
#include "hostkit/name_order.h"

#include <algorithm>

#include "hostkit/name_order_keys.h"

namespace hostkit {

int CompareNames(std::string_view a, std::string_view b) {
  const std::string_view both[] = {a, b};
  const detail::NameKeys keys(both);
  const int order = detail::NameKeys::CompareKeys(keys.Key(0), keys.Key(1));
  if (order != 0) return order;
  // Reached on equal keys, as for "Set 2" and "set 2": 'S' (0x53) is below 's' (0x73), so "Set 2"
  // comes first.
  const int bytes = a.compare(b);
  return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

std::vector<std::size_t> OrderOfNames(std::span<const std::string_view> names) {
  const detail::NameKeys keys(names);
  struct Placed {
    detail::NameKeyPrefix prefix;
    const detail::NameKeyUnit* key;
    std::size_t index;
  };
  std::vector<Placed> placed(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) placed[i] = {keys.Prefix(i), keys.Key(i), i};
  std::sort(placed.begin(), placed.end(), [&](const Placed& a, const Placed& b) {
    // Equal prefixes, such as the all-zero ones of some platforms, decide nothing and leave it to
    // the full key.
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const int byKey = detail::NameKeys::CompareKeys(a.key, b.key);
    return byKey != 0 ? byKey < 0 : names[a.index] < names[b.index];
  });
  std::vector<std::size_t> order(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) order[i] = placed[i].index;
  return order;
}

void SortNames(std::vector<std::string>& names) {
  const std::vector<std::string_view> views(names.begin(), names.end());
  const std::vector<std::size_t> order = OrderOfNames(views);
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  // Moving a string may empty what `views` points at, so the whole order must be known before the
  // first move.
  for (std::size_t i : order) sorted.push_back(std::move(names[i]));
  names = std::move(sorted);
}

bool NameOrderIsThePlatforms() noexcept { return detail::kNameKeysFromPlatform; }

}  // namespace hostkit
