#include "host/host_files.h"

#include "host/hook_scope.h"
#include "host/host_table.h"

HostPath HostGetFolder(Int32 selector) {
  HostPath folder;
  // A folder the host does not know is no folder: an empty path would turn
  // every file named in it into a path relative to wherever the host runs.
  // It is a value the hook needed and could not have.
  if (folder.HasHandle() && !hostInterface->file->GetFolder(selector, folder.Handle())) {
    return HostPath(static_cast<KfPath*>(nullptr));
  }
  return folder;
}

Bool HostFileExists(const HostPath& path, Bool isFolder) {
  if (!path.HasHandle()) return FALSE;
  return hostInterface->file->FileExists(path.Handle(), isFolder ? 1 : 0);
}

Bool HostCopyFile(const HostPath& source, const HostPath& target, Int32 flags) {
  // After a lost value the source may be the wrong one (hook_scope.h).
  if (HostValueMissing() || !source.HasHandle() || !target.HasHandle()) return FALSE;
  return hostInterface->file->CopyFile(source.Handle(), target.Handle(), flags);
}

Bool HostSelectFile(HostPath& path, Int32 mode, Int32 flags, const HostString& title) {
  if (HostValueMissing() || !path.HasHandle() || !title.HasHandle()) return FALSE;
  return hostInterface->file->SelectFile(path.Handle(), mode, flags, title.Handle());
}
