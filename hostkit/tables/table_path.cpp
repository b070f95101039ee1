// path: file names and full paths as UTF-8 texts, under the rules of
// path_rules.h.
#include "hostkit/path_rules.h"
#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail {
namespace {

constexpr ValueKind kPath = ValueKind::kPath;
constexpr ValueKind kString = ValueKind::kString;

// Gives the handle's name instead of its text, which the two-argument Describe would give. It
// suits paths that are created, destroyed or about to be overwritten.
std::string PathName(const KfPath* path) {
  return Describe(*CurrentHost(), kPath, path);
}

// Null arrives here when the call was refused or its body threw, as Serve then passes an empty
// result.
std::string NewPathAnswer(KfPath* path) { return path == nullptr ? "NULL" : PathName(path); }

// Serve calls the answer function of a void call without arguments, which the variadic list
// accepts.
std::string None(...) { return std::string(); }

KfPath* KF_CDECL Create() {
  return Serve<KfPath*>(
      "path.Create", CallKind::kValue, [] { return std::vector<std::string>{}; },
      [](HostState& host) { return NewText<KfPath>(host, kPath, {}); }, NewPathAnswer);
}

KfPath* KF_CDECL CreateFromText(const char* text) {
  return Serve<KfPath*>(
      "path.CreateFromText", CallKind::kValue,
      [&] { return std::vector<std::string>{text == nullptr ? "NULL" : Quoted(text)}; },
      [&](HostState& host) {
        // Must come before the std::string is built, which may not be done from a null pointer.
        // Serve reports the violation and answers null.
        if (text == nullptr) throw Violation("null text");
        return NewText<KfPath>(host, kPath, text);
      },
      NewPathAnswer);
}

KfPath* KF_CDECL CreateFromString(const KfString* text) {
  return Serve<KfPath*>(
      "path.CreateFromString", CallKind::kValue,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), text)}; },
      [&](HostState& host) {
        // The bytes are taken as they are; no path rule is applied at this point.
        return NewText<KfPath>(host, kPath, Live(host, kString, text).text);
      },
      NewPathAnswer);
}

KfPath* KF_CDECL Copy(const KfPath* path) {
  // The functions capture the handles by value, here and below: a call that
  // is neither recorded nor refused then keeps them in registers.
  return Serve<KfPath*>(
      "path.Copy", CallKind::kValue,
      [=] { return std::vector<std::string>{Describe(*CurrentHost(), path)}; },
      [=](HostState& host) {
        // NewText takes its text by value, so the new path owns a copy and does not change with
        // the old one.
        return NewText<KfPath>(host, kPath, Live(host, kPath, path).text);
      },
      NewPathAnswer);
}

// The name is taken for the record before the body runs, while the handle is still live. The
// answer function runs after the deletion and so must not touch the path.
void KF_CDECL Destroy(KfPath* path) {
  Serve<void>(
      "path.Destroy", CallKind::kValue, [=] { return std::vector<std::string>{PathName(path)}; },
      [=](HostState& host) { DeleteValue(host, kPath, path); }, None);
}

void KF_CDECL Assign(KfPath* target, const KfPath* source) {
  Serve<void>(
      "path.Assign", CallKind::kValue,
      [&] { return std::vector<std::string>{PathName(target), Describe(*CurrentHost(), source)}; },
      [&](HostState& host) {
        // Both handles are checked before anything is written: a bad source or target leaves the
        // target's text as it was.
        const std::string& text = Live(host, kPath, source).text;
        Live(host, kPath, target).text = text;  // safe when both are one value
      },
      None);
}

void KF_CDECL Join(KfPath* path, const KfPath* name) {
  Serve<void>(
      "path.Join", CallKind::kValue,
      [=] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, path), Describe(host, name)};
      },
      [=](HostState& host) {
        const std::string& added = Live(host, kPath, name).text;
        KfPath& target = Live(host, kPath, path);
        // When a path is joined to itself, the text to add is also the text that grows. The copy
        // keeps the added part unchanged while the target is rewritten.
        if (&target.text == &added) {
          const std::string copy = added;
          paths::AppendComponent(target.text, copy);
        } else {
          paths::AppendComponent(target.text, added);
        }
      },
      None);
}

void KF_CDECL SetSuffix(KfPath* path, const KfString* suffix) {
  Serve<void>(
      "path.SetSuffix", CallKind::kValue,
      [&] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, path), Describe(host, suffix)};
      },
      [&](HostState& host) {
        const std::string& text = Live(host, kString, suffix).text;
        // From here the target is changed in place, so both handles are checked first.
        KfPath& target = Live(host, kPath, path);
        // The same as paths::SetSuffix, in place.
        target.text.resize(paths::WithoutSuffix(target.text).size());
        // The dot is added here, so the suffix is passed without one: "tif" appends ".tif". An
        // empty suffix adds no dot either and leaves the same result as ClearSuffix.
        if (!text.empty()) {
          target.text += '.';
          target.text += text;
        }
      },
      None);
}

void KF_CDECL ClearSuffix(KfPath* path) {
  Serve<void>(
      "path.ClearSuffix", CallKind::kValue,
      [=] { return std::vector<std::string>{Describe(*CurrentHost(), path)}; },
      [=](HostState& host) {
        KfPath& target = Live(host, kPath, path);
        // The size is worked out before the text is cut. Shortening in place relies on the part
        // without the suffix being the beginning of the path.
        target.text.resize(paths::WithoutSuffix(target.text).size());
      },
      None);
}

// A null or dead handle also answers 0, the same as a suffix that does not match; only the
// reported problem tells them apart.
KfBool KF_CDECL HasSuffix(const KfPath* path, const KfString* suffix) {
  return Serve<KfBool>(
      "path.HasSuffix", CallKind::kValue,
      [=] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, path), Describe(host, suffix)};
      },
      [=](HostState& host) -> KfBool {
        return paths::HasSuffix(Live(host, kPath, path).text, Live(host, kString, suffix).text);
      },
      Bool);
}

void KF_CDECL FilePart(const KfPath* path, KfPath* out) {
  Serve<void>(
      "path.FilePart", CallKind::kValue,
      [=] { return std::vector<std::string>{Describe(*CurrentHost(), path), PathName(out)}; },
      [=](HostState& host) {
        const std::string& source = Live(host, kPath, path).text;
        std::string& target = Live(host, kPath, out).text;
        // The file part is the end of the path: cut it out where it stands.
        const std::size_t start = source.size() - paths::FilePartOf(source).size();
        // Path and out may be the same value: then the front is erased and the rest moves down.
        // Otherwise the source stays as it is and only its tail is copied.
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
  // Declared outside the call so that the body can fill it and the answer function can quote it
  // afterwards.
  std::string part;
  Serve<void>(
      "path.FolderPart", CallKind::kValue,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), path), PathName(out)}; },
      [&](HostState& host) {
        // The result is complete in its own string before `out` is written, so `out` may be the
        // path itself.
        part = paths::FolderPart(Live(host, kPath, path).text);
        Live(host, kPath, out).text = part;
      },
      [&] { return "= " + Quoted(part); });
}

KfBool KF_CDECL Equal(const KfPath* a, const KfPath* b) {
  return Serve<KfBool>(
      "path.Equal", CallKind::kValue,
      [=] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, a), Describe(host, b)};
      },
      [=](HostState& host) -> KfBool {
        return paths::Equal(Live(host, kPath, a).text, Live(host, kPath, b).text);
      },
      Bool);
}

// A null or dead handle is reported and answers 0, which reads as "not empty".
KfBool KF_CDECL IsEmpty(const KfPath* path) {
  return Serve<KfBool>(
      "path.IsEmpty", CallKind::kValue,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), path)}; },
      [&](HostState& host) -> KfBool { return Live(host, kPath, path).text.empty(); }, Bool);
}

void KF_CDECL GetText(const KfPath* path, KfString* out) {
  Serve<void>(
      "path.GetText", CallKind::kValue,
      [=] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, path), Describe(host, kString, out)};
      },
      [=](HostState& host) {
        // `out` is checked before the path. Its earlier text is replaced whole, and with either
        // handle bad it keeps what it had.
        std::string& target = Live(host, kString, out).text;
        target = Live(host, kPath, path).text;
      },
      // Asked only after the call succeeded, so `out` is live.
      [=] { return "= " + Quoted(out->text); });
}

// Filled by position, in the member order of KfPathTable. Assign and Join have the same signature,
// as have FilePart and FolderPart, so the compiler cannot notice when two of these are swapped.
const KfPathTable kTable = {Create,      CreateFromText, CreateFromString, Copy,       Destroy,
                            Assign,      Join,           SetSuffix,        ClearSuffix, HasSuffix,
                            FilePart,    FolderPart,     Equal,            IsEmpty,    GetText};

}  // namespace

const KfPathTable* PathTable() { return &kTable; }

}  // namespace hostkit::detail
