// memory: the allocator for plug-in objects that outlive a call, with every
// block counted (Accounting).
#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail::memory_functions {

// Hands out raw blocks and takes them back through the host's accounts, which number the blocks so
// that the call texts can name them as "block#7" rather than by address. A block has to be given
// back through Free with the very pointer that Alloc returned.
std::string BlockName(int64_t serial) { return "block#" + std::to_string(serial); }

void* KF_CDECL Alloc(size_t size) {
  // Lives outside Serve because the body returns only the pointer: Allocate fills the number in,
  // and the formatter reads it when the block is not null.
  int64_t serial = 0;
  return Serve<void*>(
      Fn::memory_Alloc,
      [&] { return std::vector<std::string>{Number(static_cast<int64_t>(size))}; },
      [&](HostState& host) { return host.accounts.Allocate(size, &serial); },
      [&](void* block) { return block == nullptr ? std::string("NULL") : BlockName(serial); });
}

void KF_CDECL Free(void* block) {
  Serve<void>(
      Fn::memory_Free,
      [&] {
        HostState& host = *CurrentHost();
        if (block == nullptr) return std::vector<std::string>{"NULL"};
        int64_t serial = host.accounts.BlockSerial(block);
        return std::vector<std::string>{serial != 0 ? BlockName(serial) : "<unknown block>"};
      },
      [&](HostState& host) {
        // Freeing null is allowed and does nothing, whereas a pointer that the accounts do not
        // hold raises a Violation.
        if (block == nullptr) return;
        if (!host.accounts.Release(block, nullptr)) {
          throw Violation("not a live block of the host's allocator");
        }
      },
      [] { return std::string(); });
}

}  // namespace hostkit::detail::memory_functions
