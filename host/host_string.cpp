#include "host/host_string.h"

#include <utility>

#include "host/host_table.h"

HostString::HostString() : handle(hostInterface->string->Create()) {}

HostString::HostString(const char* text)
    : handle(hostInterface->string->CreateFromText(text != nullptr ? text : "")) {}

HostString::HostString(KfString* adopted) : handle(adopted) {}

HostString::HostString(const HostString& other)
    : handle(other.handle != nullptr ? hostInterface->string->Copy(other.handle) : nullptr) {}

HostString::HostString(HostString&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}

HostString& HostString::operator=(const HostString& other) {
  if (this == &other) return *this;
  if (other.handle == nullptr) {
    Drop();
  } else if (handle != nullptr) {
    hostInterface->string->Assign(handle, other.handle);
  } else {
    handle = hostInterface->string->Copy(other.handle);
  }
  return *this;
}

HostString& HostString::operator=(HostString&& other) noexcept {
  std::swap(handle, other.handle);
  return *this;
}

HostString::~HostString() {
  if (handle != nullptr) hostInterface->string->Destroy(handle);
}

Bool HostString::Content() const { return GetLength() > 0 ? TRUE : FALSE; }

Int32 HostString::GetLength() const {
  return handle != nullptr ? hostInterface->string->Length(handle) : 0;
}

void HostString::Insert(Int32 position, const HostString& text) {
  if (handle == nullptr) return;
  if (text.handle == nullptr) {
    Drop();
    return;
  }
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

void HostString::Drop() {
  if (handle != nullptr) hostInterface->string->Destroy(std::exchange(handle, nullptr));
}

HostString operator+(const HostString& first, const HostString& second) {
  HostString joined(first);
  joined.Insert(joined.GetLength(), second);
  return joined;
}
