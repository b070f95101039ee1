#include "hostkit/accounting.h"

#include <cstdlib>

namespace hostkit {

const char* ValueKindName(ValueKind kind) {
  static constexpr const char* kNames[] = {
#define HOSTKIT_VALUE_KIND_NAME(kind, name, handle) name,
      HOSTKIT_VALUE_KINDS(HOSTKIT_VALUE_KIND_NAME)
#undef HOSTKIT_VALUE_KIND_NAME
  };
  return kNames[static_cast<int>(kind)];
}

Accounting::~Accounting() {
  for (const auto& [block, info] : blocks_) std::free(block);
}

bool Accounting::Balanced() const { return Imbalances().empty(); }

std::vector<std::string> Accounting::Imbalances() const {
  std::vector<std::string> lines;
  if (memory_.LiveBlocks() != 0 || memory_.LiveBytes() != 0) {
    lines.push_back("memory: " + std::to_string(memory_.LiveBlocks()) + " block(s) (" +
                    std::to_string(memory_.LiveBytes()) + " bytes) not given back");
  }
  for (int k = 0; k < kValueKindCount; ++k) {
    if (values_[k].Live() != 0) {
      lines.push_back(std::string(ValueKindName(static_cast<ValueKind>(k))) + ": " +
                      std::to_string(values_[k].Live()) + " value(s) not destroyed");
    }
  }
  return lines;
}

void* Accounting::Allocate(std::size_t size, int64_t* serial) {
  // malloc's blocks are aligned for any C type, as the interface promises.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return nullptr;
  try {
    blocks_.emplace(block, Block{size, memory_.blocksGiven + 1});
  } catch (...) {
    std::free(block);
    throw;
  }
  ++memory_.blocksGiven;
  memory_.bytesGiven += static_cast<int64_t>(size);
  if (serial != nullptr) *serial = memory_.blocksGiven;
  return block;
}

bool Accounting::Release(void* block, int64_t* serial) {
  const auto found = blocks_.find(block);
  if (found == blocks_.end()) return false;
  ++memory_.blocksReturned;
  memory_.bytesReturned += static_cast<int64_t>(found->second.size);
  if (serial != nullptr) *serial = found->second.serial;
  blocks_.erase(found);
  std::free(block);
  return true;
}

int64_t Accounting::BlockSerial(const void* block) const {
  const auto found = blocks_.find(const_cast<void*>(block));
  return found == blocks_.end() ? 0 : found->second.serial;
}

std::vector<std::pair<const void*, ValueKind>> Accounting::LiveValues() const {
  std::vector<std::pair<const void*, ValueKind>> values;
  values.reserve(live_.size());
  for (const auto& [value, kind] : live_) values.emplace_back(value, kind);
  return values;
}

}  // namespace hostkit
