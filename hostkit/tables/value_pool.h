// ValuePool: the store of the host values that the plug-in makes and ends by
// the hundred thousand, paths and texts (a sub-menu build makes several per
// saved set and keeps one per set in its list).
//
// Values live in chunks that the pool keeps until it goes, so a handle can be
// checked without a lookup table: it is live when it points at a slot of a
// chunk and that slot is marked live. The check costs a short search over a
// few chunks and touches only the value the call is about to use, where a
// table of every live value would miss the cache once there are many.
// Values given back keep their text buffer, up to a size, for the next use.
//
// T needs a default constructor, a `bool live` member and a `std::string text`
// member. Not synchronised: the host's user-interface thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hostkit::detail {

template <typename T>
class ValuePool {
 public:
  ValuePool() = default;
  ValuePool(const ValuePool&) = delete;
  ValuePool& operator=(const ValuePool&) = delete;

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

  // Whether `handle` is a live value of this pool; any pointer may be asked.
  bool IsLive(const void* handle) const {
    const T* value = SlotAt(handle);
    return value != nullptr && value->live;
  }

 private:
  static constexpr std::size_t kFirstChunk = 256;
  static constexpr std::size_t kLargestChunk = std::size_t{1} << 16;
  static constexpr std::size_t kKeptCapacity = 256;

  struct Chunk {
    uintptr_t begin = 0;
    uintptr_t end = 0;
    std::unique_ptr<T[]> slots;
  };

  static bool Holds(const Chunk* chunk, uintptr_t address) {
    return chunk != nullptr && address - chunk->begin < chunk->end - chunk->begin;
  }

  // The slot `handle` points at, or null when it points elsewhere.
  const T* SlotAt(const void* handle) const {
    const uintptr_t address = reinterpret_cast<uintptr_t>(handle);
    // Most calls name values of the chunk or two used last (a list walked
    // in order, a value compared with each of its entries), so those are
    // asked first, before a search whose branches the processor cannot
    // foretell.
    const Chunk* chunk = recent_[0];
    if (!Holds(chunk, address)) {
      chunk = recent_[1];
      if (!Holds(chunk, address)) {
        auto after = std::upper_bound(chunks_.begin(), chunks_.end(), address,
                                      [](uintptr_t a, const Chunk& c) { return a < c.begin; });
        if (after == chunks_.begin()) return nullptr;
        chunk = &*(after - 1);
        if (!Holds(chunk, address)) return nullptr;
      }
      recent_[1] = recent_[0];
      recent_[0] = chunk;
    }
    if ((address - chunk->begin) % sizeof(T) != 0) return nullptr;
    return static_cast<const T*>(handle);
  }

  void AddChunk() {
    const std::size_t count = chunks_.empty() ? kFirstChunk : std::min(slotCount_, kLargestChunk);
    Chunk chunk;
    chunk.slots = std::make_unique<T[]>(count);
    T* const slots = chunk.slots.get();
    chunk.begin = reinterpret_cast<uintptr_t>(slots);
    chunk.end = chunk.begin + count * sizeof(T);
    free_.reserve(slotCount_ + count);
    chunks_.reserve(chunks_.size() + 1);
    // Nothing below throws: the chunk and its slots are now the pool's.
    auto at = std::upper_bound(chunks_.begin(), chunks_.end(), chunk.begin,
                               [](uintptr_t a, const Chunk& c) { return a < c.begin; });
    chunks_.insert(at, std::move(chunk));
    recent_[0] = recent_[1] = nullptr;  // the insertion moved the chunks
    slotCount_ += count;
    // Taken from the back: values made one after the other lie side by side.
    for (std::size_t i = count; i > 0; --i) free_.push_back(slots + (i - 1));
  }

  std::vector<Chunk> chunks_;  // by address
  mutable const Chunk* recent_[2] = {nullptr, nullptr};
  std::vector<T*> free_;
  std::size_t slotCount_ = 0;
};

}  // namespace hostkit::detail
