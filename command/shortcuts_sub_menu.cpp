// The command's sub-menu, rebuilt from the sets folder at every request.

#include <utility>

#include "command/previous_version.h"
#include "command/set_files.h"
#include "command/shortcuts.h"
#include "host/resources.h"
#include "host/services.h"
#include "host/values.h"
#include "res/resource_ids.h"

namespace {

// The host shows a label ending in the marker with a check mark instead.
// An unmarked label is handed on as it is, without a copy in the host.
HostString Marked(HostString label, bool isCurrent) {
  if (!isCurrent) return label;
  return label + HostString(KF_MENU_CHECK_MARK);
}

}  // namespace

bool Shortcuts::BuildSubMenu(void* /*context*/, HostContainer& menu) {
  if (!RescanSets()) return false;
  const Int32 savedCount = savedSets.GetCount();
  const HostPath startupName = StartupSetName();
  const HostPath standardName = StandardSetName();
  // An entry the host had no memory for is missing from the menu; the build
  // then answers false, as for any allocation that failed.
  bool stored = true;
  auto store = [&](Int32 id, const HostString& label) {
    if (!menu.SetString(id, label)) stored = false;
  };

  // Whether an entry carries the check mark: only then can the current set
  // have a previous version to offer.
  bool marked = false;

  if (HostFileExists(startupSetFile)) {
    HostString startupLabel = HostLoadString(IDS_STARTUP_SET);
    const bool isCurrent = currentSet.IsEqual(startupName);
    marked = marked || isCurrent;
    store(SUBID_STARTUP, Marked(std::move(startupLabel), isCurrent));
  }

  // Ids run from SUBID_FIRST_SAVED without a gap: entry k is id SUBID_FIRST_SAVED + k,
  // which is how RunSubCommand finds the file again.
  // One name and one label serve every entry; the container keeps a copy
  // of each label.
  HostPath name;
  HostString label;
  for (Int32 k = 0; k < savedCount; ++k) {
    savedSets.At(k).GetFilePart(name);
    const bool isCurrent = currentSet.IsEqual(name);
    marked = marked || isCurrent;
    name.ClearSuffix();
    name.GetText(label);
    if (isCurrent) {
      store(SUBID_FIRST_SAVED + k, Marked(label, true));
    } else {
      store(SUBID_FIRST_SAVED + k, label);
    }
  }

  if (HostFileExists(standardSetFile)) {
    HostString standardLabel = HostLoadString(IDS_STANDARD_SET);
    const bool isCurrent = currentSet.IsEqual(standardName);
    marked = marked || isCurrent;
    store(SUBID_STANDARD, Marked(std::move(standardLabel), isCurrent));
  }

  store(KF_MENU_SEPARATOR, HostString());
  store(SUBID_LOAD_FILE, HostLoadString(IDS_LOAD_FROM_FILE));
  store(SUBID_SAVE_AS, HostLoadString(IDS_SAVE_AS));
  store(SUBID_STORE_STARTUP, HostLoadString(IDS_STORE_STARTUP));
  if (marked && HasPreviousVersion(CurrentSetFile())) {
    store(SUBID_RESTORE_PREVIOUS, HostLoadString(IDS_RESTORE_PREVIOUS));
  }
  return stored;
}
