#include "host/host_memory.h"

#include "host/hook_scope.h"
#include "host/host_table.h"

void* HostAlloc(size_t size) {
  // What would outlive the hook may be built from the value it lost
  // (hook_scope.h): such a hook gets no memory.
  if (HostValueMissing()) return nullptr;
  return hostInterface->memory->Alloc(size);
}

void HostFree(void* block) {
  if (block != nullptr) hostInterface->memory->Free(block);
}
