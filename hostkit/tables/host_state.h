// Everything a Host holds, reachable from the table's C functions through the
// one current host. Used on the host's user-interface thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/host_interface.h"
#include "hostkit/accounting.h"
#include "hostkit/call_log.h"
#include "hostkit/command_registry.h"
#include "hostkit/faults.h"
#include "hostkit/host.h"
#include "hostkit/shortcut_table.h"
#include "hostkit/tables/host_values.h"
#include "hostkit/tables/value_pool.h"
#include "hostkit/user.h"

namespace hostkit::detail {

// Empty a value given back for its next use; false when it is not worth
// keeping. A folder listing keeps its buffers: the next one is most likely
// the same folder again. A container keeps its id index; its entries have
// mostly gone to the sub-menu built from it.
inline bool Recycle(KfBrowser& browser) {
  browser.names.clear();
  browser.entries.clear();
  browser.next = 0;
  browser.onEntry = false;
  return true;
}
inline bool Recycle(KfContainer& container) {
  container.entries.clear();
  container.risingCount = 0;
  container.positions.Clear();
  return true;
}

// Values the plug-in gave back, kept for reuse with their buffers: a sub-menu
// build makes and ends one listing and one container, and reusing them
// spares the fresh pages of a large buffer.
template <typename T>
class SpareValues {
 public:
  explicit SpareValues(std::size_t maxKept) : maxKept_(maxKept) {}
  SpareValues(const SpareValues&) = delete;
  SpareValues& operator=(const SpareValues&) = delete;
  ~SpareValues() {
    for (T* value : kept_) delete value;
  }

  // An empty value with no serial, kept or new.
  std::unique_ptr<T> Take() {
    if (kept_.empty()) return std::make_unique<T>();
    std::unique_ptr<T> value(kept_.back());
    kept_.pop_back();
    return value;
  }
  // Keeps `value`, no longer registered, for reuse, or deletes it.
  void GiveBack(T* value) {
    value->serial = 0;
    if (kept_.size() < maxKept_ && Recycle(*value)) {
      try {
        kept_.push_back(value);
        return;
      } catch (...) {
        // No memory to keep it: let it go instead.
      }
    }
    delete value;
  }

 private:
  std::size_t maxKept_;
  std::vector<T*> kept_;
};

struct HostState {
  HostState(std::filesystem::path userFolderIn, std::filesystem::path pluginFolderIn,
            User& userIn, HostOptions optionsIn);
  // Deletes the values the plug-in left behind.
  ~HostState();
  HostState(const HostState&) = delete;
  HostState& operator=(const HostState&) = delete;

  std::filesystem::path userFolder;
  std::filesystem::path pluginFolder;
  User& user;
  HostOptions options;
  ShortcutTable shortcuts = ShortcutTable::Factory();
  int postUpdates = 0;
  Accounting accounts;
  CallLog calls;
  FaultPlan faults;
  CommandRegistry commands{*this};
  std::vector<std::string> problems;
  ValuePool<KfPath> paths;
  ValuePool<KfString> strings;
  SpareValues<KfBrowser> spareBrowsers{2};
  SpareValues<KfContainer> spareContainers{2};
  KfHostInterface table{};
};

// The current host, or null.
// Inline: every call of the table asks for it.
extern HostState* currentHost;
inline HostState* CurrentHost() { return currentHost; }
inline void SetCurrentHost(HostState* host) { currentHost = host; }

// The table with every function of this host; `version` as given.
KfHostInterface MakeInterfaceTable(int32_t version);

}  // namespace hostkit::detail
