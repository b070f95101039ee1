/*
 * Converts shortcut bindings to and from the text of a set file: a header line, one chord, tab and
 * command a line, then END with the number of bindings. The parser is all or nothing: one bad
 * line, a wrong count or a missing END gives no bindings at all. Chords come out in
 * NormalizeChord's canonical form, and the UTF-8 check runs over the whole text before any line is
 * looked at.
 */
#include "hostkit/set_file.h"

#include <charconv>
#include <set>

namespace hostkit {

// Decodes each sequence rather than only checking its shape. E2 82 AC starts as 0x2, becomes 0x82,
// then 0x20AC, which is at least 0x800 and so passes.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    unsigned lowest;  // smallest code point this length may carry
    unsigned codePoint;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, lowest = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, lowest = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, lowest = 0x10000, codePoint = lead & 0x07;
    } else {
      return false;
    }
    // Must come before the loop, which reads length - 1 bytes past the lead.
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must carry.
    if (codePoint < lowest || codePoint > 0x10FFFF) return false;
    // Surrogates are no characters of their own in UTF-8.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
    i += length;
  }
  return true;
}

namespace {

// "END <count>"; the count in plain decimal digits, no sign, no leading zero.
std::optional<std::size_t> ParseEndLine(std::string_view line) {
  constexpr std::string_view kEnd = "END ";
  if (line.substr(0, kEnd.size()) != kEnd) return std::nullopt;
  const std::string_view digits = line.substr(kEnd.size());
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  std::size_t count = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  // from_chars reports a count too big for size_t as an error, but stops quietly at a non-digit,
  // so "END 12x" is caught only by the end pointer.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return count;
}

std::string HeaderLine() {
  return std::string(kSetFileMagic) + " " + std::to_string(kSetFileVersion);
}

}  // namespace

std::optional<std::vector<Shortcut>> ParseSetFile(std::string_view text) {
  if (text.empty() || text.size() > kMaxSetFileBytes || !IsUtf8(text)) return std::nullopt;

  std::vector<Shortcut> bindings;
  std::set<std::string> chords;
  bool headerSeen = false;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t newline = text.find('\n', position);
    if (newline == std::string_view::npos) return std::nullopt;  // last line cut short
    std::string_view line = text.substr(position, newline - position);
    position = newline + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (!headerSeen) {
      if (line != HeaderLine()) return std::nullopt;
      headerSeen = true;
      continue;
    }
    if (const auto count = ParseEndLine(line)) {
      // The count exposes lost or added lines, and END must be the last line: even a blank line
      // after it is refused.
      if (*count != bindings.size() || position != text.size()) return std::nullopt;
      return bindings;
    }
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    const std::string_view command = line.substr(tab + 1);
    auto chord = NormalizeChord(line.substr(0, tab));
    if (!chord || !IsValidCommandName(command)) return std::nullopt;
    // Compared in canonical form, so "ctrl+s" and "Ctrl+S" in one file are a duplicate.
    if (!chords.insert(*chord).second) return std::nullopt;
    bindings.push_back(Shortcut{std::move(*chord), std::string(command)});
  }
  return std::nullopt;  // no END line
}

// Writes the bindings as given, without checking them. An empty list gives the header and "END 0",
// which ParseSetFile reads back as an empty list.
std::string FormatSetFile(const std::vector<Shortcut>& bindings) {
  std::string text = HeaderLine() + "\n";
  for (const Shortcut& binding : bindings) {
    text += binding.chord;
    text += '\t';
    text += binding.command;
    text += '\n';
  }
  text += "END " + std::to_string(bindings.size()) + "\n";
  return text;
}

}  // namespace hostkit
