#include "command/previous_version.h"

#include "command/set_files.h"
#include "host/services.h"

bool KeepPreviousVersion(const HostPath& setFile) {
  return HostCopyFile(setFile, PreviousVersionFile(setFile), KF_COPY_DEFAULT);
}

bool HasPreviousVersion(const HostPath& setFile) { return HostFileExists(PreviousVersionFile(setFile)); }

SwapStep SwapWithPreviousVersion(const HostPath& setFile, SwapStep from) {
  const HostPath previous = PreviousVersionFile(setFile);
  const HostPath parked = SwapFile(setFile);
  struct Copy {
    SwapStep step;
    const HostPath& source;
    const HostPath& target;
  };
  const Copy copies[] = {{SwapStep::kParkSet, setFile, parked},
                         {SwapStep::kPreviousOverSet, previous, setFile},
                         {SwapStep::kParkedOverPrevious, parked, previous}};
  for (const Copy& copy : copies) {
    if (copy.step < from) continue;
    if (!HostCopyFile(copy.source, copy.target, KF_COPY_DEFAULT)) return copy.step;
  }
  return SwapStep::kDone;
}
