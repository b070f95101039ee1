#include "command/shortcuts.h"

#include <utility>

#include "command/set_files.h"
#include "host/services.h"
#include "host/values.h"

Shortcuts::Shortcuts()
    : setsFolder(SetsFolder()),
      startupSetFile(StartupSetFileIn(setsFolder)),
      standardSetFile(StandardSetFileIn(setsFolder)),
      currentSet(StartupSetName()) {}

// Members go in reverse order of declaration: the paths, then savedSets.
Shortcuts::~Shortcuts() = default;

bool Shortcuts::RescanSets() {
  savedSets.Clear();
  HostBrowseFiles browser;
  if (!browser.IsValid()) return false;
  // A missing or unreadable folder simply lists nothing.
  browser.Init(setsFolder, KF_BROWSE_ALL);

  const HostPath startupName = StartupSetName();
  const HostPath standardName = StandardSetName();
  const HostString setSuffix = SetSuffix();
  // One value takes each entry's name in turn; an entry the host cannot
  // name is passed over, as one that is not a set.
  HostPath name;
  while (browser.GetNext()) {
    if (browser.IsFolder() || browser.IsHidden() || browser.IsPackage()) continue;
    if (!browser.GetFileName(name)) continue;
    if (name.IsEqual(standardName) || name.IsEqual(startupName)) continue;
    if (!name.HasSuffix(setSuffix)) continue;
    HostPath entry(setsFolder);
    entry.Join(name);
    if (!savedSets.Append(std::move(entry))) return false;
  }
  return true;
}
