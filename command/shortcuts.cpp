#include "command/shortcuts.h"

#include <utility>

#include "command/set_file_name.h"
#include "host/host_browse_files.h"
#include "host/host_files.h"
#include "host/host_string.h"

namespace {

HostPath SetsFolder() {
  HostPath folder = HostGetFolder(HOST_FOLDER_USER);
  folder.Join(HostPath("shortcuts"));
  return folder;
}

HostPath SetFileIn(const HostPath& folder, const char* name) {
  HostPath file(folder);
  file.Join(HostPath(name));
  file.SetSuffix(HostString("shortcut"));
  return file;
}

}  // namespace

Shortcuts::Shortcuts()
    : setsFolder(SetsFolder()),
      startupSetFile(SetFileIn(setsFolder, "startup")),
      standardSetFile(SetFileIn(setsFolder, "standard")),
      currentSet(SetFileName("startup")) {}

// Members go in reverse order of declaration: the paths, then savedSets.
Shortcuts::~Shortcuts() = default;

Bool Shortcuts::RescanSets() {
  savedSets.Clear();
  HostBrowseFiles browser;
  if (!browser.IsValid()) return FALSE;
  // A missing or unreadable folder simply lists nothing.
  browser.Init(setsFolder, 0);

  const HostPath startupName = SetFileName("startup");
  const HostPath standardName = SetFileName("standard");
  const HostString setSuffix("shortcut");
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
    if (!savedSets.Append(std::move(entry))) return FALSE;
  }
  return TRUE;
}
