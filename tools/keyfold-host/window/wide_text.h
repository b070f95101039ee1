// Texts between the host, which keeps them in UTF-8, and the Windows calls
// of the window, which take UTF-16.
#pragma once

#include "hostkit/windows_headers.h"

#include <string>
#include <string_view>

namespace keyfold_host {

std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);
// A window's text (an edit field, a caption, a static text) in UTF-8.
std::string WindowText(HWND window);

}  // namespace keyfold_host
