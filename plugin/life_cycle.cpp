// The plug-in's answers to the host's life cycle. None keeps state: every
// path is built afresh at each call, and the command object belongs to the
// host once registered. Outcomes go to the host as truth values only; nothing
// here shows a dialog.

#include "command/set_files.h"
#include "host/host_files.h"
#include "host/host_resources.h"
#include "host/host_shortcut_table.h"
#include "host/plugin_hooks.h"
#include "plugin/register_shortcuts_command.h"

namespace {

// The copy that creates the start-up set.
constexpr Int32 STARTUP_SET_COPY_FLAGS = 3;

Bool ReloadStartupSet() {
  const HostPath startupSet = StartupSetFile();
  if (!HostFileExists(startupSet, FALSE)) return TRUE;
  if (!HostLoadShortcutSet(startupSet, HOST_SHORTCUTS_REPLACE)) return FALSE;
  HostPostUpdate(0);
  return TRUE;
}

}  // namespace

Bool OnStart() {
  // The order of the file queries is part of the behaviour: the standard set
  // first, so that nothing is created without it.
  const HostPath standardSet = StandardSetFile();
  if (!HostFileExists(standardSet, FALSE)) return FALSE;

  const HostPath hostTable = HostTableFile();
  const HostPath startupSet = StartupSetFile();
  if (!HostFileExists(startupSet, FALSE)) {
    const HostPath& source = HostFileExists(hostTable, FALSE) ? hostTable : standardSet;
    // No fallback to the other source: a failed copy fails the start.
    if (!HostCopyFile(source, startupSet, STARTUP_SET_COPY_FLAGS)) return FALSE;
  }
  return RegisterShortcutsCommand();
}

void OnEnd() {}

Bool OnMessage(Int32 id, void* /*data: never read*/) {
  switch (id) {
    case HOST_MSG_INIT_RESOURCES:
      return HostInitResources();
    case HOST_MSG_RELOAD_STARTUP_SET:
      return ReloadStartupSet();
    default:
      return FALSE;
  }
}
