// HostString: an owned text value of the host.
//
// Every operation goes through the host's text table. A value without a
// handle (see HostValue) answers queries as the empty text does, and no host
// service takes it; a copy of it, and a text that has it inserted, hold no
// handle either. Values are copied on assignment; use on the host's
// user-interface thread only.
#pragma once

#include "host/host_types.h"
#include "host/host_value.h"

struct KfString;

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

  // TRUE when the text holds at least one character.
  Bool Content() const { return GetLength() > 0; }
  // Length in bytes.
  Int32 GetLength() const;
  // Inserts `text` before byte `position`, which is clamped to the text.
  void Insert(Int32 position, const HostString& text);
  // The text's bytes, NUL-terminated; valid until this value next changes.
  const char* GetCStr() const;
};

// A copy of `first` with `second` inserted at its end.
HostString operator+(const HostString& first, const HostString& second);
