// An item of the window's menus that the window measures (WM_MEASUREITEM)
// and draws (WM_DRAWITEM) itself, so that its text is shown whole in the
// font picked for it, which the system's own menu items would not use: the
// check mark in a column of its own when the item is checked, the icon, the
// text, greyed when the item is disabled. The system draws the arrow of an
// item that opens a sub-menu, in the room the item keeps for it at its end.
#pragma once

#include "hostkit/windows_headers.h"

#include <string>

namespace keyfold_host {

struct OwnerDrawnItem {
  std::wstring text;       // drawn as it is: '&' marks no mnemonic
  HFONT font = nullptr;    // the window's, for as long as the item lives
  HBITMAP icon = nullptr;  // 32 bits a pixel, alpha premultiplied, kMenuIconSide square
};

inline constexpr int kMenuIconSide = 16;

void MeasureItem(const OwnerDrawnItem& item, MEASUREITEMSTRUCT& measure);
void DrawItem(const OwnerDrawnItem& item, const DRAWITEMSTRUCT& draw);
// Where the item's text is drawn in its rectangle `area`.
RECT TextArea(const OwnerDrawnItem& item, const RECT& area);

}  // namespace keyfold_host
