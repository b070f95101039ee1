// Texts from the plug-in or the file system as the transcript shows them:
// one line each, whatever bytes they hold.
#pragma once

#include <string>
#include <string_view>

namespace hostkit {

// Control characters as \xNN; when the text is not UTF-8, every byte from
// 0x80 up as \xNN too. Anything else as it stands.
std::string Printable(std::string_view text);
// Printable, with \" and \\ escaped as well, in double quotes.
std::string Quoted(std::string_view text);

}  // namespace hostkit
