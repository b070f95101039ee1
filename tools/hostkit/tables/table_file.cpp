// file: the user folder, existence tests, whole-file copies and the file
// selector (which asks the User).
#include <system_error>

#include "hostkit/path_rules.h"
#include "hostkit/tables/file_copy.h"
#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail::file_functions {

// Bit 1 of CopyFile's flags: an existing target may be replaced.
constexpr int32_t kCopyReplaces = 1;

KfBool KF_CDECL GetFolder(int32_t selector, KfPath* out) {
  return Serve<KfBool>(
      Fn::file_GetFolder,
      [&] {
        return std::vector<std::string>{Number(selector),
                                        DescribeHandle(*CurrentHost(), out)};
      },
      [&](HostState& host) -> KfBool {
        KfPath& folder = Live(host, out);
        // The user folder is the only one answered. Any other selector empties `out`, so a caller
        // that ignores FALSE does not go on with an old path.
        if (selector != KF_FOLDER_USER) {
          folder.text.clear();
          return 0;
        }
        folder.text = paths::FromFileSystem(host.userFolder);
        return 1;
      },
      Bool);
}

KfBool KF_CDECL FileExists(const KfPath* path, int32_t kind) {
  return Serve<KfBool>(
      Fn::file_FileExists,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), path), Number(kind)}; },
      [&](HostState& host) -> KfBool {
        const std::string& text = Live(host, path).text;
        const auto file = paths::ToFileSystem(text);
        // With an error_code the tests do not throw on a file system error; a path that cannot be
        // examined counts as not there.
        std::error_code error;
        // Any kind other than KF_EXISTS_FILE is taken as a question about a folder, and it leaves
        // filesFoundThere alone.
        if (kind != KF_EXISTS_FILE) return std::filesystem::is_directory(file, error);
        const bool there = std::filesystem::is_regular_file(file, error);
        if (there) {
          // SaveSet of the shortcut functions replaces an existing file when its path text is in
          // this set. The key is the text as the plug-in gave it, so another spelling of the same
          // path is a separate entry.
          host.filesFoundThere.insert(text);
        } else {
          // A later answer of "not there" withdraws what an earlier one allowed.
          host.filesFoundThere.erase(text);
        }
        return there;
      },
      Bool);
}

KfBool KF_CDECL CopyFile(const KfPath* source, const KfPath* target, int32_t flags) {
  return Serve<KfBool>(
      Fn::file_CopyFile,
      [&] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, source), Describe(host, target), Number(flags)};
      },
      [&](HostState& host) -> KfBool {
        const auto from = paths::ToFileSystem(Live(host, source).text);
        const auto to = paths::ToFileSystem(Live(host, target).text);
        std::string note;
        // Other bits of the flags are ignored here: 3 & 1 is 1 and replaces, 2 & 1 is 0 and does
        // not. An empty result means the copy was made, possibly with a note to record.
        auto refused = CopyWholeFile(from, to, (flags & kCopyReplaces) != 0, note);
        if (!refused) {
          if (!note.empty()) host.calls.NoteWrite(std::move(note));
          return 1;
        }
        // The refusal is filed under the path that caused it, the source or the target. A later
        // successful copy does not clear the record.
        host.lastRefused = RefusedRequest{"file.CopyFile", refused->atSource ? from : to,
                                          SetFileFault{std::nullopt, std::move(refused->reason)}};
        return 0;
      },
      Bool,
      [&](HostState& host) {
        // A path that is not live is the body's to report.
        if (IsLive(host, source) && IsLive(host, target)) {
          host.calls.NoteCopiedFile(paths::ToFileSystem(source->text), paths::ToFileSystem(target->text));
        }
      });
}

KfBool KF_CDECL SelectFile(KfPath* path, int32_t mode, int32_t flags, const KfString* title) {
  return Serve<KfBool>(
      Fn::file_SelectFile,
      [&] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, path), Number(mode), Number(flags),
                                        Describe(host, title)};
      },
      [&](HostState& host) -> KfBool {
        const std::string heading = Live(host, title).text;
        // Looked up before the User is asked, so an unusable handle is reported without a selector
        // being shown.
        KfPath& chosen = Live(host, path);
        std::optional<std::string> file = host.user.SelectFile(heading);
        // When no file is chosen the path is emptied and the answer is FALSE; the text it held
        // before is lost.
        chosen.text = file.value_or(std::string());
        return file.has_value();
      },
      Bool);
}

}  // namespace hostkit::detail::file_functions
