#include "hostkit/text_quote.h"

#include "hostkit/set_file.h"

namespace hostkit {
namespace {

std::string Escape(std::string_view text, bool quoteSpecials) {
  static constexpr char kHex[] = "0123456789abcdef";
  const bool utf8 = IsUtf8(text);
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && !utf8)) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else if (quoteSpecials && (c == '"' || c == '\\')) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string Printable(std::string_view text) { return Escape(text, false); }
std::string Quoted(std::string_view text) { return "\"" + Escape(text, true) + "\""; }

}  // namespace hostkit
