#include "host/resources.h"

#include "host/internal.h"

namespace {

// The first load is the only one; `loadTried` stays set after the resources
// are given back, so they are never loaded twice in the library's life.
KfResources* resources = nullptr;
bool loadTried = false;

}  // namespace

bool HostInitResources() {
  if (!loadTried) {
    const HostPath folder = pluginFolder();
    if (!folder.HasHandle()) return false;
    loadTried = true;
    resources = hostInterface->resource->Load(folder.Handle());
  }
  return resources != nullptr;
}

HostString HostLoadString(Int32 id) {
  HostString text;
  if (resources != nullptr && text.HasHandle()) {
    // On FALSE (unknown id) the host leaves the text empty.
    hostInterface->resource->GetString(resources, id, text.Handle());
  }
  return text;
}

bool HostLoadDialogResource(GeDialog& dialog, Int32 id, Int32 flags) {
  if (resources == nullptr || dialog.Handle() == nullptr) return false;
  return hostInterface->dialog->LoadLayout(dialog.Handle(), resources, id, flags) != 0;
}

void HostFreeResources() {
  if (resources == nullptr) return;
  hostInterface->resource->Free(resources);
  resources = nullptr;
}
