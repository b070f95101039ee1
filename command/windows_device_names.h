// The names Windows' naming rules reserve for devices, and the rule that
// tells a file name that opens one. A file by such a name can be neither
// made nor read on Windows, so the plug-in refuses it as a set's name on
// every build (a shared folder never holds a set Windows cannot write),
// and the hosts refuse it as a file to write their own output to. Header
// only, on the standard library alone, so that the plug-in and its hosts
// share this one list rather than copies.
#pragma once

#include <cstddef>
#include <string_view>

namespace keyfold {

// CON, PRN, AUX and NUL; the console's own CONIN$ and CONOUT$; and the
// ports COM and LPT with a number 0 to 9 or a superscript 1, 2 or 3,
// which Windows reads as a digit there (each two bytes in UTF-8).
inline constexpr std::string_view kWindowsDeviceNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
inline constexpr std::string_view kWindowsPortNames[] = {"COM", "LPT"};
inline constexpr std::string_view kWindowsPortSuperscripts[] = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

namespace windows_devices_detail {

// Equal to `upper`, an ASCII text in capitals, in any letter case.
constexpr bool SameLetters(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = (text[i] >= 'a' && text[i] <= 'z') ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

}  // namespace windows_devices_detail

// Whether Windows opens a device for the file name `name` (one component,
// no folder): its part before the first dot, without the spaces that end
// it, is one of the names above in any letter case, whatever follows
// ("con.shortcut", "nul .txt", "Com1").
constexpr bool NamesWindowsDevice(std::string_view name) {
  using windows_devices_detail::SameLetters;
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (const std::string_view device : kWindowsDeviceNames) {
    if (SameLetters(stem, device)) return true;
  }
  for (const std::string_view port : kWindowsPortNames) {
    if (stem.size() <= port.size() || !SameLetters(stem.substr(0, port.size()), port)) continue;
    const std::string_view number = stem.substr(port.size());
    if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return true;
    for (const std::string_view superscript : kWindowsPortSuperscripts) {
      if (number == superscript) return true;
    }
  }
  return false;
}

}  // namespace keyfold
