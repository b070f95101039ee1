#include "plugin/register_shortcuts_command.h"

#include "command/shortcuts.h"
#include "host/command_registration.h"
#include "host/host_memory.h"
#include "host/host_resources.h"
#include "host/host_string.h"
#include "res/resource_ids.h"

Bool RegisterShortcutsCommand() {
  const HostString name = HostLoadString(IDS_COMMAND_NAME);
  // An empty name means there are no resources: the plug-in then runs
  // without its command.
  if (!name.Content()) return TRUE;

  // Null when the host has no memory; the registration then answers FALSE.
  Shortcuts* command = HostNew<Shortcuts>();
  const HostString iconFileName("icon.tif");
  // The object passes to the registration, which destroys it on failure.
  return HostRegisterCommand(PLUGIN_ID_SHORTCUTS, name, SHORTCUTS_COMMAND_INFO, iconFileName, name,
                             command);
}
