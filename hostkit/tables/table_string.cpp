// string: UTF-8 texts, handled as bytes.
#include <limits>

#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail {
namespace {

constexpr ValueKind kString = ValueKind::kString;

// Names the handle without quoting its text, for texts that are created, destroyed or assigned to.
std::string StringName(const KfString* text) { return Describe(*CurrentHost(), kString, text); }

std::string NewStringAnswer(KfString* text) { return text == nullptr ? "NULL" : StringName(text); }

std::string None(...) { return std::string(); }

KfString* KF_CDECL Create() {
  return Serve<KfString*>(
      "string.Create", CallKind::kValue, [] { return std::vector<std::string>{}; },
      [](HostState& host) { return NewText<KfString>(host, kString, {}); },
      NewStringAnswer);
}

KfString* KF_CDECL CreateFromText(const char* text) {
  return Serve<KfString*>(
      "string.CreateFromText", CallKind::kValue,
      [&] { return std::vector<std::string>{text == nullptr ? "NULL" : Quoted(text)}; },
      [&](HostState& host) {
        // A null pointer cannot become a std::string, so it is turned into a violation first: the
        // caller gets null and the problem is reported.
        if (text == nullptr) throw Violation("null text");
        return NewText<KfString>(host, kString, text);
      },
      NewStringAnswer);
}

KfString* KF_CDECL Copy(const KfString* text) {
  return Serve<KfString*>(
      "string.Copy", CallKind::kValue,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), text)}; },
      [&](HostState& host) {
        // Copied on the way into NewText, so later changes to either text do not show in the
        // other.
        return NewText<KfString>(host, kString, Live(host, kString, text).text);
      },
      NewStringAnswer);
}

// By the time the answer function runs the text is gone; None takes nothing from it.
void KF_CDECL Destroy(KfString* text) {
  Serve<void>(
      "string.Destroy", CallKind::kValue, [&] { return std::vector<std::string>{StringName(text)}; },
      [&](HostState& host) { DeleteValue(host, kString, text); }, None);
}

void KF_CDECL Assign(KfString* target, const KfString* source) {
  Serve<void>(
      "string.Assign", CallKind::kValue,
      [&] { return std::vector<std::string>{StringName(target), Describe(*CurrentHost(), source)}; },
      [&](HostState& host) {
        const std::string& text = Live(host, kString, source).text;
        Live(host, kString, target).text = text;  // safe when both are one value
      },
      None);
}

// Counts bytes, not characters: "é" has length 2 in UTF-8. A null or dead handle answers 0, like
// an empty text, but is reported.
int32_t KF_CDECL Length(const KfString* text) {
  return Serve<int32_t>(
      "string.Length", CallKind::kValue,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), text)}; },
      [&](HostState& host) -> int32_t {
        std::size_t size = Live(host, kString, text).text.size();
        if (size > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
          // Not a Violation, so Serve reports it as a failure of the host and answers 0 in place
          // of a length cut to 32 bits.
          throw std::length_error("text longer than a 32-bit length");
        }
        return static_cast<int32_t>(size);
      },
      [](int32_t length) { return Number(length); });
}

void KF_CDECL Insert(KfString* text, int32_t position, const KfString* insert) {
  Serve<void>(
      "string.Insert", CallKind::kValue,
      [&] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, text), Number(position), Describe(host, insert)};
      },
      [&](HostState& host) {
        const std::string& added = Live(host, kString, insert).text;
        KfString& target = Live(host, kString, text);
        // The position counts bytes, and the end itself is allowed: "abc" accepts 0 to 3, where 3
        // appends. Anything else is reported and leaves the text unchanged.
        if (position < 0 || static_cast<std::size_t>(position) > target.text.size()) {
          throw Violation("position " + std::to_string(position) + " outside the text");
        }
        // A text may be inserted into itself: "ab" at position 1 gives "aabb". The copy keeps the
        // inserted bytes apart from those being shifted.
        if (&target.text == &added) {
          const std::string copy = added;
          target.text.insert(static_cast<std::size_t>(position), copy);
        } else {
          target.text.insert(static_cast<std::size_t>(position), added);
        }
      },
      None);
}

// Answers a pointer into the text's own buffer, not a copy. It holds only until the text is
// changed or destroyed, so an Assign or Insert on the same text can leave it dangling. An empty
// live text gives a pointer to a zero byte; null means that the call was refused or failed.
const char* KF_CDECL Chars(const KfString* text) {
  return Serve<const char*>(
      "string.Chars", CallKind::kValue,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), text)}; },
      [&](HostState& host) { return Live(host, kString, text).text.c_str(); },
      [](const char* chars) { return chars == nullptr ? std::string("NULL") : Quoted(chars); });
}

// Filled by position, so the order must follow the members of KfStringTable.
const KfStringTable kTable = {Create, CreateFromText, Copy, Destroy, Assign, Length, Insert, Chars};

}  // namespace

const KfStringTable* StringTable() { return &kTable; }

}  // namespace hostkit::detail
