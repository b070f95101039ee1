// The host values behind the opaque handles of host/host_interface.h. Paths
// and texts come from the host's ValuePools and carry their own liveness;
// the host allocates every other value with new, registers it with its
// Accounting, and deletes it when the plug-in gives it back.
#pragma once

#include "hostkit/tables/internal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/host_interface.h"
#include "hostkit/command_registry.h"
#include "hostkit/plugin_resources.h"
#include "hostkit/user.h"

namespace hostkit::detail {
// A path or a text: the same value behind two handle types, made and
// checked by one ValuePool each and served by one implementation
// (text_values.h).
struct TextValue {
  int64_t serial = 0;
  bool live = false;
  std::string text;
};
}  // namespace hostkit::detail

// A power-of-two size lets the pools check a handle with masks alone
// (value_pool.h asserts it).
struct alignas(64) KfPath : hostkit::detail::TextValue {};
struct alignas(64) KfString : hostkit::detail::TextValue {};

namespace hostkit::detail {
// Paths and texts live in the host's pools, which know their own; the
// Accounting knows every other live value.
template <typename T>
inline constexpr bool kPooled = std::is_base_of_v<TextValue, T>;
}  // namespace hostkit::detail

struct KfContainer {
  int64_t serial = 0;
  // In the order first stored; a built sub-menu takes them over as they are.
  std::vector<hostkit::MenuEntry> entries;
  // entries[0, risingCount) have rising ids: a sub-menu stores its many
  // saved sets as SUBID_FIRST_SAVED + k, so most new ids are found new by
  // one comparison with the last, and the others by a binary search there.
  // Worth it against every id in `positions` (a hash node per entry), by
  // the sub-menu benchmark (tools/bench/README.md has its figures).
  // When the ids do not rise the run ends and `positions` takes over, so any
  // order stays correct, only slower.
  std::size_t risingCount = 0;
  // Where each id after that run is in `entries`.
  std::unordered_map<int32_t, std::size_t> positions;
};

struct KfBrowser {
  struct Entry {
    std::size_t nameStart = 0;  // in `names`
    std::size_t nameLength = 0;
    bool folder = false;  // a package is none
    bool hidden = false;
    bool package = false;
  };
  int64_t serial = 0;
  // The names of all entries, one after the other: a folder of many
  // thousand entries costs a few growing buffers, not an allocation a name.
  std::string names;
  std::vector<Entry> entries;
  std::size_t next = 0;       // the entry the next step goes to
  bool onEntry = false;       // a step has landed on entries[next - 1]
  const Entry* Current() const { return onEntry ? &entries[next - 1] : nullptr; }
  std::string_view Name(const Entry& entry) const {
    return std::string_view(names).substr(entry.nameStart, entry.nameLength);
  }
};

struct KfBitmap {
  int64_t serial = 0;
  bool loaded = false;
};

struct KfDialog {
  int64_t serial = 0;
  const KfDialogCallbacks* callbacks = nullptr;
  void* self = nullptr;
  std::optional<hostkit::DialogLayout> layout;
  std::vector<std::string> fields;  // one per edit element of the layout, in order
  bool running = false;
  bool closeRequested = false;
};

struct KfResources {
  int64_t serial = 0;
  hostkit::PluginResources content;
};
