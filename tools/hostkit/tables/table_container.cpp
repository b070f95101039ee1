// container: texts keyed by id, kept in the order first stored (how the
// host describes a sub-menu).
#include <algorithm>

#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail::container_functions {

// The text stored under `id`, or null.
std::string* Stored(KfContainer& container, int32_t id) {
  const auto rising = container.entries.begin() + static_cast<std::ptrdiff_t>(container.risingCount);
  const auto found = std::lower_bound(container.entries.begin(), rising, id,
                                      [](const MenuEntry& entry, int32_t key) { return entry.id < key; });
  if (found != rising && found->id == id) return &found->label;
  const auto position = container.positions.find(id);
  return position != container.positions.end() ? &container.entries[position->second].label : nullptr;
}

// Stores `text` under `id`: in place where the id is, at the end where it is
// new.
void Store(KfContainer& container, int32_t id, const std::string& text) {
  std::vector<MenuEntry>& entries = container.entries;
  const bool extendsRun = container.risingCount == entries.size() &&
                          (entries.empty() || entries.back().id < id);
  if (extendsRun) {
    entries.push_back(MenuEntry{id, text});
    ++container.risingCount;
    return;
  }
  if (std::string* stored = Stored(container, id)) {
    *stored = text;
    return;
  }
  const auto position = container.positions.emplace(id, entries.size()).first;
  try {
    entries.push_back(MenuEntry{id, text});
  } catch (...) {
    container.positions.erase(position);
    throw;
  }
}

KfBool KF_CDECL SetString(KfContainer* container, int32_t id, const KfString* text) {
  return Serve<KfBool>(
      Fn::container_SetString,
      [=] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{DescribeHandle(host, container),
                                        Number(id), Describe(host, text)};
      },
      [=](HostState& host) -> KfBool {
        const std::string& value = Live(host, text).text;
        Store(Live(host, container), id, value);
        return 1;
      },
      Bool);
}

}  // namespace hostkit::detail::container_functions
