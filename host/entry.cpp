// The library's one export, through which the host drives the plug-in, and
// the entry's process-wide state.
//
// The state is plain and unguarded: the host calls c4d_main from one thread
// at a time, and every hook it triggers runs to completion before the answer.
#include "host/entry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "host/hook_scope.h"
#include "host/internal.h"
#include "host/services.h"

const KfHostInterface* hostInterface = nullptr;

namespace {

// The plug-in calls every sub-table up to the shortcut table: a table whose
// `size` stops short of it would be read past its end.
constexpr std::size_t TABLE_SIZE_NEEDED = KF_INTERFACE_SIZE_THROUGH(shortcut);

// KF_ACTION_INIT calls minus KF_ACTION_END calls; only the steps 0 -> 1 and
// 1 -> 0 work.
int32_t startCount = 0;
// The library's own copy of its file's path, in memory from the host's
// allocator; null when none is held.
HostPath* pluginPath = nullptr;
// Whether the kept table is one the plug-in accepted. Before an accepted
// start, and after a refused one, the table may be missing or of a version
// or size whose layout is unknown, so no hook may reach it.
bool startAccepted = false;

// `size` is read only from a table whose version says it has one.
bool Acceptable(const KfHostInterface* table) {
  return table != nullptr && table->version >= KF_INTERFACE_VERSION_LOWEST && table->size >= TABLE_SIZE_NEEDED;
}

void KeepPluginPath(const KfPath* libraryFile) {
  pluginPath = HostNew<HostPath>();
  if (pluginPath == nullptr) return;
  if (pluginPath->HasHandle()) {
    hostInterface->path->Assign(pluginPath->Handle(), libraryFile);
  } else {
    *pluginPath = HostPath(hostInterface->path->Copy(libraryFile));
  }
}

void DropPluginPath() {
  HostDelete(pluginPath);
  pluginPath = nullptr;
}

int32_t Start(const KfHostInterface* table, const KfPath* libraryFile) {
  if (startCount++ != 0) return KF_MAIN_OK;
  hostInterface = table;
  if (!Acceptable(table) || libraryFile == nullptr) {
    startAccepted = false;
    return KF_MAIN_REFUSED;
  }
  startAccepted = true;
  KeepPluginPath(libraryFile);
  return KF_MAIN_OK;
}

int32_t End() {
  if (startCount == 0) return KF_MAIN_OK;  // no start to end
  if (--startCount != 0) return KF_MAIN_OK;
  if (startAccepted) {
    OnEnd();
    HostFreeResources();
    DropPluginPath();
  }
  return KF_MAIN_OK;
}

// At unload the resources go back if no last end gave them back. Held
// resources imply an accepted start whose table is still the kept one.
void FreeResourcesAtUnload() { HostFreeResources(); }

[[maybe_unused]] const int unloadRoutineRegistered = std::atexit(&FreeResourcesAtUnload);

}  // namespace

HostPath pluginFolder() {
  if (pluginPath == nullptr) return HostPath();
  return pluginPath->GetFolderPart();
}

extern "C" KF_EXPORT int32_t KF_CDECL c4d_main(int32_t action, void* p1, void* p2, void* p3) {
  switch (action) {
    case KF_ACTION_INIT:
      return Start(static_cast<const KfHostInterface*>(p1), static_cast<const KfPath*>(p3));
    case KF_ACTION_START: {
      if (!startAccepted) return KF_MAIN_FAILED;
      // A start that lost a host value has registered nothing (hook_scope.h).
      HookScope hook;
      const bool started = OnStart();
      return started && !hook.ValueMissing() ? KF_MAIN_OK : KF_MAIN_FAILED;
    }
    case KF_ACTION_END:
      return End();
    case KF_ACTION_QUERY:
      return KF_MAIN_QUERY_ANSWER;
    case KF_ACTION_MESSAGE: {
      if (!startAccepted) return KF_MAIN_UNHANDLED;
      // The id is the argument's low 32 bits on every target, whatever the
      // width of a pointer.
      const auto id = static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p1)));
      HookScope hook;
      const bool handled = OnMessage(id, p2);
      return handled && !hook.ValueMissing() ? KF_MAIN_OK : KF_MAIN_UNHANDLED;
    }
    default:
      return KF_MAIN_UNHANDLED;
  }
}

static_assert(std::is_same_v<decltype(&c4d_main), KfMainFunction>,
              "c4d_main must match the host's entry type");
