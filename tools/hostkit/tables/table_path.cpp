// path: file names and full paths as UTF-8 texts, under the rules of
// path_rules.h.
#include "hostkit/path_rules.h"
#include "hostkit/tables/service.h"
#include "hostkit/tables/text_values.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail::path_functions {

using Paths = TextFunctions<KfPath>;

// Plain creation, copying, assignment and destruction are forwarded to TextFunctions<KfPath>, so a
// change to them belongs there. Written out below is what involves a KfString or the path rules.
KfPath* KF_CDECL Create() { return Paths::Create(); }

KfPath* KF_CDECL CreateFromText(const char* text) { return Paths::CreateFromText(text); }

KfPath* KF_CDECL CreateFromString(const KfString* text) {
  return Serve<KfPath*>(
      Fn::path_CreateFromString,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), text)}; },
      [&](HostState& host) {
        // The text is handed on as it stands; no path rule is applied at this point.
        return NewText<KfPath>(host, Live(host, text).text);
      },
      Paths::NewAnswer);
}

KfPath* KF_CDECL Copy(const KfPath* path) { return Paths::Copy(path); }

void KF_CDECL Destroy(KfPath* path) { Paths::Destroy(path); }

void KF_CDECL Assign(KfPath* target, const KfPath* source) { Paths::Assign(target, source); }

void KF_CDECL Join(KfPath* path, const KfPath* name) {
  Serve<void>(
      Fn::path_Join,
      [=] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, path), Describe(host, name)};
      },
      [=](HostState& host) {
        const std::string& added = Live(host, name).text;
        KfPath& target = Live(host, path);
        // When a path is joined to itself, `added` refers to the very string that AppendComponent
        // changes, so the name is copied first. The test compares addresses: two handles with
        // equal texts need no copy, as changing one leaves the other alone.
        if (&target.text == &added) {
          const std::string copy = added;
          paths::AppendComponent(target.text, copy);
        } else {
          paths::AppendComponent(target.text, added);
        }
      },
      Paths::None);
}

void KF_CDECL SetSuffix(KfPath* path, const KfString* suffix) {
  Serve<void>(
      Fn::path_SetSuffix,
      [&] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, path), Describe(host, suffix)};
      },
      [&](HostState& host) {
        const std::string& text = Live(host, suffix).text;
        KfPath& target = Live(host, path);
        // The same as paths::SetSuffix, in place.
        target.text.resize(paths::WithoutSuffix(target.text).size());
        // The suffix is expected without its dot. Once "take" is left of the name, "aif" gives
        // "take.aif" and ".aif" would give "take..aif". An empty suffix adds no dot, so the call
        // then does the same as ClearSuffix.
        if (!text.empty()) {
          target.text += '.';
          target.text += text;
        }
      },
      Paths::None);
}

void KF_CDECL ClearSuffix(KfPath* path) {
  Serve<void>(
      Fn::path_ClearSuffix,
      [=] { return std::vector<std::string>{Describe(*CurrentHost(), path)}; },
      [=](HostState& host) {
        KfPath& target = Live(host, path);
        // Only the length of the shortened text is used, which works because that text is the
        // leading part of the path. A path without a suffix keeps its full length, and nothing is
        // cut.
        target.text.resize(paths::WithoutSuffix(target.text).size());
      },
      Paths::None);
}

KfBool KF_CDECL HasSuffix(const KfPath* path, const KfString* suffix) {
  return Serve<KfBool>(
      Fn::path_HasSuffix,
      [=] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, path), Describe(host, suffix)};
      },
      [=](HostState& host) -> KfBool {
        // The path rules decide what counts as a match; both handles are looked up before they are
        // asked.
        return paths::HasSuffix(Live(host, path).text, Live(host, suffix).text);
      },
      Bool);
}

void KF_CDECL FilePart(const KfPath* path, KfPath* out) {
  Serve<void>(
      Fn::path_FilePart,
      [=] { return std::vector<std::string>{Describe(*CurrentHost(), path), Paths::Name(out)}; },
      [=](HostState& host) {
        const std::string& source = Live(host, path).text;
        std::string& target = Live(host, out).text;
        // The file part is the end of the path: cut it out where it stands.
        const std::size_t start = source.size() - paths::FilePartOf(source).size();
        // `path` and `out` may be the same handle. If the path has 12 bytes and its file part 5,
        // start is 7: the same string drops its first 7 bytes, while a different one receives the
        // bytes from 7 on. Assigning a string a view of itself is avoided by erasing instead.
        if (&target == &source) {
          target.erase(0, start);
        } else {
          SetText(target, std::string_view(source).substr(start));
        }
      },
      // Asked only after the call succeeded, so `out` is live.
      [=] { return "= " + Quoted(out->text); });
}

void KF_CDECL FolderPart(const KfPath* path, KfPath* out) {
  // Declared outside Serve so that both the body and the formatter reach it. As the folder part is
  // complete before `out` is written, `path` and `out` may be the same handle, and the formatter
  // need not read `out` again.
  std::string part;
  Serve<void>(
      Fn::path_FolderPart,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), path), Paths::Name(out)}; },
      [&](HostState& host) {
        part = paths::FolderPart(Live(host, path).text);
        Live(host, out).text = part;
      },
      [&] { return "= " + Quoted(part); });
}

KfBool KF_CDECL Equal(const KfPath* a, const KfPath* b) {
  return Serve<KfBool>(
      Fn::path_Equal,
      [=] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, a), Describe(host, b)};
      },
      [=](HostState& host) -> KfBool {
        // Left to the path rules and not to a plain comparison of the texts, so a change in what
        // counts as equal belongs in paths::Equal.
        return paths::Equal(Live(host, a).text, Live(host, b).text);
      },
      Bool);
}

KfBool KF_CDECL IsEmpty(const KfPath* path) {
  // Tests the text alone; the file system is not asked whether the path leads anywhere.
  return Serve<KfBool>(
      Fn::path_IsEmpty, [&] { return std::vector<std::string>{Describe(*CurrentHost(), path)}; },
      [&](HostState& host) -> KfBool { return Live(host, path).text.empty(); }, Bool);
}

void KF_CDECL GetText(const KfPath* path, KfString* out) {
  Serve<void>(
      Fn::path_GetText,
      [=] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, path), DescribeHandle(host, out)};
      },
      [=](HostState& host) {
        // Both handles are looked up before the assignment, so an unusable `path` leaves the text
        // of `out` unchanged.
        std::string& target = Live(host, out).text;
        target = Live(host, path).text;
      },
      // Asked only after the call succeeded, so `out` is live.
      [=] { return "= " + Quoted(out->text); });
}

}  // namespace hostkit::detail::path_functions
