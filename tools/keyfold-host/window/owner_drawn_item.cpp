#include "keyfold-host/window/owner_drawn_item.h"

#include <algorithm>

#include "keyfold-host/window/text_metrics.h"

namespace keyfold_host {
namespace {

// In pixels, beside each part of the item and above and below it.
constexpr int kPadding = 4;
constexpr int kVerticalPadding = 3;
constexpr UINT kTextFormat = DT_SINGLELINE | DT_NOPREFIX;

int CheckColumn() { return GetSystemMetrics(SM_CXMENUCHECK) + 2 * kPadding; }
// The end of every item, where the system draws a sub-menu's arrow.
int ArrowColumn() { return GetSystemMetrics(SM_CXMENUCHECK) + kPadding; }
int IconColumn(const OwnerDrawnItem& item) { return item.icon ? kMenuIconSide + kPadding : 0; }

// The check mark as the system's menus draw it, in the item's colours: the
// system draws it black on white into a monochrome bitmap, which copied
// onto the item takes the text colour for black and the background for white.
void DrawCheckMark(HDC dc, int x, int y, COLORREF text, COLORREF background) {
  const int width = GetSystemMetrics(SM_CXMENUCHECK), height = GetSystemMetrics(SM_CYMENUCHECK);
  const HDC mono = CreateCompatibleDC(dc);
  const HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
  const HGDIOBJ old = SelectObject(mono, bitmap);
  RECT mark{0, 0, width, height};
  DrawFrameControl(mono, &mark, DFC_MENU, DFCS_MENUCHECK);
  const COLORREF oldText = SetTextColor(dc, text), oldBackground = SetBkColor(dc, background);
  BitBlt(dc, x, y, width, height, mono, 0, 0, SRCCOPY);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBackground);
  SelectObject(mono, old);
  DeleteObject(bitmap);
  DeleteDC(mono);
}

void DrawIcon(HDC dc, HBITMAP icon, int x, int y) {
  const HDC source = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(source, icon);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, x, y, kMenuIconSide, kMenuIconSide, source, 0, 0, kMenuIconSide, kMenuIconSide, blend);
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace

void MeasureItem(const OwnerDrawnItem& item, MEASUREITEMSTRUCT& measure) {
  const SIZE text = MeasureLine(item.font, item.text, kTextFormat);
  measure.itemWidth = UINT(CheckColumn() + IconColumn(item) + text.cx + ArrowColumn());
  const int tallest = std::max<int>({int(text.cy), GetSystemMetrics(SM_CYMENUCHECK), item.icon ? kMenuIconSide : 0});
  measure.itemHeight = UINT(tallest + 2 * kVerticalPadding);
}

RECT TextArea(const OwnerDrawnItem& item, const RECT& area) {
  return RECT{area.left + CheckColumn() + IconColumn(item), area.top, area.right - ArrowColumn(), area.bottom};
}

void DrawItem(const OwnerDrawnItem& item, const DRAWITEMSTRUCT& draw) {
  const HDC dc = draw.hDC;
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  const bool disabled = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  const COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  const COLORREF text = GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  const RECT& area = draw.rcItem;
  FillRect(dc, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  const int middle = (area.top + area.bottom) / 2;
  if (draw.itemState & ODS_CHECKED) {
    DrawCheckMark(dc, area.left + kPadding, middle - GetSystemMetrics(SM_CYMENUCHECK) / 2, text, background);
  }
  if (item.icon) DrawIcon(dc, item.icon, area.left + CheckColumn(), middle - kMenuIconSide / 2);
  RECT textArea = TextArea(item, area);
  const HGDIOBJ oldFont = SelectObject(dc, item.font);
  const COLORREF oldText = SetTextColor(dc, text);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, item.text.c_str(), int(item.text.size()), &textArea, kTextFormat | DT_VCENTER | DT_LEFT);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SelectObject(dc, oldFont);
}

}  // namespace keyfold_host
