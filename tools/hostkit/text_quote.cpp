#include "hostkit/text_quote.h"

#include "hostkit/utf8.h"

namespace hostkit {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// The code point at `at` when it is one that UTF-8 text must not show raw,
// with its length in bytes; 0 otherwise. The text is known to be UTF-8.
char32_t HiddenAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
  if (byte(at) == 0xC2 && byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9F) {  // C1 controls
    length = 2;
    return char32_t(byte(at + 1));
  }
  if (byte(at) == 0xE2 && (byte(at + 1) == 0x80 || byte(at + 1) == 0x81)) {
    const char32_t point = 0x2000 + char32_t((byte(at + 1) & 0x3F) << 6) + char32_t(byte(at + 2) & 0x3F);
    // The direction marks, the line and paragraph separators (which end a
    // line for many a terminal and editor), and the embeddings, overrides
    // and isolates.
    if (point == 0x200E || point == 0x200F || (point >= 0x2028 && point <= 0x202E) ||
        (point >= 0x2066 && point <= 0x2069)) {
      length = 3;
      return point;
    }
  }
  return 0;
}

std::string Escape(std::string_view text, bool quoteSpecials) {
  const bool utf8 = IsUtf8(text);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    std::size_t length = 0;
    if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && !utf8)) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else if (const char32_t hidden = utf8 ? HiddenAt(text, i, length) : 0) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(hidden >> shift) & 0xF];
      i += length - 1;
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
// Appended in place: GCC 12's optimiser misreads `"\"" + std::string` as
// an overlapping copy (-Wrestrict) at -O3.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += Escape(text, true);
  quoted += '"';
  return quoted;
}

}  // namespace hostkit
