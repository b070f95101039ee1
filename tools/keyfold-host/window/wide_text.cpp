/*
 * Reads a control's text into a buffer with room for the terminator and converts it to UTF-8,
 * empty when nothing is read.
 */
#include "keyfold-host/window/wide_text.h"

#include <string_view>
#include <vector>

namespace keyfold_host {

std::string WindowText(HWND window) {
  std::vector<wchar_t> text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
  const int length = GetWindowTextW(window, text.data(), int(text.size()));
  return hostkit::ToUtf8(std::wstring_view(text.data(), std::size_t(length > 0 ? length : 0)));
}

}  // namespace keyfold_host
