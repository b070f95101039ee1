// The plug-in's answers to the host's life cycle. None keeps state: every
// path is built afresh at each call, and the command object belongs to the
// host once registered. Outcomes go to the host as truth values only; nothing
// here shows a dialog.

#include "command/set_files.h"
#include "host/entry.h"
#include "host/resources.h"
#include "host/services.h"
#include "plugin/register_shortcuts_command.h"

namespace {

bool ReloadStartupSet() {
  const HostPath startupSet = StartupSetFile();
  if (!HostFileExists(startupSet)) return true;
  if (!HostLoadShortcutSet(startupSet, KF_SHORTCUTS_REPLACE)) return false;
  HostPostUpdate(KF_UPDATE_DEFAULT);
  return true;
}

}  // namespace

bool OnStart() {
  // The order of the file queries is part of the behaviour: the standard set
  // first, so that nothing is created without it.
  const HostPath standardSet = StandardSetFile();
  if (!HostFileExists(standardSet)) return false;

  const HostPath hostTable = HostTableFile();
  const HostPath startupSet = StartupSetFile();
  if (!HostFileExists(startupSet)) {
    const HostPath& source = HostFileExists(hostTable) ? hostTable : standardSet;
    // No fallback to the other source: a failed copy fails the start.
    if (!HostCopyFile(source, startupSet, KF_COPY_DEFAULT)) return false;
  }
  return RegisterShortcutsCommand();
}

void OnEnd() {}

bool OnMessage(Int32 id, void* /*data: never read*/) {
  switch (id) {
    case KF_MSG_INIT_RESOURCES:
      return HostInitResources();
    case KF_MSG_RELOAD_STARTUP_SET:
      return ReloadStartupSet();
    default:
      return false;
  }
}
