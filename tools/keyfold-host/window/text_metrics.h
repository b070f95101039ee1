// Texts measured as the controls draw them: with DrawTextW's DT_CALCRECT,
// in the font the control is given, on a memory device context.
#pragma once

#include "hostkit/windows_headers.h"

#include <string_view>

namespace keyfold_host {

// The extent of `text` on one line. `format` adds DrawTextW flags
// (DT_NOPREFIX where '&' is drawn as it is).
SIZE MeasureLine(HFONT font, std::wstring_view text, UINT format = 0);
// The extent of `text` broken into lines at word boundaries to `width`
// pixels, as a static text control draws it; wider than `width` when one
// word alone is.
SIZE MeasureWrapped(HFONT font, std::wstring_view text, int width, UINT format = 0);

struct FontUnits {
  int averageWidth = 0;  // of the Latin letters, as dialog units are reckoned
  int lineHeight = 0;    // the font's height, internal leading included
};
FontUnits UnitsOf(HFONT font);

}  // namespace keyfold_host
