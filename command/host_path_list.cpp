/*
 * Keeps entries in raw host memory and runs their constructors and destructors by hand: slots
 * below count hold live objects, the rest up to capacity are bare bytes.
 */
#include "command/host_path_list.h"

#include <cstdint>
#include <new>
#include <utility>

#include "host/services.h"

namespace {

constexpr Int32 FIRST_CAPACITY = 4;

}  // namespace

HostPathList::~HostPathList() { Clear(); }

bool HostPathList::Append(HostPath path) {
  if (count == capacity && !Grow()) return false;
  ::new (static_cast<void*>(entries + count)) HostPath(std::move(path));
  ++count;
  return true;
}

void HostPathList::Clear() {
  for (Int32 i = count; i > 0; --i) entries[i - 1].~HostPath();
  HostFree(entries);
  // After this reset a second Clear, such as the destructor's, finds no entries to destroy.
  entries = nullptr;
  count = 0;
  capacity = 0;
}

bool HostPathList::Grow() {
  if (capacity > INT32_MAX / 2) return false;
  const Int32 newCapacity = capacity == 0 ? FIRST_CAPACITY : capacity * 2;
  if (static_cast<size_t>(newCapacity) > SIZE_MAX / sizeof(HostPath)) return false;
  auto* newEntries = static_cast<HostPath*>(HostAlloc(static_cast<size_t>(newCapacity) * sizeof(HostPath)));
  // No entry has moved yet, so the old block is still whole.
  if (newEntries == nullptr) return false;
  // Moving hands each entry's host handle over; nothing is copied in the host.
  for (Int32 i = 0; i < count; ++i) {
    ::new (static_cast<void*>(newEntries + i)) HostPath(std::move(entries[i]));
    // A moved-from entry is still an object and needs its destructor.
    entries[i].~HostPath();
  }
  HostFree(entries);
  entries = newEntries;
  capacity = newCapacity;
  return true;
}
