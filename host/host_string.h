// HostString: an owned text value of the host.
//
// Every operation goes through the host's text table. A value whose host
// handle could not be made (the host had no memory) holds no handle: it
// answers queries as the empty text does, and no host service takes it. The
// failure spreads as with HostPath: a copy of such a value, and a value that
// has one inserted, hold no handle either. Values are copied on assignment;
// use on the host's user-interface thread only.
#pragma once

#include "host/host_types.h"

struct KfString;

class HostString {
 public:
  HostString();  // the empty text
  explicit HostString(const char* text);
  // Takes ownership of a handle from the host (null allowed).
  explicit HostString(KfString* adopted);
  HostString(const HostString& other);
  HostString(HostString&& other) noexcept;
  HostString& operator=(const HostString& other);
  HostString& operator=(HostString&& other) noexcept;
  ~HostString();

  // TRUE when the text holds at least one character.
  Bool Content() const;
  // Length in bytes.
  Int32 GetLength() const;
  // Inserts `text` before byte `position`, which is clamped to the text.
  void Insert(Int32 position, const HostString& text);
  // The text's bytes, NUL-terminated; valid until this value next changes.
  const char* GetCStr() const;

  Bool HasHandle() const { return handle != nullptr ? TRUE : FALSE; }
  // For the binding layer; still owned by this value.
  KfString* Handle() const { return handle; }

 private:
  // Gives the handle back; the value then holds none.
  void Drop();

  KfString* handle;
};

// A copy of `first` with `second` inserted at its end.
HostString operator+(const HostString& first, const HostString& second);
