/*
 * Forwards text work to the host's text table, and answers by itself with zero, an empty C string
 * or a dropped handle where a value is missing.
 */
#include "host/host_string.h"

#include "host/host_table.h"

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
  const Int32 length = GetLength();
  // The two tests clamp to 0..length: in a 5-byte text, -2 becomes 0 and 9 becomes 5.
  if (position < 0) position = 0;
  if (position > length) position = length;
  hostInterface->string->Insert(handle, position, text.handle);
}

const char* HostString::GetCStr() const {
  if (handle == nullptr) return "";
  const char* chars = hostInterface->string->Chars(handle);
  return chars != nullptr ? chars : "";
}

HostString operator+(const HostString& first, const HostString& second) {
  HostString joined(first);
  // "ab" + "cde" inserts at 2. If `first` has no handle, Insert returns at once and the result has
  // none.
  joined.Insert(joined.GetLength(), second);
  return joined;
}
