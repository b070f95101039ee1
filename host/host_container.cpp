#include "host/host_container.h"

#include "host/host_table.h"

Bool HostContainer::SetString(Int32 id, const HostString& text) {
  if (container == nullptr || !text.HasHandle()) return FALSE;
  return hostInterface->container->SetString(container, id, text.Handle()) ? TRUE : FALSE;
}
