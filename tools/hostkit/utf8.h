// UTF-8, the encoding of every text inside the host: paths, names, set
// files. Pure functions, safe on any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hostkit {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);
// The length of the longest prefix of `text` that is strict UTF-8: the
// offset of the first bad byte, or text.size().
std::size_t Utf8PrefixLength(std::string_view text);

// Whether a text the host keeps or shows may not hold `codePoint`: the C0
// controls, DEL, the C1 controls, the bidirectional controls (U+061C,
// U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), the line and
// paragraph separators U+2028 and U+2029, and U+FEFF. Each reorders,
// breaks or hides what is shown around it.
bool IsControlCharacter(char32_t codePoint);

// A code point met in a text, and where it starts.
struct FoundCharacter {
  std::size_t offset = 0;
  char32_t codePoint = 0;
  // "U+0085".
  std::string Name() const;
};
// The first code point of the UTF-8 `text` that IsControlCharacter, apart
// from those in `allowed`; none when there is none.
std::optional<FoundCharacter> FirstControlCharacter(std::string_view text, std::u32string_view allowed = {});

}  // namespace hostkit
