// The command's sub-menu, rebuilt from the sets folder at every request.

#include "command/set_file_name.h"
#include "command/shortcuts.h"
#include "host/host_files.h"
#include "host/host_resources.h"
#include "host/host_string.h"
#include "res/resource_ids.h"

namespace {

constexpr Int32 SUBID_SEPARATOR = 0;

// The host shows a label ending in this marker with a check mark instead.
// An unmarked label is handed on as it is, without a copy in the host.
HostString Marked(HostString label, Bool isCurrent) {
  if (!isCurrent) return label;
  return label + HostString("&c&");
}

}  // namespace

Bool Shortcuts::BuildSubMenu(void* /*context*/, HostContainer& menu) {
  if (!RescanSets()) return FALSE;
  const Int32 savedCount = savedSets.GetCount();
  const HostPath startupName = SetFileName("startup");
  const HostPath standardName = SetFileName("standard");

  if (HostFileExists(startupSetFile, FALSE)) {
    menu.SetString(SUBID_STARTUP,
                   Marked(HostLoadString(IDS_STARTUP_SET), currentSet.IsEqual(startupName)));
  }

  // Ids run from SUBID_FIRST_SAVED without a gap: entry k is id 2000 + k,
  // which is how RunSubCommand finds the file again.
  // One name and one label serve every entry; the container keeps a copy
  // of each label.
  HostPath name;
  HostString label;
  for (Int32 k = 0; k < savedCount; ++k) {
    savedSets.At(k).GetFilePart(name);
    const Bool isCurrent = currentSet.IsEqual(name);
    name.ClearSuffix();
    name.GetText(label);
    if (isCurrent) {
      menu.SetString(SUBID_FIRST_SAVED + k, Marked(label, TRUE));
    } else {
      menu.SetString(SUBID_FIRST_SAVED + k, label);
    }
  }

  if (HostFileExists(standardSetFile, FALSE)) {
    menu.SetString(SUBID_STANDARD,
                   Marked(HostLoadString(IDS_STANDARD_SET), currentSet.IsEqual(standardName)));
  }

  menu.SetString(SUBID_SEPARATOR, HostString());
  menu.SetString(SUBID_LOAD_FILE, HostLoadString(IDS_LOAD_FROM_FILE));
  menu.SetString(SUBID_SAVE_AS, HostLoadString(IDS_SAVE_AS));
  menu.SetString(SUBID_STORE_STARTUP, HostLoadString(IDS_STORE_STARTUP));
  return TRUE;
}
