#include "host/host_shortcut_table.h"

#include "host/hook_scope.h"
#include "host/host_table.h"

// A hook that lost a host value changes nothing in the host (hook_scope.h).

Bool HostLoadShortcutSet(const HostPath& file, Int32 add) {
  if (HostValueMissing() || !file.HasHandle()) return FALSE;
  return hostInterface->shortcut->LoadSet(file.Handle(), add);
}

Bool HostSaveShortcutSet(const HostPath& file) {
  if (HostValueMissing() || !file.HasHandle()) return FALSE;
  return hostInterface->shortcut->SaveSet(file.Handle());
}

Bool HostPostUpdate(Int32 flags) {
  if (HostValueMissing()) return FALSE;
  return hostInterface->shortcut->PostUpdate(flags);
}
