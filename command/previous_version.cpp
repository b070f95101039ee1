#include "command/previous_version.h"

#include "command/set_files.h"
#include "host/services.h"

bool KeepPreviousVersion(const HostPath& setFile) {
  return HostCopyFile(setFile, PreviousVersionFile(setFile), KF_COPY_DEFAULT);
}

bool HasPreviousVersion(const HostPath& setFile) { return HostFileExists(PreviousVersionFile(setFile)); }

bool SwapWithPreviousVersion(const HostPath& setFile) {
  const HostPath previous = PreviousVersionFile(setFile);
  const HostPath parked = SwapFile(setFile);
  // Each copy starts only when the version it writes over is held in
  // another file as well.
  return HostCopyFile(setFile, parked, KF_COPY_DEFAULT) &&
         HostCopyFile(previous, setFile, KF_COPY_DEFAULT) &&
         HostCopyFile(parked, previous, KF_COPY_DEFAULT);
}
