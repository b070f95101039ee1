// container: texts keyed by id, kept in the order first stored (how the
// host describes a sub-menu).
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
        const std::string& value = Live(host, ValueKind::kString, text).text;
        KfContainer& target = Live(host, ValueKind::kContainer, container);
        // The index is the place the new entry is about to take. With ids 7 and 9 stored at 0 and
        // 1, id 12 gets 2; storing 7 again changes the text at 0 and keeps the order.
        auto [position, added] = target.positions.Insert(id, target.entries.size());
        if (!added) {
          target.entries[*position].second = value;
          return 1;
        }
        try {
          target.entries.emplace_back(id, value);
        } catch (...) {
          // Takes the id back out when the append fails. Left in, it would point past the last
          // entry, and later at the entry of another id.
          target.positions.Erase(id);
          throw;
        }
        return 1;
      },
      Bool);
}

const KfContainerTable kTable = {SetString};

}  // namespace

const KfContainerTable* ContainerTable() { return &kTable; }

}  // namespace hostkit::detail
