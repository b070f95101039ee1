// The one way between the host's UTF-8 texts and the UTF-16 of Windows'
// own calls (the console, the window, the system's name comparisons).
// Windows only; pure functions, safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hostkit {

// `text` in UTF-16; bytes that are not UTF-8 become U+FFFD.
std::wstring ToUtf16(std::string_view text);
// The same appended to `out`, sparing a string per text where many go into
// one buffer.
void AppendUtf16(std::string_view text, std::wstring& out);
// `text` in UTF-16, or nothing when it is not UTF-8.
std::optional<std::wstring> StrictUtf16(std::string_view text);
// `text` in UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);

}  // namespace hostkit
