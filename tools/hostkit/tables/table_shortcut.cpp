// shortcut: the host's shortcut table, loaded from and saved to set files.
#include "hostkit/path_rules.h"
#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail::shortcut_functions {
namespace {

// The set file a load or save names, noted on its record as a value; a
// path that is not live is the body's to report.
void NoteSetFile(HostState& host, const KfPath* file, bool adds) {
  if (IsLive(host, file)) host.calls.NoteSetFile(paths::ToFileSystem(file->text), adds);
}

// The rule for a save over an existing file (HostState::filesFoundThere):
// only a file the plug-in was told is there may be replaced. A link at the
// name that leads to no file (to nothing, to itself, to a folder) is none
// that a host could have made meanwhile, as hosts write regular files; it
// is replaced as the writer replaces links, never followed.
bool MayReplace(const HostState& host, const std::string& text, const std::filesystem::path& set) {
  if (host.filesFoundThere.contains(text)) return true;
  std::error_code error;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(set, error));
}

}  // namespace

KfBool KF_CDECL LoadSet(const KfPath* file, int32_t add) {
  return Serve<KfBool>(
      Fn::shortcut_LoadSet,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), file), Number(add)}; },
      [&](HostState& host) -> KfBool {
        const auto set = paths::ToFileSystem(Live(host, file).text);
        SetFileOutcome loaded = host.shortcuts.LoadFile(set, add != 0);
        if (loaded.fault) host.lastRefused = RefusedRequest{"shortcut.LoadSet", set, std::move(*loaded.fault)};
        if (loaded) host.calls.NoteBindings(loaded.bindings);
        return loaded ? 1 : 0;
      },
      Bool, [&](HostState& host) { NoteSetFile(host, file, add != 0); });
}

KfBool KF_CDECL SaveSet(const KfPath* file) {
  return Serve<KfBool>(
      Fn::shortcut_SaveSet,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), file)}; },
      [&](HostState& host) -> KfBool {
        const std::string& text = Live(host, file).text;
        const auto set = paths::ToFileSystem(text);
        SetFileOutcome saved = host.shortcuts.SaveFile(set, MayReplace(host, text, set)
                                                                ? platform::ExistingTarget::kReplace
                                                                : platform::ExistingTarget::kKeep);
        if (saved.fault) host.lastRefused = RefusedRequest{"shortcut.SaveSet", set, std::move(*saved.fault)};
        if (saved) host.calls.NoteBindings(saved.bindings);
        if (!saved.note.empty()) host.calls.NoteWrite(std::move(saved.note));
        return saved ? 1 : 0;
      },
      Bool, [&](HostState& host) { NoteSetFile(host, file, false); });
}

KfBool KF_CDECL PostUpdate(int32_t flags) {
  return Serve<KfBool>(
      Fn::shortcut_PostUpdate, [&] { return std::vector<std::string>{Number(flags)}; },
      [&](HostState& host) -> KfBool {
        ++host.postUpdates;
        return 1;
      },
      Bool);
}

}  // namespace hostkit::detail::shortcut_functions
