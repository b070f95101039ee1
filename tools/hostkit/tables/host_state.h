// Everything a Host holds, reachable from the table's C functions through the
// one current host. Used on the host's user-interface thread only.
#pragma once

#include "hostkit/tables/internal.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host_interface.h"
#include "hostkit/accounting.h"
#include "hostkit/call_log.h"
#include "hostkit/command_registry.h"
#include "hostkit/faults.h"
#include "hostkit/host_options.h"
#include "hostkit/refused_request.h"
#include "hostkit/shortcut_table.h"
#include "hostkit/tables/host_values.h"
#include "hostkit/tables/value_pool.h"
#include "hostkit/user.h"

namespace hostkit::detail {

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
  CommandRegistry commands;
  std::vector<std::string> problems;
  std::optional<RefusedRequest> lastRefused;
  // The rule for a save over an existing file: the files the host last
  // told the plug-in were there (FileExists for a file answered TRUE)
  // during the plug-in's current call from the host, with nothing since
  // telling otherwise. Only a save of one of these may replace a file; any
  // other is written so that a file made meanwhile (by another host that
  // shares the folder) is kept and the save fails. Emptied as each
  // outermost call into the plug-in begins.
  std::set<std::string> filesFoundThere;
  int pluginCallDepth = 0;
  ValuePool<KfPath> paths;
  ValuePool<KfString> strings;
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
