// The host's values as the plug-in's own code holds them: HostString and
// HostPath, owned values on one handle template (HostValue<Kind>), and
// HostContainer, a container the host lends for one hook call.
//
// Every operation goes through the host's tables, so the host alone decides,
// for instance, whether path equality and the suffix test ignore letter
// case. A value without a handle (the host had no memory for it, or it was
// built from such a value) names nothing: queries answer as for the empty
// value or false, changes do nothing, and no host service takes it. Values
// are copied on assignment. Use on the host's user-interface thread only.
#pragma once

#include <cstdint>
#include <utility>

#include "host/hook_scope.h"

using Int32 = int32_t;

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
// Create, CreateFromText, Copy, Assign and Destroy.
template <typename Kind>
class HostValue {
 public:
  using HandleType = typename Kind::HandleType;

  bool HasHandle() const { return handle != nullptr; }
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

struct KfString;
struct KfPath;
struct KfContainer;

// ---- HostString: an owned text ----------------------------------------------
// A copy of a text without a handle, and a text that has one inserted, hold
// no handle either.

struct HostStringKind {
  using HandleType = KfString;
  static KfString* Create();
  static KfString* CreateFromText(const char* text);
  static KfString* Copy(const KfString* text);
  static void Assign(KfString* target, const KfString* source);
  static void Destroy(KfString* text);
};

class HostString : public HostValue<HostStringKind> {
 public:
  HostString() = default;  // the empty text
  explicit HostString(const char* text) : HostValue(text) {}
  // Takes ownership of a handle from the host (null allowed).
  explicit HostString(KfString* adopted) : HostValue(adopted) {}

  // Whether the text holds at least one character.
  bool Content() const { return GetLength() > 0; }
  // Length in bytes.
  Int32 GetLength() const;
  // Inserts `text` before byte `position`, which is clamped to the text.
  void Insert(Int32 position, const HostString& text);
  // The text's bytes, NUL-terminated; valid until this value next changes.
  const char* GetCStr() const;
};

// A copy of `first` with `second` inserted at its end.
HostString operator+(const HostString& first, const HostString& second);

// ---- HostPath: an owned file name, full path or bare name -------------------
// A path built from a value without a handle (a copy, a join with a missing
// name, a suffix whose text is missing) holds no handle either.

struct HostPathKind {
  using HandleType = KfPath;
  static KfPath* Create();
  static KfPath* CreateFromText(const char* text);
  static KfPath* Copy(const KfPath* path);
  static void Assign(KfPath* target, const KfPath* source);
  static void Destroy(KfPath* path);
};

class HostPath : public HostValue<HostPathKind> {
 public:
  HostPath() = default;  // the empty path
  explicit HostPath(const char* text) : HostValue(text) {}
  // Without a handle when `text` has none.
  explicit HostPath(const HostString& text);
  // Takes ownership of a handle from the host (null allowed).
  explicit HostPath(KfPath* adopted) : HostValue(adopted) {}

  // Appends `name` as a further component. A `name` without a handle leaves
  // this value without one.
  void Join(const HostPath& name);
  // The suffix is the text after the last dot of the last component. A
  // `suffix` without a handle leaves this value without one.
  void SetSuffix(const HostString& suffix);
  void ClearSuffix();
  bool HasSuffix(const HostString& suffix) const;
  // The last component (name and suffix).
  HostPath GetFilePart() const;
  // The same into `part`, which keeps its host value: a loop over many
  // paths then makes no value per step.
  void GetFilePart(HostPath& part) const;
  // The path without its last component.
  HostPath GetFolderPart() const;
  // The host's equality; a value without a handle equals nothing.
  bool IsEqual(const HostPath& other) const;
  bool IsEmpty() const;
  HostString GetText() const;
  // The same into `text`, which keeps its host value (see GetFilePart).
  void GetText(HostString& text) const;
};

// ---- HostContainer: texts keyed by id, lent for one hook call ---------------
// A sub-menu is described in one (see the containers in host_interface.h).
// The wrapper never owns or frees it.

class HostContainer {
 public:
  explicit HostContainer(KfContainer* borrowed) : container(borrowed) {}
  HostContainer(const HostContainer&) = delete;
  HostContainer& operator=(const HostContainer&) = delete;

  // Stores a copy of `text` under `id`; the host keeps the order of first
  // storing. False when nothing could be stored, also once the hook has lost
  // a host value.
  bool SetString(Int32 id, const HostString& text);

 private:
  KfContainer* container;
};
