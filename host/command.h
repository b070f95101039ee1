// The host's class framework for commands: BaseData, the root of every
// plug-in object handed to the host; CommandData, a command with a sub-menu;
// and the registration of a command. User-interface thread only.
#pragma once

#include "host/values.h"

// Objects handed to the host are made with HostNew and owned by the host from
// then on; it ends them through this virtual destructor, which is why every
// plug-in object class starts with it. Single inheritance only: the host
// gives back the memory at the object's BaseData address.
class BaseData {
 public:
  BaseData() = default;
  virtual ~BaseData() = default;
  BaseData(const BaseData&) = delete;
  BaseData& operator=(const BaseData&) = delete;
};

// A command the host shows in its menus, with a sub-menu.
//
// The host calls the hooks on its user-interface thread, one at a time; each
// runs to completion and answers a truth value, never an exception. The host
// owns a registered object (see HostRegisterCommand) and destroys it at
// shutdown.
class CommandData : public BaseData {
 public:
  // The user picked sub-menu entry `id`. `context` is the host's and opaque.
  // The default has no sub-commands and does nothing.
  virtual bool RunSubCommand(void* context, Int32 id);
  // Stores the sub-menu's entries in `menu`, in the order to show them.
  // The default offers no sub-menu.
  virtual bool BuildSubMenu(void* context, HostContainer& menu);
  // Tells the user that a sub-command failed. The binding calls it when the
  // sub-command lost a host value (hook_scope.h), and so failed whatever it
  // answered, without the user having been shown any message during it. The
  // default tells nothing.
  virtual void ReportFailure();
};

// Registers `object` as command `id`, with its name, info flags, help text and
// the icon loaded from the file `iconFileName` in the folder "res" of the
// plug-in's folder. True when the host registered it.
//
// Ownership: `object` (made with HostNew) passes to this call whatever
// happens. On true the host owns it and destroys it at shutdown; on false
// (null object, a host value missing in the calling hook, icon not loaded,
// host refusal) it has already been destroyed and its memory given back.
// The caller keeps no pointer to it either way. The host copies the texts
// and the icon.
bool HostRegisterCommand(Int32 id, const HostString& name, Int32 info, const HostString& iconFileName,
                         const HostString& help, CommandData* object);
