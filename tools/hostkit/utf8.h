// UTF-8, the encoding of every text inside the host: paths, names, set
// files. Pure functions, safe on any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace hostkit {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);
// The length of the longest prefix of `text` that is strict UTF-8: the
// offset of the first bad byte, or text.size().
std::size_t Utf8PrefixLength(std::string_view text);

}  // namespace hostkit
