#include "host/command.h"

#include "host/hook_scope.h"
#include "host/internal.h"
#include "host/services.h"

bool CommandData::RunSubCommand(void*, Int32) { return false; }

bool CommandData::BuildSubMenu(void*, HostContainer&) { return false; }

void CommandData::ReportFailure() {}

namespace {

CommandData* Of(void* object) { return static_cast<CommandData*>(object); }

// A hook that lost a host value has failed, whatever it answered
// (hook_scope.h).

KfBool KF_CDECL RunSubCommandHook(void* object, void* context, int32_t id) {
  HookScope hook;
  const bool done = Of(object)->RunSubCommand(context, id);
  if (!hook.ValueMissing()) return done;
  // The user hears of the failure once: unless the sub-command or its
  // dialog has told them already, the command does now.
  if (!hook.FailureShown()) Of(object)->ReportFailure();
  return false;
}

KfBool KF_CDECL BuildSubMenuHook(void* object, void* context, KfContainer* menu) {
  HookScope hook;
  HostContainer container(menu);
  const bool built = Of(object)->BuildSubMenu(context, container);
  return built && !hook.ValueMissing();
}

void KF_CDECL DestroyHook(void* object) { HostDelete(Of(object)); }

// Must stay valid until the library is unloaded: the host keeps a pointer.
const KfCommandHooks commandHooks = {
    .RunSubCommand = &RunSubCommandHook,
    .BuildSubMenu = &BuildSubMenuHook,
    .Destroy = &DestroyHook,
};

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

bool HostRegisterCommand(Int32 id, const HostString& name, Int32 info, const HostString& iconFileName,
                         const HostString& help, CommandData* object) {
  if (object == nullptr) return false;
  // An object built while a host value was missing lacks a member; it is
  // not handed to the host.
  if (HostValueMissing()) {
    HostDelete(object);
    return false;
  }
  KfBitmap* icon = LoadIcon(iconFileName);
  bool registered = false;
  if (icon != nullptr && !HostValueMissing()) {
    registered = hostInterface->command->Register(id, name.Handle(), info, icon, help.Handle(),
                                                  static_cast<void*>(object), &commandHooks) != 0;
  }
  hostInterface->bitmap->Destroy(icon);
  if (!registered) HostDelete(object);
  return registered;
}
