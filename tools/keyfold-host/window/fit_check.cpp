#include "keyfold-host/window/fit_check.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "hostkit/text_quote.h"
#include "keyfold-host/window/font_picker.h"
#include "keyfold-host/window/form_layout.h"
#include "keyfold-host/window/system_fonts.h"
#include "keyfold-host/window/text_metrics.h"
#include "keyfold-host/window/wide_text.h"
#include "keyfold-host/window/window_placement.h"

namespace keyfold_host {
namespace {

std::string Size(SIZE size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

std::string ClassOf(HWND window) {
  wchar_t name[32] = {};
  const int length = GetClassNameW(window, name, 32);
  return hostkit::ToUtf8(std::wstring_view(name, std::size_t(length > 0 ? length : 0)));
}

// Whether a span [from, to) is centred on [ownerFrom, ownerTo), or was moved
// to the edge of the work area [low, high) to stay on the screen.
bool CentredOrAtEdge(LONG from, LONG to, LONG ownerFrom, LONG ownerTo, LONG low, LONG high) {
  const LONG offCentre = (from + to) - (ownerFrom + ownerTo);
  return std::abs(offCentre) <= 1 || from == low || to == high;
}

// The room a title bar leaves its text, from the system's own report of
// it (GetTitleBarInfo: where the bar lies, window menu aside, and which of
// its buttons it shows) and not from the layout's measure (TitleBarRoom),
// so that a layout that gives its title too little room is seen: the bar
// less each button shown and the space on both sides of the text.
std::optional<LONG> TitleTextRoom(HWND window) {
  TITLEBARINFO bar{};
  bar.cbSize = sizeof bar;
  if (!GetTitleBarInfo(window, &bar)) return std::nullopt;
  LONG room = bar.rcTitleBar.right - bar.rcTitleBar.left - 2 * GetSystemMetrics(SM_CXEDGE);
  // rgstate: the bar, a reserved entry, then minimize, maximize, help and close.
  for (int button = 2; button <= 5; ++button) {
    if ((bar.rgstate[button] & STATE_SYSTEM_INVISIBLE) == 0) room -= GetSystemMetrics(SM_CXSIZE);
  }
  return room;
}

}  // namespace

void FitCheck::Glyphs(const std::string& where, std::wstring_view text, HFONT font) {
  ++texts_;
  const std::string fontName = FontName(font);
  if (std::find(fonts_.begin(), fonts_.end(), fontName) == fonts_.end()) fonts_.push_back(fontName);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  for (const char32_t character : CharactersWithoutGlyphs(dc, text)) {
    Fail(where + ": " + CharacterName(character) + " has no glyph in " + fontName);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
}

void FitCheck::Text(const std::string& where, std::wstring_view text, HFONT font, UINT format, SIZE room) {
  const std::string named = where + " " + hostkit::Quoted(hostkit::ToUtf8(text));
  Glyphs(named, text, font);
  const SIZE extent = (format & DT_WORDBREAK) != 0 ? MeasureWrapped(font, text, room.cx, format & ~DT_WORDBREAK)
                                                   : MeasureLine(font, text, format & ~DT_SINGLELINE);
  if (extent.cx > room.cx || extent.cy > room.cy) {
    Fail(named + ": the text needs " + Size(extent) + " pixels and has " + Size(room));
  }
}

void FitCheck::Field(const std::string& where, std::wstring_view text, HFONT font, SIZE room) {
  const std::string named = where + " " + hostkit::Quoted(hostkit::ToUtf8(text));
  Glyphs(named, text, font);
  const int line = UnitsOf(font).lineHeight;
  if (line > room.cy) {
    Fail(named + ": a line needs " + std::to_string(line) + " pixels and the field has " + std::to_string(room.cy));
  }
}

void FitCheck::Inside(const std::string& where, const RECT& rect, const std::string& outerName, const RECT& outer) {
  if (rect.left < outer.left || rect.top < outer.top || rect.right > outer.right || rect.bottom > outer.bottom) {
    Fail(where + " reaches out of " + outerName);
  }
}

std::string FitCheck::Summary() const {
  std::string fonts;
  for (const std::string& font : fonts_) fonts += (fonts.empty() ? "" : ", ") + font;
  return std::to_string(texts_) + (texts_ == 1 ? " text, in " : " texts, in ") + (fonts.empty() ? std::string("no font") : fonts);
}

void CheckDialog(FitCheck& check, const std::string& name, HWND dialog, HWND owner) {
  RECT client{};
  GetClientRect(dialog, &client);
  MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
  RECT outer{};
  GetWindowRect(dialog, &outer);

  // The title, as the system draws it in its caption font.
  std::vector<wchar_t> title(std::size_t(GetWindowTextLengthW(dialog)) + 1, L'\0');
  const int titleLength = GetWindowTextW(dialog, title.data(), int(title.size()));
  if (const std::optional<LONG> room = TitleTextRoom(dialog)) {
    check.Text(name + "'s title", std::wstring_view(title.data(), std::size_t(std::max(titleLength, 0))),
               CaptionFont(), DT_SINGLELINE | DT_NOPREFIX, SIZE{*room, GetSystemMetrics(SM_CYCAPTION)});
  } else {
    check.Fail(name + "'s title bar could not be measured");
  }

  int number = 0;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    ++number;
    const std::string kind = ClassOf(child);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    std::vector<wchar_t> text(std::size_t(GetWindowTextLengthW(child)) + 1, L'\0');
    const int length = GetWindowTextW(child, text.data(), int(text.size()));
    const std::wstring_view shown(text.data(), std::size_t(std::max(length, 0)));
    RECT area{};
    GetClientRect(child, &area);
    const SIZE room{area.right - area.left, area.bottom - area.top};
    std::string where = name + "'s control " + std::to_string(number);
    if (_stricmp(kind.c_str(), "Static") == 0) {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        where = name + "'s icon";
      } else {
        where = name + "'s text";
        check.Text(where, shown, font, DT_WORDBREAK | ((style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0), room);
      }
    } else if (_stricmp(kind.c_str(), "Button") == 0) {
      where = name + "'s button";
      check.Text(where, shown, font, DT_SINGLELINE,
                 SIZE{room.cx - 2 * kButtonFramePixels, room.cy - 2 * kButtonFramePixels});
    } else if (_stricmp(kind.c_str(), "Edit") == 0) {
      where = name + "'s field";
      RECT lines{};
      SendMessageW(child, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&lines));
      check.Field(where, shown, font, SIZE{lines.right - lines.left, lines.bottom - lines.top});
    }
    RECT placed{};
    GetWindowRect(child, &placed);
    check.Inside(where + " " + hostkit::Quoted(hostkit::ToUtf8(shown)), placed, name + "'s inside", client);
  }

  const RECT work = WorkAreaOf(dialog);
  check.Inside(name, outer, "the screen's work area", work);
  if (owner && IsWindowVisible(owner)) {
    RECT under{};
    GetWindowRect(owner, &under);
    if (!CentredOrAtEdge(outer.left, outer.right, under.left, under.right, work.left, work.right) ||
        !CentredOrAtEdge(outer.top, outer.bottom, under.top, under.bottom, work.top, work.bottom)) {
      check.Fail(name + " is not centred over the window it opened over");
    }
  }
}

}  // namespace keyfold_host
