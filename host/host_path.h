// HostPath: an owned file-name value of the host, used both for full paths
// and for bare file names.
//
// Every operation goes through the host's path table, so the host alone
// decides, for instance, whether equality and the suffix test ignore letter
// case. A value whose host handle could not be made (the host had no memory)
// holds no handle and names no file: queries answer empty or FALSE, changes
// do nothing, and every file service refuses it. A path built from such a
// value (a copy, a join with a name that could not be made, a suffix whose
// text could not be made) holds no handle either, so a failed allocation
// fails the file operation instead of pointing it at another file. Values
// are copied on assignment; use on the host's user-interface thread only.
#pragma once

#include "host/host_string.h"
#include "host/host_types.h"

struct KfPath;

class HostPath {
 public:
  HostPath();  // the empty path
  explicit HostPath(const char* text);
  // Without a handle when `text` has none.
  explicit HostPath(const HostString& text);
  // Takes ownership of a handle from the host (null allowed).
  explicit HostPath(KfPath* adopted);
  HostPath(const HostPath& other);
  HostPath(HostPath&& other) noexcept;
  HostPath& operator=(const HostPath& other);
  HostPath& operator=(HostPath&& other) noexcept;
  ~HostPath();

  // Appends `name` as a further component. A `name` without a handle leaves
  // this value without one.
  void Join(const HostPath& name);
  // The suffix is the text after the last dot of the last component. A
  // `suffix` without a handle leaves this value without one.
  void SetSuffix(const HostString& suffix);
  void ClearSuffix();
  Bool CheckSuffix(const HostString& suffix) const;
  // The last component (name and suffix).
  HostPath GetFilePart() const;
  // The same into `part`, which keeps its host value: a loop over many
  // paths then makes no value per step. `part` names nothing afterwards
  // when either value has no handle.
  void GetFilePart(HostPath& part) const;
  // The path without its last component.
  HostPath GetFolderPart() const;
  // The host's equality; a value without a handle equals nothing.
  Bool IsEqual(const HostPath& other) const;
  Bool IsEmpty() const;
  HostString GetText() const;
  // The same into `text`, which keeps its host value (see GetFilePart).
  void GetText(HostString& text) const;

  Bool HasHandle() const { return handle != nullptr ? TRUE : FALSE; }
  // For the binding layer; still owned by this value.
  KfPath* Handle() const { return handle; }

 private:
  // Gives the handle back: the value no longer names a file.
  void Drop();

  KfPath* handle;
};
