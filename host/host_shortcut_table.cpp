#include "host/host_shortcut_table.h"

#include "host/host_table.h"

Bool HostLoadShortcutSet(const HostPath& file, Int32 add) {
  if (!file.HasHandle()) return FALSE;
  return hostInterface->shortcut->LoadSet(file.Handle(), add) ? TRUE : FALSE;
}

Bool HostSaveShortcutSet(const HostPath& file) {
  if (!file.HasHandle()) return FALSE;
  return hostInterface->shortcut->SaveSet(file.Handle()) ? TRUE : FALSE;
}

Bool HostPostUpdate(Int32 flags) { return hostInterface->shortcut->PostUpdate(flags) ? TRUE : FALSE; }
