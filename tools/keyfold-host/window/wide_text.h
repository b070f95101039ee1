// Texts of the window's controls, which Windows keeps in UTF-16, in the
// host's UTF-8 (hostkit/utf16.h converts every other text).
#pragma once

#include <string>

#include "hostkit/utf16.h"
#include "hostkit/windows_headers.h"

namespace keyfold_host {

// A window's text (an edit field, a caption, a static text) in UTF-8.
std::string WindowText(HWND window);

}  // namespace keyfold_host
