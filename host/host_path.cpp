/*
 * Forwards path work to the host's path table and keeps a lost value from passing as a real path.
 * Methods test handles first: a change whose argument has none drops the target's own, and a part
 * or text taken from a lost path has none either. GetFilePart and GetText, when they return a
 * value, build a fresh one and fill it through their by-reference overloads.
 */
#include "host/host_path.h"

#include "host/host_table.h"

KfPath* HostPathKind::Create() { return hostInterface->path->Create(); }
KfPath* HostPathKind::CreateFromText(const char* text) { return hostInterface->path->CreateFromText(text); }
KfPath* HostPathKind::Copy(const KfPath* path) { return hostInterface->path->Copy(path); }
void HostPathKind::Assign(KfPath* target, const KfPath* source) { hostInterface->path->Assign(target, source); }
void HostPathKind::Destroy(KfPath* path) { hostInterface->path->Destroy(path); }

HostPath::HostPath(const HostString& text)
    : HostValue(text.HasHandle() ? hostInterface->path->CreateFromString(text.Handle()) : nullptr) {}

void HostPath::Join(const HostPath& name) {
  if (handle == nullptr) return;
  if (name.handle == nullptr) {
    // Keeping the handle would leave the shorter path, say the folder alone, to be used as if the
    // name had been added.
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

Bool HostPath::HasSuffix(const HostString& suffix) const {
  if (handle == nullptr || !suffix.HasHandle()) return FALSE;
  return hostInterface->path->HasSuffix(handle, suffix.Handle());
}

HostPath HostPath::GetFilePart() const {
  // The cast picks the adopting constructor; a bare nullptr would fit the const char* one equally
  // well.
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
  // A `part` that came without a handle is not given one here, so it still has none afterwards.
  if (part.handle != nullptr) hostInterface->path->FilePart(handle, part.handle);
}

HostPath HostPath::GetFolderPart() const {
  if (handle == nullptr) return HostPath(static_cast<KfPath*>(nullptr));
  HostPath part;
  if (part.handle != nullptr) hostInterface->path->FolderPart(handle, part.handle);
  return part;
}

Bool HostPath::IsEqual(const HostPath& other) const {
  if (handle == nullptr || other.handle == nullptr) return FALSE;
  return hostInterface->path->Equal(handle, other.handle);
}

Bool HostPath::IsEmpty() const {
  // TRUE for a lost value too, so it takes HasHandle to tell one from the empty path.
  if (handle == nullptr) return TRUE;
  return hostInterface->path->IsEmpty(handle);
}

HostString HostPath::GetText() const {
  if (handle == nullptr) return HostString(static_cast<KfString*>(nullptr));
  HostString text;
  GetText(text);
  return text;
}

void HostPath::GetText(HostString& text) const {
  if (handle == nullptr) {
    text = HostString(static_cast<KfString*>(nullptr));
    return;
  }
  if (text.HasHandle()) hostInterface->path->GetText(handle, text.Handle());
}
