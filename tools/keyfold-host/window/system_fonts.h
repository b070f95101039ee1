// The fonts the system draws its own parts of the window in, as its
// settings give them (SystemParametersInfoW, SPI_GETNONCLIENTMETRICS): the
// titles, the menu bar and the message font the window starts its choice
// of fonts from (font_picker.h). Made once, kept for the program's life.
#pragma once

#include "hostkit/windows_headers.h"

namespace keyfold_host {

LOGFONTW MessageFontDescription();
HFONT CaptionFont();
HFONT MenuFont();

}  // namespace keyfold_host
