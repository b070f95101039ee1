// Lays out an open dialog made from a form (dialog_template.h) in pixels,
// from its texts measured in the font it is given: each text as wide as the
// widest of them, broken into lines where it would pass the width texts are
// kept to (one word alone passes it if it must), each edit field as wide as
// the texts, each button as wide as the widest caption; the dialog as large
// as that and its title need. Then it is placed over its owner
// (window_placement.h). Spacing is in dialog units of that font, so it grows
// with the font as the texts do.
#pragma once

#include "hostkit/windows_headers.h"

#include "keyfold-host/window/dialog_form.h"

namespace keyfold_host {

// Gives `dialog` and its controls `font`, sizes and places them, and places
// the dialog over `owner`. Called as the dialog opens (WM_INITDIALOG).
void ArrangeForm(HWND dialog, const DialogForm& form, HFONT font, HWND owner);

// The room a push button leaves its caption, inside its frame and focus
// rectangle, on each side.
inline constexpr int kButtonFramePixels = 3;

// The width a title bar needs besides its text: frame, close box, spacing.
int TitleBarRoom(HWND window);

}  // namespace keyfold_host
