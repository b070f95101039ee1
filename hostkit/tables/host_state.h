// Everything a Host holds, reachable from the table's C functions through the
// one current host. Used on the host's user-interface thread only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/host_interface.h"
#include "hostkit/accounting.h"
#include "hostkit/call_log.h"
#include "hostkit/command_registry.h"
#include "hostkit/faults.h"
#include "hostkit/host.h"
#include "hostkit/shortcut_table.h"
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
  CommandRegistry commands{*this};
  std::vector<std::string> problems;
  KfHostInterface table{};
};

// The current host, or null.
HostState* CurrentHost();
void SetCurrentHost(HostState* host);

// The table with every function of this host; `version` as given.
KfHostInterface MakeInterfaceTable(int32_t version);

}  // namespace hostkit::detail
