// CommandData: a command the host shows in its menus, with a sub-menu.
//
// The host calls the hooks on its user-interface thread, one at a time; each
// runs to completion and answers a truth value, never an exception. The host
// owns a registered object (see HostRegisterCommand) and destroys it at
// shutdown.
#pragma once

#include "host/base_data.h"
#include "host/host_container.h"
#include "host/host_types.h"

class CommandData : public BaseData {
 public:
  // The user picked sub-menu entry `id`. `context` is the host's and opaque.
  // The default has no sub-commands and does nothing.
  virtual Bool RunSubCommand(void* context, Int32 id);
  // Stores the sub-menu's entries in `menu`, in the order to show them.
  // The default offers no sub-menu.
  virtual Bool BuildSubMenu(void* context, HostContainer& menu);
};
