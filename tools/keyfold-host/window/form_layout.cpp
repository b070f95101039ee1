#include "keyfold-host/window/form_layout.h"

#include <algorithm>
#include <vector>

#include "keyfold-host/window/system_fonts.h"
#include "keyfold-host/window/text_metrics.h"
#include "keyfold-host/window/window_placement.h"

namespace keyfold_host {
namespace {

// In dialog units: a quarter of the font's average letter across, an
// eighth of its height down.
constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kIconGap = 10;       // between a box's icon and its text
constexpr int kTextWidth = 250;    // where texts break into lines
constexpr int kFieldWidth = 200;   // the least width of a form with an edit field
constexpr int kFieldHeight = 14;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonPadding = 5;  // beside a caption, beyond the button's frame

struct Units {
  FontUnits font;
  int X(int units) const { return MulDiv(units, font.averageWidth, 4); }
  int Y(int units) const { return MulDiv(units, font.lineHeight, 8); }
};

std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

void Place(HWND control, int x, int y, int width, int height) {
  SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int TitleBarRoom(HWND window) {
  const bool closeBox = (GetWindowLongPtrW(window, GWL_STYLE) & WS_SYSMENU) != 0;
  const int frames = 2 * (GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CXBORDER));
  return frames + (closeBox ? GetSystemMetrics(SM_CXSIZE) : 0) + 2 * GetSystemMetrics(SM_CXEDGE) +
         GetSystemMetrics(SM_CXSMICON);
}

void ArrangeForm(HWND dialog, const DialogForm& form, HFONT font, HWND owner) {
  std::vector<HWND> children = Children(dialog);
  const std::size_t first = form.icon ? 1 : 0;
  if (children.size() != first + form.controls.size()) return;
  const Units units{UnitsOf(font)};
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (std::size_t i = first; i < children.size(); ++i) {
    SendMessageW(children[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }

  const SIZE icon = form.icon ? SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)} : SIZE{0, 0};
  const int margin = units.X(kMargin), top = units.Y(kMargin), gap = units.Y(kGap);
  const int left = margin + (form.icon ? icon.cx + units.X(kIconGap) : 0);

  // The widest text, the edit fields' least width, the buttons' row.
  int content = 0, buttons = 0, buttonWidth = units.X(kButtonWidth), buttonHeight = units.Y(kButtonHeight);
  for (const FormControl& control : form.controls) {
    switch (control.kind) {
      case FormControl::Kind::kText:
        content = std::max<int>(content, MeasureWrapped(font, control.text, units.X(kTextWidth), DT_NOPREFIX).cx);
        break;
      case FormControl::Kind::kEdit:
        content = std::max(content, units.X(kFieldWidth));
        break;
      case FormControl::Kind::kButton: {
        const SIZE caption = MeasureLine(font, control.text);
        buttonWidth = std::max<int>(buttonWidth, caption.cx + 2 * (kButtonFramePixels + units.X(kButtonPadding)));
        buttonHeight = std::max<int>(buttonHeight, caption.cy + 2 * (kButtonFramePixels + units.Y(1)));
        ++buttons;
        break;
      }
    }
  }
  const int row = buttons * buttonWidth + std::max(buttons - 1, 0) * units.X(kGap);
  int clientWidth = std::max(left + content + margin, margin + row + margin);

  // The title bar holds the whole title.
  const DWORD style = DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)), extended = DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE));
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, style, FALSE, extended);
  const int titleWidth = MeasureLine(CaptionFont(), form.title, DT_NOPREFIX).cx + TitleBarRoom(dialog);
  clientWidth = std::max<int>(clientWidth, titleWidth - (frame.right - frame.left));
  content = clientWidth - margin - left;

  int y = top;
  for (std::size_t i = 0; i < form.controls.size(); ++i) {
    const FormControl& control = form.controls[i];
    const HWND child = children[first + i];
    if (control.kind == FormControl::Kind::kText) {
      const int height = MeasureWrapped(font, control.text, content, DT_NOPREFIX).cy;
      Place(child, left, y, content, height);
      y += height + gap;
    } else if (control.kind == FormControl::Kind::kEdit) {
      const int height = std::max(units.Y(kFieldHeight), units.font.lineHeight + 4 * GetSystemMetrics(SM_CYBORDER) + 2);
      Place(child, left, y, content, height);
      y += height + 2 * gap;
    }
  }
  if (form.icon) {
    Place(children[0], margin, top, icon.cx, icon.cy);
    SendMessageW(children[0], STM_SETICON, reinterpret_cast<WPARAM>(form.icon), 0);
    // Texts lower than the icon stand beside its middle.
    const int shortBy = top + int(icon.cy) + gap - y;
    if (shortBy > 0) {
      for (std::size_t i = 0; i < form.controls.size(); ++i) {
        if (form.controls[i].kind == FormControl::Kind::kButton) continue;
        RECT placed{};
        GetWindowRect(children[first + i], &placed);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&placed), 2);
        Place(children[first + i], placed.left, placed.top + shortBy / 2, placed.right - placed.left,
              placed.bottom - placed.top);
      }
      y += shortBy;
    }
  }
  const int buttonsTop = y + (buttons > 0 ? gap : 0);
  int x = clientWidth - margin - row;
  for (std::size_t i = 0; i < form.controls.size(); ++i) {
    if (form.controls[i].kind != FormControl::Kind::kButton) continue;
    Place(children[first + i], x, buttonsTop, buttonWidth, buttonHeight);
    x += buttonWidth + units.X(kGap);
  }
  const int clientHeight = buttons > 0 ? buttonsTop + buttonHeight + top : y - gap + top;

  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, style, FALSE, extended);
  SetWindowPos(dialog, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceOver(dialog, owner);
}

}  // namespace keyfold_host
