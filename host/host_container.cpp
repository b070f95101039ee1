#include "host/host_container.h"

#include "host/hook_scope.h"
#include "host/host_table.h"

Bool HostContainer::SetString(Int32 id, const HostString& text) {
  // A menu whose build lost a value is not shown; nothing more goes into it.
  if (HostValueMissing() || container == nullptr || !text.HasHandle()) return FALSE;
  return hostInterface->container->SetString(container, id, text.Handle());
}
