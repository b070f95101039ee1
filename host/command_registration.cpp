#include "host/command_registration.h"

#include "host/host_memory.h"
#include "host/host_path.h"
#include "host/host_table.h"
#include "host/plugin_folder.h"

namespace {

CommandData* Of(void* object) { return static_cast<CommandData*>(object); }

KfBool KF_CDECL RunSubCommandHook(void* object, void* context, int32_t id) {
  return Of(object)->RunSubCommand(context, id);
}

KfBool KF_CDECL BuildSubMenuHook(void* object, void* context, KfContainer* menu) {
  HostContainer container(menu);
  return Of(object)->BuildSubMenu(context, container);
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
  KfBitmap* icon = LoadIcon(iconFileName);
  Bool registered = FALSE;
  if (icon != nullptr && name.HasHandle() && help.HasHandle()) {
    registered = hostInterface->command->Register(id, name.Handle(), info, icon, help.Handle(),
                                                  static_cast<void*>(object), &commandHooks)
                     ? TRUE
                     : FALSE;
  }
  hostInterface->bitmap->Destroy(icon);
  if (!registered) HostDelete(object);
  return registered;
}
