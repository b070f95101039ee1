// string: UTF-8 texts, handled as bytes.
#include <limits>

#include "hostkit/tables/service.h"
#include "hostkit/tables/text_values.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail::string_functions {

using Texts = TextFunctions<KfString>;

KfString* KF_CDECL Create() { return Texts::Create(); }

KfString* KF_CDECL CreateFromText(const char* text) { return Texts::CreateFromText(text); }

KfString* KF_CDECL Copy(const KfString* text) { return Texts::Copy(text); }

void KF_CDECL Destroy(KfString* text) { Texts::Destroy(text); }

void KF_CDECL Assign(KfString* target, const KfString* source) { Texts::Assign(target, source); }

int32_t KF_CDECL Length(const KfString* text) {
  return Serve<int32_t>(
      Fn::string_Length, [&] { return std::vector<std::string>{Describe(*CurrentHost(), text)}; },
      [&](HostState& host) -> int32_t {
        std::size_t size = Live(host, text).text.size();
        if (size > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
          throw std::length_error("text longer than a 32-bit length");
        }
        return static_cast<int32_t>(size);
      },
      [](int32_t length) { return Number(length); });
}

void KF_CDECL Insert(KfString* text, int32_t position, const KfString* insert) {
  Serve<void>(
      Fn::string_Insert,
      [&] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Describe(host, text), Number(position), Describe(host, insert)};
      },
      [&](HostState& host) {
        const std::string& added = Live(host, insert).text;
        KfString& target = Live(host, text);
        if (position < 0 || static_cast<std::size_t>(position) > target.text.size()) {
          throw Violation("position " + std::to_string(position) + " outside the text");
        }
        if (&target.text == &added) {
          const std::string copy = added;
          target.text.insert(static_cast<std::size_t>(position), copy);
        } else {
          target.text.insert(static_cast<std::size_t>(position), added);
        }
      },
      Texts::None);
}

const char* KF_CDECL Chars(const KfString* text) {
  return Serve<const char*>(
      Fn::string_Chars, [&] { return std::vector<std::string>{Describe(*CurrentHost(), text)}; },
      [&](HostState& host) { return Live(host, text).text.c_str(); },
      [](const char* chars) { return chars == nullptr ? std::string("NULL") : Quoted(chars); });
}

}  // namespace hostkit::detail::string_functions
