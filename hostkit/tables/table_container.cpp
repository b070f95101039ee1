// container: texts keyed by id, kept in the order first stored (how the
// host describes a sub-menu).
#include <algorithm>

#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail {
namespace {

KfBool KF_CDECL SetString(KfContainer* container, int32_t id, const KfString* text) {
  return Serve<KfBool>(
      "container.SetString", CallKind::kValue,
      [&] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, ValueKind::kContainer, container),
                                        Number(id), Describe(host, text)};
      },
      [&](HostState& host) -> KfBool {
        const std::string value = Live(host, ValueKind::kString, text).text;
        auto& entries = Live(host, ValueKind::kContainer, container).entries;
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const auto& entry) { return entry.first == id; });
        if (found != entries.end()) {
          found->second = value;
        } else {
          entries.emplace_back(id, value);
        }
        return 1;
      },
      Bool);
}

const KfContainerTable kTable = {SetString};

}  // namespace

const KfContainerTable* ContainerTable() { return &kTable; }

}  // namespace hostkit::detail
