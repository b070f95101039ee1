#include "keyfold-host/window/form_layout.h"

#include <algorithm>
#include <span>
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

// The sizes a form's controls ask for.
struct FormMeasures {
  int content = 0;  // the widest text, or the edit fields' least width
  int buttons = 0;
  int buttonWidth = 0;  // every button's: the widest caption's
  int buttonHeight = 0;
  int Row(const Units& units) const { return buttons * buttonWidth + std::max(buttons - 1, 0) * units.X(kGap); }
};

FormMeasures Measure(const DialogForm& form, HFONT font, const Units& units) {
  FormMeasures measures{0, 0, units.X(kButtonWidth), units.Y(kButtonHeight)};
  for (const FormControl& control : form.controls) {
    switch (control.kind) {
      case FormControl::Kind::kText:
        measures.content = std::max<int>(
            measures.content, MeasureWrapped(font, control.text, units.X(kTextWidth), DT_NOPREFIX).cx);
        break;
      case FormControl::Kind::kEdit:
        measures.content = std::max(measures.content, units.X(kFieldWidth));
        break;
      case FormControl::Kind::kButton: {
        const SIZE caption = MeasureLine(font, control.text);
        measures.buttonWidth = std::max<int>(measures.buttonWidth,
                                             caption.cx + 2 * (kButtonFramePixels + units.X(kButtonPadding)));
        measures.buttonHeight = std::max<int>(measures.buttonHeight, caption.cy + 2 * (kButtonFramePixels + units.Y(1)));
        ++measures.buttons;
        break;
      }
    }
  }
  return measures;
}

// The client width, at least `width`, at which the title bar holds the
// whole title.
int WidthForTitle(HWND dialog, const std::wstring& title, int width) {
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
  const int titleWidth = MeasureLine(CaptionFont(), title, DT_NOPREFIX).cx + TitleBarRoom(dialog);
  return std::max<int>(width, titleWidth - (frame.right - frame.left));
}

// The texts and edit fields one below the other from `y` on, at `left` and
// `width` across; answers where the next would go.
int PlaceTextsAndFields(std::span<const HWND> controls, const DialogForm& form, HFONT font, const Units& units,
                        int left, int y, int width) {
  const int gap = units.Y(kGap);
  for (std::size_t i = 0; i < form.controls.size(); ++i) {
    const FormControl& control = form.controls[i];
    if (control.kind == FormControl::Kind::kText) {
      const int height = MeasureWrapped(font, control.text, width, DT_NOPREFIX).cy;
      Place(controls[i], left, y, width, height);
      y += height + gap;
    } else if (control.kind == FormControl::Kind::kEdit) {
      const int height = std::max(units.Y(kFieldHeight), units.font.lineHeight + 4 * GetSystemMetrics(SM_CYBORDER) + 2);
      Place(controls[i], left, y, width, height);
      y += height + 2 * gap;
    }
  }
  return y;
}

// The form's icon at the top left; texts and fields that end above its foot
// move down to stand beside its middle. Answers where the next control would
// go below both, given `y` below the texts and fields.
int PlaceIcon(HWND dialog, HWND iconControl, std::span<const HWND> controls, const DialogForm& form, SIZE icon,
              const Units& units, int y) {
  const int margin = units.X(kMargin), top = units.Y(kMargin);
  Place(iconControl, margin, top, icon.cx, icon.cy);
  SendMessageW(iconControl, STM_SETICON, reinterpret_cast<WPARAM>(form.icon), 0);
  const int shortBy = top + int(icon.cy) + units.Y(kGap) - y;
  if (shortBy <= 0) return y;
  for (std::size_t i = 0; i < form.controls.size(); ++i) {
    if (form.controls[i].kind == FormControl::Kind::kButton) continue;
    RECT placed{};
    GetWindowRect(controls[i], &placed);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&placed), 2);
    Place(controls[i], placed.left, placed.top + shortBy / 2, placed.right - placed.left, placed.bottom - placed.top);
  }
  return y + shortBy;
}

// The buttons in one row from `x` on, at `top`.
void PlaceButtons(std::span<const HWND> controls, const DialogForm& form, const FormMeasures& measures,
                  const Units& units, int x, int top) {
  for (std::size_t i = 0; i < form.controls.size(); ++i) {
    if (form.controls[i].kind != FormControl::Kind::kButton) continue;
    Place(controls[i], x, top, measures.buttonWidth, measures.buttonHeight);
    x += measures.buttonWidth + units.X(kGap);
  }
}

// The dialog's outer size for a client area of `width` by `height`.
void SizeForClient(HWND dialog, int width, int height) {
  RECT outer{0, 0, width, height};
  AdjustWindowRectEx(&outer, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
  SetWindowPos(dialog, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int TitleBarRoom(HWND window) {
  const bool closeBox = (GetWindowLongPtrW(window, GWL_STYLE) & WS_SYSMENU) != 0;
  const int frames = 2 * (GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CXBORDER));
  return frames + (closeBox ? GetSystemMetrics(SM_CXSIZE) : 0) + 2 * GetSystemMetrics(SM_CXEDGE) +
         GetSystemMetrics(SM_CXSMICON);
}

void ArrangeForm(HWND dialog, const DialogForm& form, HFONT font, HWND owner) {
  const std::vector<HWND> children = Children(dialog);
  const std::size_t first = form.icon ? 1 : 0;
  if (children.size() != first + form.controls.size()) return;
  const std::span<const HWND> controls(children.data() + first, form.controls.size());
  const Units units{UnitsOf(font)};
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (HWND control : controls) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  const SIZE icon = form.icon ? SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)} : SIZE{0, 0};
  const int margin = units.X(kMargin), top = units.Y(kMargin), gap = units.Y(kGap);
  const int left = margin + (form.icon ? icon.cx + units.X(kIconGap) : 0);
  const FormMeasures measures = Measure(form, font, units);
  const int row = measures.Row(units);
  const int clientWidth =
      WidthForTitle(dialog, form.title, std::max(left + measures.content + margin, margin + row + margin));

  int y = PlaceTextsAndFields(controls, form, font, units, left, top, clientWidth - margin - left);
  if (form.icon) y = PlaceIcon(dialog, children[0], controls, form, icon, units, y);
  const int buttonsTop = y + (measures.buttons > 0 ? gap : 0);
  PlaceButtons(controls, form, measures, units, clientWidth - margin - row, buttonsTop);
  SizeForClient(dialog, clientWidth,
                measures.buttons > 0 ? buttonsTop + measures.buttonHeight + top : y - gap + top);
  PlaceOver(dialog, owner);
}

}  // namespace keyfold_host
