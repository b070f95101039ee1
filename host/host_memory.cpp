#include "host/host_memory.h"

#include "host/host_table.h"

void* HostAlloc(size_t size) { return hostInterface->memory->Alloc(size); }

void HostFree(void* block) {
  if (block != nullptr) hostInterface->memory->Free(block);
}
