// What the host has handed out and got back: blocks of its allocator and the
// live host values (paths, texts, containers, folder iterators, bitmaps,
// dialogs, resources). A session is clean when both balance after the
// plug-in has ended.
//
// The host's tables feed it (the "host side" section below); hosts and tests
// read it. Not synchronised: used on the host's user-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hostkit {

// The kinds of host value, once: X(kind, name, handle), where the handle is
// the opaque type of host/host_interface.h that the plug-in holds. ValueKind,
// its count and names, the kind of each handle type (KindOf, in
// tables/service.h) and the host's cleanup of values left live are made
// from this list.
#define HOSTKIT_VALUE_KINDS(X)             \
  X(kPath, "path", KfPath)                 \
  X(kString, "string", KfString)           \
  X(kContainer, "container", KfContainer)  \
  X(kBrowser, "browser", KfBrowser)        \
  X(kBitmap, "bitmap", KfBitmap)           \
  X(kDialog, "dialog", KfDialog)           \
  X(kResources, "resources", KfResources)

enum class ValueKind {
#define HOSTKIT_VALUE_KIND_ENUMERATOR(kind, name, handle) kind,
  HOSTKIT_VALUE_KINDS(HOSTKIT_VALUE_KIND_ENUMERATOR)
#undef HOSTKIT_VALUE_KIND_ENUMERATOR
};
inline constexpr int kValueKindCount = 0
#define HOSTKIT_VALUE_KIND_ONE(kind, name, handle) +1
    HOSTKIT_VALUE_KINDS(HOSTKIT_VALUE_KIND_ONE);
#undef HOSTKIT_VALUE_KIND_ONE
// The kind's name in the list: "path", "string", ...
const char* ValueKindName(ValueKind kind);

struct ValueCounts {
  int64_t created = 0;
  int64_t destroyed = 0;
  int64_t Live() const { return created - destroyed; }
};

struct MemoryCounts {
  int64_t blocksGiven = 0;
  int64_t bytesGiven = 0;
  int64_t blocksReturned = 0;
  int64_t bytesReturned = 0;
  int64_t LiveBlocks() const { return blocksGiven - blocksReturned; }
  int64_t LiveBytes() const { return bytesGiven - bytesReturned; }
};

class Accounting {
 public:
  Accounting() = default;
  Accounting(const Accounting&) = delete;
  Accounting& operator=(const Accounting&) = delete;
  ~Accounting();  // frees blocks still out, so a leaking plug-in does not leak the host

  const MemoryCounts& Memory() const { return memory_; }
  const ValueCounts& Values(ValueKind kind) const { return values_[static_cast<int>(kind)]; }
  // True when every block and every value handed out has come back.
  bool Balanced() const;
  // One readable line per imbalance, e.g. "memory: 1 block (40 bytes) not
  // given back", "path: 2 values not destroyed"; empty when balanced.
  std::vector<std::string> Imbalances() const;

  // ---- host side -------------------------------------------------------
  // A block of max(size, 1) bytes aligned for any C type, or null when the
  // system has none. `serial` receives the block's number (1, 2, ...).
  void* Allocate(std::size_t size, int64_t* serial);
  // Takes a block back; false (and nothing freed) when `block` is not a live
  // block of this host. Null is not a block: callers ignore it first.
  bool Release(void* block, int64_t* serial);
  // The number of a live block; 0 when `block` is none.
  int64_t BlockSerial(const void* block) const;
  // Registers a new value and answers its number within its kind.
  int64_t Created(ValueKind kind, const void* value) {
    live_[value] = kind;
    return CountCreated(kind);
  }
  // False when `value` is not a live value of that kind.
  bool Destroyed(ValueKind kind, const void* value) {
    const auto found = live_.find(value);
    if (found == live_.end() || found->second != kind) return false;
    live_.erase(found);
    ++values_[static_cast<int>(kind)].destroyed;
    return true;
  }
  // Whether `value` is a live value of that kind, among those registered
  // with Created.
  bool IsLive(ValueKind kind, const void* value) const {
    const auto found = live_.find(value);
    return found != live_.end() && found->second == kind;
  }
  // Counts a value whose store keeps its liveness itself (the host's pools
  // of paths and texts): the counts, but not IsLive or LiveValues, know it.
  int64_t CountCreated(ValueKind kind) { return ++values_[static_cast<int>(kind)].created; }
  void CountDestroyed(ValueKind kind) { ++values_[static_cast<int>(kind)].destroyed; }
  // Every value not yet destroyed, for a host that ends with values out.
  std::vector<std::pair<const void*, ValueKind>> LiveValues() const;

 private:
  struct Block {
    std::size_t size;
    int64_t serial;
  };
  MemoryCounts memory_;
  ValueCounts values_[kValueKindCount];
  std::unordered_map<void*, Block> blocks_;
  std::unordered_map<const void*, ValueKind> live_;
};

}  // namespace hostkit
