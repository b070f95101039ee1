#include "host/host_path.h"

#include <utility>

#include "host/host_table.h"

HostPath::HostPath() : handle(hostInterface->path->Create()) {}

HostPath::HostPath(const char* text)
    : handle(hostInterface->path->CreateFromText(text != nullptr ? text : "")) {}

HostPath::HostPath(const HostString& text)
    : handle(text.HasHandle() ? hostInterface->path->CreateFromString(text.Handle()) : nullptr) {}

HostPath::HostPath(KfPath* adopted) : handle(adopted) {}

HostPath::HostPath(const HostPath& other)
    : handle(other.handle != nullptr ? hostInterface->path->Copy(other.handle) : nullptr) {}

HostPath::HostPath(HostPath&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}

HostPath& HostPath::operator=(const HostPath& other) {
  if (this == &other) return *this;
  if (other.handle == nullptr) {
    Drop();
  } else if (handle != nullptr) {
    hostInterface->path->Assign(handle, other.handle);
  } else {
    handle = hostInterface->path->Copy(other.handle);
  }
  return *this;
}

HostPath& HostPath::operator=(HostPath&& other) noexcept {
  std::swap(handle, other.handle);
  return *this;
}

HostPath::~HostPath() {
  if (handle != nullptr) hostInterface->path->Destroy(handle);
}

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
  if (handle == nullptr) return;
  hostInterface->path->ClearSuffix(handle);
}

Bool HostPath::CheckSuffix(const HostString& suffix) const {
  if (handle == nullptr || !suffix.HasHandle()) return FALSE;
  return hostInterface->path->HasSuffix(handle, suffix.Handle()) ? TRUE : FALSE;
}

HostPath HostPath::GetFilePart() const {
  if (handle == nullptr) return HostPath(static_cast<KfPath*>(nullptr));
  HostPath part;
  if (part.handle != nullptr) hostInterface->path->FilePart(handle, part.handle);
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

Bool HostPath::IsEqual(const HostPath& other) const {
  if (handle == nullptr || other.handle == nullptr) return FALSE;
  return hostInterface->path->Equal(handle, other.handle) ? TRUE : FALSE;
}

Bool HostPath::IsEmpty() const {
  if (handle == nullptr) return TRUE;
  return hostInterface->path->IsEmpty(handle) ? TRUE : FALSE;
}

HostString HostPath::GetText() const {
  if (handle == nullptr) return HostString(static_cast<KfString*>(nullptr));
  HostString text;
  if (text.HasHandle()) hostInterface->path->GetText(handle, text.Handle());
  return text;
}

void HostPath::GetText(HostString& text) const {
  if (handle == nullptr) {
    text = HostString(static_cast<KfString*>(nullptr));
    return;
  }
  if (text.HasHandle()) hostInterface->path->GetText(handle, text.Handle());
}

void HostPath::Drop() {
  if (handle != nullptr) hostInterface->path->Destroy(std::exchange(handle, nullptr));
}
