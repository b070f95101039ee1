// FlatMap: a hash map from a small key (a pointer or an integer) to a small
// value, kept in one array with open addressing and linear probing.
//
// The host looks up a handle on nearly every call of its table, and a
// sub-menu of many thousand entries stores as many ids; std::unordered_map
// spends a heap node on each insertion and a pointer chase on each lookup,
// which a flat array does not. Erasing shifts the following entries back,
// so no tombstones pile up however often values come and go.
//
// Not synchronised; the iteration order is unspecified.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace hostkit {

template <typename Key, typename Value>
class FlatMap {
  static_assert(std::is_trivially_copyable_v<Key>, "keys are compared and moved as plain values");

 public:
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  // The value of `key`, or null.
  Value* Find(const Key& key) {
    if (size_ == 0) return nullptr;
    for (std::size_t i = Home(key);; i = Next(i)) {
      Slot& slot = slots_[i];
      if (!slot.used) return nullptr;
      if (slot.key == key) return &slot.value;
    }
  }
  const Value* Find(const Key& key) const { return const_cast<FlatMap*>(this)->Find(key); }

  // Adds `key` with `value` unless present; answers the stored value and
  // whether it was added.
  std::pair<Value*, bool> Insert(const Key& key, Value value) {
    if ((size_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
    std::size_t i = Home(key);
    for (; slots_[i].used; i = Next(i)) {
      if (slots_[i].key == key) return {&slots_[i].value, false};
    }
    slots_[i] = Slot{key, std::move(value), true};
    ++size_;
    return {&slots_[i].value, true};
  }

  // Answers whether `key` was there.
  bool Erase(const Key& key) {
    return EraseIf(key, [](const Value&) { return true; });
  }

  // Erases `key` when `erase(value)` says so; answers whether it erased.
  // One lookup serves both the check and the erasing.
  template <typename Pred>
  bool EraseIf(const Key& key, Pred&& erase) {
    if (size_ == 0) return false;
    std::size_t hole = Home(key);
    for (;; hole = Next(hole)) {
      if (!slots_[hole].used) return false;
      if (slots_[hole].key == key) break;
    }
    if (!erase(static_cast<const Value&>(slots_[hole].value))) return false;
    // Move back every later entry of the run whose home is not between the
    // hole and itself, so that each stays reachable from its home.
    for (std::size_t i = Next(hole); slots_[i].used; i = Next(i)) {
      const std::size_t home = Home(slots_[i].key);
      const bool reachable = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
      if (reachable) continue;
      slots_[hole] = std::move(slots_[i]);
      hole = i;
    }
    slots_[hole] = Slot{};
    --size_;
    return true;
  }

  // Empties the map but keeps its array for the entries to come.
  void Clear() {
    if (size_ == 0) return;
    for (Slot& slot : slots_) slot = Slot{};
    size_ = 0;
  }

  // Calls fn(key, value) for every entry.
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    for (const Slot& slot : slots_) {
      if (slot.used) fn(slot.key, slot.value);
    }
  }

 private:
  struct Slot {
    Key key{};
    Value value{};
    bool used = false;
  };

  std::size_t Home(const Key& key) const {
    uint64_t bits;
    if constexpr (std::is_pointer_v<Key>) {
      // Heap blocks are 16-byte aligned: the low bits say nothing.
      bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) >> 4;
    } else {
      bits = static_cast<uint64_t>(key);
    }
    // Keys near each other land near each other, so walking values made one
    // after the other (a list of paths, ids 2000, 2001, ...) walks the table
    // in order instead of missing the cache on every step.
    return static_cast<std::size_t>(bits ^ (bits >> bits_)) & mask_;
  }
  std::size_t Next(std::size_t i) const { return (i + 1) & mask_; }

  void Rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    bits_ = std::countr_zero(capacity);
    mask_ = capacity - 1;
    size_ = 0;
    for (Slot& slot : old) {
      if (slot.used) Insert(slot.key, std::move(slot.value));
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;  // slots_.size() - 1
  int bits_ = 0;
};

}  // namespace hostkit
