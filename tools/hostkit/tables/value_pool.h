// ValuePool: the store of the host values that the plug-in makes and ends by
// the hundred thousand, paths and texts (a sub-menu build makes several per
// saved set and keeps one per set in its list).
//
// Values live in chunks that the pool keeps until it goes, each chunk a block
// aligned to its own size. A handle is checked without a table of every live
// value: the block it points into is found from its address alone, in a
// small set of the pool's blocks, and the slot's own mark says whether the
// value is live. The check touches only the value the call is about to use
// and a map small enough to stay in the cache, where a table of every live
// value would miss the cache on each call once there are many. Values given
// back keep their text buffer, up to a size, for the next use.
//
// Worth it against paths and texts made by new and checked in a hash set of
// the live ones, by the sub-menu benchmark (tools/bench/README.md has its
// figures).
//
// Assumes what it asserts below: a chunk is aligned to its own size, which
// is a power of two, and so is the size of T (host_values.h aligns KfPath
// and KfString to 64 bytes for that), so that the slot of a handle is found
// with masks and shifts.
//
// T needs a default constructor, a `bool live` member and a `std::string text`
// member. Not synchronised: the host's user-interface thread only.
#pragma once

#include "hostkit/tables/internal.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>


namespace hostkit::detail {

template <typename T>
class ValuePool {
 public:
  ValuePool() = default;
  ValuePool(const ValuePool&) = delete;
  ValuePool& operator=(const ValuePool&) = delete;
  ~ValuePool() {
    for (T* chunk : chunks_) {
      for (std::size_t i = 0; i < kPerChunk; ++i) chunk[i].~T();
      ::operator delete(chunk, std::align_val_t{kChunkBytes});
    }
  }

  // A value that is not live and holds no text. Throws std::bad_alloc when
  // a new chunk is needed and the system has no memory; nothing changes then.
  T* Take() {
    if (free_.empty()) AddChunk();
    T* value = free_.back();
    free_.pop_back();
    return value;
  }

  // Takes back a value of this pool that is no longer live.
  void GiveBack(T* value) {
    value->live = false;
    value->text.clear();
    if (value->text.capacity() > kKeptCapacity) std::string().swap(value->text);
    free_.push_back(value);  // never grows: room for every slot was reserved
  }

  // Whether `handle` is a live value of this pool; any pointer may be asked,
  // null too: no chunk has number 0, so null is never found.
  bool IsLive(const void* handle) const {
    const uintptr_t address = reinterpret_cast<uintptr_t>(handle);
    const uintptr_t offset = address & (kChunkBytes - 1);
    if (offset % sizeof(T) != 0 || offset / sizeof(T) >= kPerChunk) return false;
    const uintptr_t number = address / kChunkBytes;
    if (recent_[number % kRecent] != number && !chunkNumbers_.contains(number)) return false;
    return static_cast<const T*>(handle)->live;
  }

 private:
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
  static constexpr std::size_t kPerChunk = kChunkBytes / sizeof(T);
  static constexpr std::size_t kKeptCapacity = 256;
  static_assert(kPerChunk > 0, "a chunk holds values");
  static_assert(std::has_single_bit(kChunkBytes) && std::has_single_bit(sizeof(T)),
                "a handle's chunk and slot are found with masks: sizes are powers of two");

  void AddChunk() {
    // Room first, so that nothing after the allocation can throw.
    chunks_.reserve(chunks_.size() + 1);
    free_.reserve((chunks_.size() + 1) * kPerChunk);
    void* block = ::operator new(kChunkBytes, std::align_val_t{kChunkBytes});
    T* chunk = static_cast<T*>(block);
    std::size_t made = 0;
    try {
      for (; made < kPerChunk; ++made) new (chunk + made) T();
      const uintptr_t number = reinterpret_cast<uintptr_t>(block) / kChunkBytes;
      chunkNumbers_.insert(number);
      recent_[number % kRecent] = number;
    } catch (...) {
      while (made > 0) chunk[--made].~T();
      ::operator delete(block, std::align_val_t{kChunkBytes});
      throw;
    }
    chunks_.push_back(chunk);
    // Taken from the back: values made one after the other lie side by side.
    for (std::size_t i = kPerChunk; i > 0; --i) free_.push_back(chunk + (i - 1));
  }

  std::vector<T*> chunks_;
  std::unordered_set<uintptr_t> chunkNumbers_;  // address / kChunkBytes of each chunk
  // A chunk number by its low bits: most handles are found here with one
  // comparison, the rest in chunkNumbers_. An empty place holds a number no
  // address has, so that null, whose number is 0, needs no test of its own.
  static constexpr std::size_t kRecent = 1024;
  static constexpr uintptr_t kNoChunk = UINTPTR_MAX;
  static_assert(UINTPTR_MAX / kChunkBytes < kNoChunk, "no address has chunk number kNoChunk");
  static constexpr std::array<uintptr_t, kRecent> EmptyRecent() {
    std::array<uintptr_t, kRecent> empty{};
    empty.fill(kNoChunk);
    return empty;
  }
  std::array<uintptr_t, kRecent> recent_ = EmptyRecent();
  std::vector<T*> free_;
};

}  // namespace hostkit::detail
