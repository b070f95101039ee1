// HostValue<Kind>: the owned handle behind HostPath and HostString.
//
// The host allocates every value and owns its memory; this class holds one
// handle and gives it back exactly once. Copies are new host values, moves
// hand the handle over. A value whose handle could not be made (the host had
// no memory), or that was built from such a value, holds no handle: it is
// noted with the current hook (see hook_scope.h), which then fails, and the
// binding passes no such value to the host.
//
// `Kind` names the handle type and the host's five functions for it:
// Create, CreateFromText, Copy, Assign and Destroy. Use on the host's
// user-interface thread only.
#pragma once

#include <utility>

#include "host/hook_scope.h"
#include "host/host_types.h"

template <typename Kind>
class HostValue {
 public:
  using HandleType = typename Kind::HandleType;

  Bool HasHandle() const { return handle != nullptr; }
  // For the binding layer; still owned by this value.
  HandleType* Handle() const { return handle; }

 protected:
  HostValue() : handle(Made(Kind::Create())) {}
  explicit HostValue(const char* text) : handle(Made(Kind::CreateFromText(text != nullptr ? text : ""))) {}
  // Takes ownership of a handle the host made (null allowed).
  explicit HostValue(HandleType* adopted) : handle(Made(adopted)) {}
  HostValue(const HostValue& other)
      : handle(Made(other.handle != nullptr ? Kind::Copy(other.handle) : nullptr)) {}
  HostValue(HostValue&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}

  HostValue& operator=(const HostValue& other) {
    if (this == &other) return *this;
    if (other.handle == nullptr) {
      Drop();
    } else if (handle != nullptr) {
      Kind::Assign(handle, other.handle);
    } else {
      handle = Made(Kind::Copy(other.handle));
    }
    return *this;
  }
  HostValue& operator=(HostValue&& other) noexcept {
    std::swap(handle, other.handle);
    return *this;
  }
  ~HostValue() {
    if (handle != nullptr) Kind::Destroy(handle);
  }

  // Gives the handle back: the value no longer names anything, because
  // something it was built from is missing.
  void Drop() {
    if (handle != nullptr) Kind::Destroy(std::exchange(handle, nullptr));
    NoteMissingHostValue();
  }

  HandleType* handle;

 private:
  static HandleType* Made(HandleType* made) {
    if (made == nullptr) NoteMissingHostValue();
    return made;
  }
};
