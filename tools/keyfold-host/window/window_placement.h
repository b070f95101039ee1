// Where the window's dialogs and boxes open: centred over the window they
// open over, and moved inside the work area of that window's monitor where
// they would reach past it, so that whatever is shown lies whole over the
// main window and on the screen.
#pragma once

#include "hostkit/windows_headers.h"

namespace keyfold_host {

// Where a span of `size` starts when it is centred on [from, to) and moved
// inside [low, high) as far as it fits: one longer than [low, high) starts
// at `low`, so that the top left of a dialog larger than the screen, its
// title bar and first controls, stays on it.
LONG CentredStart(LONG size, LONG from, LONG to, LONG low, LONG high);

// The work area of the monitor that shows `window` (the primary one for none).
RECT WorkAreaOf(HWND window);

// Moves `window`, at its present size, centred over `owner` (over the work
// area when `owner` is null or not on the screen) and inside the work area.
void PlaceOver(HWND window, HWND owner);

}  // namespace keyfold_host
