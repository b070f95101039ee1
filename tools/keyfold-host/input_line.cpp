#include "keyfold-host/input_line.h"

#include <cstdio>
#include <streambuf>

#include "hostkit/utf8.h"

namespace keyfold_host {

std::optional<InputLine> ReadInputLine(std::istream& in) {
  // As std::getline reads: through the stream's buffer, once the sentry
  // let it, and setting eof and fail as it does.
  const std::istream::sentry ready(in, true);
  if (!ready) return std::nullopt;
  std::streambuf& buffer = *in.rdbuf();
  InputLine line;
  bool read = false;
  while (true) {
    const int c = buffer.sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(read ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
      if (!read) return std::nullopt;
      break;
    }
    read = true;
    if (c == '\n') break;
    ++line.length;
    if (line.length <= kMaxInputLineBytes) {
      line.text.push_back(static_cast<char>(c));
    } else if (!line.text.empty()) {
      std::string().swap(line.text);  // the memory goes now, not at the line's end
    }
  }
  return line;
}

std::string TooLongLine(const InputLine& line) {
  return "the line is " + std::to_string(line.length) + " bytes long; the host takes lines of at most " +
         std::to_string(kMaxInputLineBytes) + " bytes, so it was dropped";
}

}  // namespace keyfold_host

namespace keyfold_host {

std::optional<std::string> WhyNotFieldText(std::string_view text) {
  const std::size_t bad = hostkit::Utf8PrefixLength(text);
  if (bad == text.size()) return std::nullopt;
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[bad])));
  return "the text is not UTF-8 (byte " + std::string(byte) + " at byte " + std::to_string(bad + 1) +
         "); a dialog's field takes UTF-8 only, so nothing was typed";
}

}  // namespace keyfold_host
