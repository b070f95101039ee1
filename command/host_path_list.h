// HostPathList: an ordered, growable list of HostPath values whose storage
// comes from the host's allocator.
//
// Storage grows geometrically (four entries first, then doubling), so a long
// run of appends copies each entry a bounded number of times. An append that
// cannot get memory reports false and leaves the list as it was. Not copyable;
// use on the host's user-interface thread only.
#pragma once

#include <cstddef>

#include "host/values.h"

class HostPathList {
 public:
  HostPathList() = default;
  ~HostPathList();
  HostPathList(const HostPathList&) = delete;
  HostPathList& operator=(const HostPathList&) = delete;

  Int32 GetCount() const { return count; }
  // Entry `index`, 0 <= index < GetCount().
  const HostPath& At(Int32 index) const { return entries[index]; }
  // Appends `path` (pass an rvalue to hand its host value over rather than
  // copy it); false, with the list unchanged, when there was no memory to
  // grow it.
  bool Append(HostPath path);
  // Destroys every entry and gives the storage back.
  void Clear();

 private:
  bool Grow();

  HostPath* entries = nullptr;
  Int32 count = 0;
  Int32 capacity = 0;
};
