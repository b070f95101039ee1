// HostPath: an owned file-name value of the host, used both for full paths
// and for bare file names.
//
// Every operation goes through the host's path table, so the host alone
// decides, for instance, whether equality and the suffix test ignore letter
// case. A value without a handle (see HostValue) names no file: queries
// answer empty or FALSE, changes do nothing, and no file service takes it.
// A path built from such a value (a copy, a join with a missing name, a
// suffix whose text is missing) holds no handle either. Values are copied on
// assignment; use on the host's user-interface thread only.
#pragma once

#include "host/host_string.h"
#include "host/host_types.h"
#include "host/host_value.h"

struct KfPath;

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
  Bool HasSuffix(const HostString& suffix) const;
  // The last component (name and suffix).
  HostPath GetFilePart() const;
  // The same into `part`, which keeps its host value: a loop over many
  // paths then makes no value per step.
  void GetFilePart(HostPath& part) const;
  // The path without its last component.
  HostPath GetFolderPart() const;
  // The host's equality; a value without a handle equals nothing.
  Bool IsEqual(const HostPath& other) const;
  Bool IsEmpty() const;
  HostString GetText() const;
  // The same into `text`, which keeps its host value (see GetFilePart).
  void GetText(HostString& text) const;
};
