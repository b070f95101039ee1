/*
 * Turns a dialog layout into the run of 16-bit words that Windows reads as an extended dialog
 * template. The constructor goes over the elements twice: first to add up the height, which the
 * header needs before any item, then to write one item for each element. Both passes must use the
 * same heights and gaps, or the controls will not fit the box. The small writers only append, so
 * the order of the calls is the format itself.
 */
#include "standin/window/dialog_template.h"

#include <algorithm>

#include "standin/window/wide_text.h"

namespace standin {
namespace {

// In dialog units.
constexpr short kMargin = 7;
constexpr short kContentWidth = 200;
constexpr short kTextHeight = 9;
constexpr short kEditHeight = 14;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kGap = 4;

// The controls' predefined classes, by ordinal.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
// An id of all ones, for texts, which are never looked up or sent as commands.
constexpr DWORD kNoId = DWORD(-1);

}  // namespace

// The low word goes first, as Windows keeps a DWORD in memory: 0x00010002 becomes 0x0002, 0x0001.
void DialogTemplate::DoubleWord(DWORD value) {
  Word(LOWORD(value));
  Word(HIWORD(value));
}

void DialogTemplate::Text(const std::wstring& text) {
  for (const wchar_t c : text) Word(WORD(c));
  Word(0);
}

// Each item must start on a DWORD boundary. An odd number of words is two bytes past one, so one
// zero word is enough.
void DialogTemplate::AlignToDoubleWord() {
  if (words_.size() % 2 != 0) Word(0);
}

void DialogTemplate::Item(DWORD style, short x, short y, short width, short height, DWORD id,
                          WORD systemClass, const std::wstring& text) {
  // DLGITEMTEMPLATEEX: help id, extended style, style, place, id, class, text, no creation data.
  AlignToDoubleWord();
  DoubleWord(0);
  DoubleWord(0);
  DoubleWord(style | WS_CHILD | WS_VISIBLE);
  for (const short value : {x, y, width, height}) Word(WORD(value));
  DoubleWord(id);
  // This marker says that the class follows as an ordinal and not as a name.
  Word(0xFFFF);
  Word(systemClass);
  Text(text);
  Word(0);
}

DialogTemplate::DialogTemplate(const hostkit::DialogLayout& layout) {
  using Kind = hostkit::DialogElement::Kind;
  const auto count = std::count_if(layout.elements.begin(), layout.elements.end(),
                                   [](const hostkit::DialogElement& e) { return e.kind != Kind::kButton; });
  const auto buttons = std::ptrdiff_t(layout.elements.size()) - count;
  // With one text, one edit field and buttons, the height goes 7, 20, 42. The buttons start at 42
  // and the box is 42 + 14 + 7 = 63 high.
  short height = kMargin;
  for (const hostkit::DialogElement& element : layout.elements) {
    if (element.kind == Kind::kText) height += kTextHeight + kGap;
    if (element.kind == Kind::kEdit) height += kEditHeight + kGap + kGap;
  }
  const short buttonsTop = height;
  if (buttons > 0) height += kButtonHeight + kMargin;

  // DLGTEMPLATEEX: version 1, its signature, help id, extended style, style,
  // number of items, place, no menu, the standard class, the title, the font.
  Word(1);
  Word(0xFFFF);
  DoubleWord(0);
  DoubleWord(0);
  DoubleWord(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT | DS_CENTER);
  // Must equal the number of Item calls below, because Windows reads that many items from the
  // memory.
  Word(WORD(layout.elements.size()));
  for (const short value : {short(0), short(0), short(kContentWidth + 2 * kMargin), height}) Word(WORD(value));
  Word(0);
  Word(0);
  Text(Wide(layout.title));
  // The font fields are present because DS_SHELLFONT is in the style; without it Windows would
  // take them for the first item.
  Word(8);          // points
  Word(FW_NORMAL);
  Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // not italic, and its character set
  Text(L"MS Shell Dlg");

  short top = kMargin;
  // The row ends at the right edge of the content. Two buttons take 104 units, so they start at 7
  // + 200 - 104 = 103 and at 157, and end at 207.
  short left = kMargin + kContentWidth - short(buttons * kButtonWidth + (buttons > 0 ? (buttons - 1) * kGap : 0));
  for (const hostkit::DialogElement& element : layout.elements) {
    switch (element.kind) {
      case Kind::kText:
        Item(SS_LEFT | SS_NOPREFIX, kMargin, top, kContentWidth, kTextHeight, kNoId, kStaticClass,
             Wide(element.label));
        top += kTextHeight + kGap;
        break;
      case Kind::kEdit:
        Item(ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kMargin, top, kContentWidth, kEditHeight,
             DWORD(element.id), kEditClass, L"");
        top += kEditHeight + kGap + kGap;
        break;
      case Kind::kButton:
        Item((element.id == KF_COMMAND_OK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, left, buttonsTop,
             kButtonWidth, kButtonHeight, DWORD(element.id), kButtonClass, Wide(element.label));
        left += kButtonWidth + kGap;
        break;
    }
  }
}

}  // namespace standin
