#include "host/command_registration.h"

#include "host/hook_scope.h"
#include "host/host_memory.h"
#include "host/host_message_boxes.h"
#include "host/host_path.h"
#include "host/host_resources.h"
#include "host/host_table.h"
#include "host/plugin_folder.h"
#include "res/resource_ids.h"

namespace {

CommandData* Of(void* object) { return static_cast<CommandData*>(object); }

// A hook that lost a host value has failed, whatever it answered
// (hook_scope.h).

KfBool KF_CDECL RunSubCommandHook(void* object, void* context, int32_t id) {
  HookScope hook;
  const Bool done = Of(object)->RunSubCommand(context, id);
  if (!hook.ValueMissing()) return done;
  // The user hears of the failure once, in the words of every other
  // failure, unless the sub-command or its dialog has told them already.
  if (!hook.FailureShown()) HostMessage(HostLoadString(IDS_ERROR));
  return FALSE;
}

KfBool KF_CDECL BuildSubMenuHook(void* object, void* context, KfContainer* menu) {
  HookScope hook;
  HostContainer container(menu);
  const Bool built = Of(object)->BuildSubMenu(context, container);
  return built && !hook.ValueMissing();
}

void KF_CDECL DestroyHook(void* object) { HostDelete(Of(object)); }

// Must stay valid until the library is unloaded: the host keeps a pointer.
const KfCommandHooks commandHooks = {&RunSubCommandHook, &BuildSubMenuHook, &DestroyHook};

// The icon as a host bitmap, or null; the caller destroys it.
KfBitmap* LoadIcon(const HostString& iconFileName) {
  HostPath file = pluginFolder();
  file.Join(HostPath("res"));
  file.Join(HostPath(iconFileName));
  if (!file.HasHandle() || !iconFileName.Content()) return nullptr;
  KfBitmap* icon = hostInterface->bitmap->Create();
  if (icon == nullptr) return nullptr;
  if (!hostInterface->bitmap->LoadFile(icon, file.Handle())) {
    hostInterface->bitmap->Destroy(icon);
    return nullptr;
  }
  return icon;
}

}  // namespace

Bool HostRegisterCommand(Int32 id, const HostString& name, Int32 info, const HostString& iconFileName,
                         const HostString& help, CommandData* object) {
  if (object == nullptr) return FALSE;
  // An object built while a host value was missing lacks a member; it is
  // not handed to the host.
  if (HostValueMissing()) {
    HostDelete(object);
    return FALSE;
  }
  KfBitmap* icon = LoadIcon(iconFileName);
  Bool registered = FALSE;
  if (icon != nullptr && !HostValueMissing()) {
    registered = hostInterface->command->Register(id, name.Handle(), info, icon, help.Handle(),
                                                  static_cast<void*>(object), &commandHooks);
  }
  hostInterface->bitmap->Destroy(icon);
  if (!registered) HostDelete(object);
  return registered;
}
