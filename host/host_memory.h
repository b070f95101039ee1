// Memory for plug-in objects that outlive a call. It comes from the host's
// allocator only, which answers with no memory rather than raising; so do
// these helpers. Use on the host's user-interface thread only.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

// A block of `size` bytes aligned for any C type, or null when the host has
// no memory or the calling hook has lost a host value. Give it back with
// HostFree.
void* HostAlloc(size_t size);
// Gives back a block from HostAlloc; null is ignored.
void HostFree(void* block);

// Constructs a T in memory from the host's allocator; null when there is no
// memory. The caller owns the object and ends it with HostDelete.
template <typename T, typename... Args>
T* HostNew(Args&&... args) {
  static_assert(alignof(T) <= alignof(std::max_align_t), "the host's blocks are not aligned enough");
  void* block = HostAlloc(sizeof(T));
  if (block == nullptr) return nullptr;
  return ::new (block) T(std::forward<Args>(args)...);
}

// Runs the object's destructor (virtual where T's is) and returns its memory
// to the host's allocator; null is ignored. `object` must be the address
// HostNew gave: the object itself, or a base with a virtual destructor that
// starts the object (single inheritance, as in the class framework).
template <typename T>
void HostDelete(T* object) {
  if (object == nullptr) return;
  object->~T();
  HostFree(object);
}
