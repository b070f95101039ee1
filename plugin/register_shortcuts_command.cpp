#include "plugin/register_shortcuts_command.h"

#include "command/shortcuts.h"
#include "host/command.h"
#include "host/resources.h"
#include "host/services.h"
#include "host/values.h"
#include "res/resource_ids.h"

bool RegisterShortcutsCommand() {
  const HostString name = HostLoadString(IDS_COMMAND_NAME);
  // An empty name means there are no resources: the plug-in then runs
  // without its command.
  if (!name.Content()) return true;

  // Null when the host has no memory; the registration then answers false.
  Shortcuts* command = HostNew<Shortcuts>();
  const HostString iconFileName("icon.tif");
  // The object passes to the registration, which destroys it on failure.
  return HostRegisterCommand(PLUGIN_ID_SHORTCUTS, name, SHORTCUTS_COMMAND_INFO, iconFileName, name,
                             command);
}
