/*
 * Forwards each text, path and container operation to the host's function tables once the handles
 * it needs are known to exist. The two Kind structs supply the calls with which HostValue makes,
 * copies and destroys handles, and the remaining methods work on the handle held. A missing
 * operand spreads: the value built from it loses its own handle and the loss is noted with the
 * hook. The table pointer is used unchecked, so it must be set before the first value is made.
 */
#include "host/values.h"

#include "host/internal.h"

// ---- HostString ----------------------------------------------------------------

KfString* HostStringKind::Create() { return hostInterface->string->Create(); }
KfString* HostStringKind::CreateFromText(const char* text) { return hostInterface->string->CreateFromText(text); }
KfString* HostStringKind::Copy(const KfString* text) { return hostInterface->string->Copy(text); }
void HostStringKind::Assign(KfString* target, const KfString* source) {
  hostInterface->string->Assign(target, source);
}
void HostStringKind::Destroy(KfString* text) { hostInterface->string->Destroy(text); }

Int32 HostString::GetLength() const { return handle != nullptr ? hostInterface->string->Length(handle) : 0; }

void HostString::Insert(Int32 position, const HostString& text) {
  if (handle == nullptr) return;
  if (text.handle == nullptr) {
    Drop();
    return;
  }
  // Clamping keeps the host's insert within the text: for a length of 5, position 9 becomes 5 and
  // position -2 becomes 0.
  const Int32 length = GetLength();
  if (position < 0) position = 0;
  if (position > length) position = length;
  hostInterface->string->Insert(handle, position, text.handle);
}

const char* HostString::GetCStr() const {
  if (handle == nullptr) return "";
  const char* chars = hostInterface->string->Chars(handle);
  return chars != nullptr ? chars : "";
}

// Joining "ab" and "cd" inserts at byte 2 and gives "abcd". If either operand has no handle the
// result has none: the copy starts without one, or Insert drops it.
HostString operator+(const HostString& first, const HostString& second) {
  HostString joined(first);
  joined.Insert(joined.GetLength(), second);
  return joined;
}

// ---- HostPath ------------------------------------------------------------------

KfPath* HostPathKind::Create() { return hostInterface->path->Create(); }
KfPath* HostPathKind::CreateFromText(const char* text) { return hostInterface->path->CreateFromText(text); }
KfPath* HostPathKind::Copy(const KfPath* path) { return hostInterface->path->Copy(path); }
void HostPathKind::Assign(KfPath* target, const KfPath* source) { hostInterface->path->Assign(target, source); }
void HostPathKind::Destroy(KfPath* path) { hostInterface->path->Destroy(path); }

// Both branches yield a KfPath pointer, so the adopting constructor runs and notes a null result
// as a lost value.
HostPath::HostPath(const HostString& text)
    : HostValue(text.HasHandle() ? hostInterface->path->CreateFromString(text.Handle()) : nullptr) {}

void HostPath::Join(const HostPath& name) {
  if (handle == nullptr) return;
  if (name.handle == nullptr) {
    Drop();
    return;
  }
  hostInterface->path->Join(handle, name.handle);
}

void HostPath::SetSuffix(const HostString& suffix) {
  if (handle == nullptr) return;
  if (!suffix.HasHandle()) {
    Drop();
    return;
  }
  hostInterface->path->SetSuffix(handle, suffix.Handle());
}

void HostPath::ClearSuffix() {
  if (handle != nullptr) hostInterface->path->ClearSuffix(handle);
}

bool HostPath::HasSuffix(const HostString& suffix) const {
  if (handle == nullptr || !suffix.HasHandle()) return false;
  return hostInterface->path->HasSuffix(handle, suffix.Handle()) != 0;
}

HostPath HostPath::GetFilePart() const {
  // The cast selects the adopting constructor; a bare nullptr would fit the const char* one
  // equally well.
  if (handle == nullptr) return HostPath(static_cast<KfPath*>(nullptr));
  HostPath part;
  GetFilePart(part);
  return part;
}

void HostPath::GetFilePart(HostPath& part) const {
  if (handle == nullptr) {
    part.Drop();
    return;
  }
  if (part.handle != nullptr) hostInterface->path->FilePart(handle, part.handle);
}

HostPath HostPath::GetFolderPart() const {
  if (handle == nullptr) return HostPath(static_cast<KfPath*>(nullptr));
  HostPath part;
  if (part.handle != nullptr) hostInterface->path->FolderPart(handle, part.handle);
  return part;
}

bool HostPath::IsEqual(const HostPath& other) const {
  if (handle == nullptr || other.handle == nullptr) return false;
  return hostInterface->path->Equal(handle, other.handle) != 0;
}

bool HostPath::IsEmpty() const {
  // True here covers a missing path as well as an empty one; HasHandle tells them apart.
  if (handle == nullptr) return true;
  return hostInterface->path->IsEmpty(handle) != 0;
}

HostString HostPath::GetText() const {
  if (handle == nullptr) return HostString(static_cast<KfString*>(nullptr));
  HostString text;
  GetText(text);
  return text;
}

void HostPath::GetText(HostString& text) const {
  if (handle == nullptr) {
    // Drop is protected in the string's base and out of reach here. Move assignment swaps handles
    // instead, so the temporary destroys the old text, and constructing it has already noted the
    // loss.
    text = HostString(static_cast<KfString*>(nullptr));
    return;
  }
  if (text.HasHandle()) hostInterface->path->GetText(handle, text.Handle());
}

// ---- HostContainer -------------------------------------------------------------

bool HostContainer::SetString(Int32 id, const HostString& text) {
  // A menu whose build lost a value is not shown; nothing more goes into it.
  if (HostValueMissing() || container == nullptr || !text.HasHandle()) return false;
  return hostInterface->container->SetString(container, id, text.Handle()) != 0;
}
