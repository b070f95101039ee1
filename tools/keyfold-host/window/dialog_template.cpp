#include "keyfold-host/window/dialog_template.h"

namespace keyfold_host {
namespace {

// The controls' predefined classes, by ordinal.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

}  // namespace

void DialogTemplate::DoubleWord(DWORD value) {
  Word(LOWORD(value));
  Word(HIWORD(value));
}

void DialogTemplate::Text(const std::wstring& text) {
  for (const wchar_t c : text) Word(WORD(c));
  Word(0);
}

void DialogTemplate::AlignToDoubleWord() {
  if (words_.size() % 2 != 0) Word(0);
}

void DialogTemplate::Item(DWORD style, DWORD id, WORD systemClass, const std::wstring& text) {
  // DLGITEMTEMPLATEEX: help id, extended style, style, place (laid out
  // later), id, class, text, no creation data.
  AlignToDoubleWord();
  DoubleWord(0);
  DoubleWord(0);
  DoubleWord(style | WS_CHILD | WS_VISIBLE);
  for (int i = 0; i < 4; ++i) Word(0);
  DoubleWord(id);
  Word(0xFFFF);
  Word(systemClass);
  Text(text);
  Word(0);
}

DialogTemplate::DialogTemplate(const DialogForm& form) {
  // DLGTEMPLATEEX: version 1, its signature, help id, extended style, style,
  // number of items, place, no menu, the standard class, the title. No
  // font: the dialog is given the one its texts are shown in as it opens.
  Word(1);
  Word(0xFFFF);
  DoubleWord(0);
  DoubleWord(0);
  DoubleWord(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  Word(WORD(form.controls.size() + (form.icon ? 1 : 0)));
  for (int i = 0; i < 4; ++i) Word(0);
  Word(0);
  Word(0);
  Text(form.title);

  if (form.icon) Item(SS_ICON, DWORD(-1), kStaticClass, L"");
  for (const FormControl& control : form.controls) {
    switch (control.kind) {
      case FormControl::Kind::kText:
        Item(SS_LEFT | SS_NOPREFIX, DWORD(control.id), kStaticClass, control.text);
        break;
      case FormControl::Kind::kEdit:
        Item(ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, DWORD(control.id), kEditClass, L"");
        break;
      case FormControl::Kind::kButton:
        Item((control.id == form.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
             DWORD(control.id), kButtonClass, control.text);
        break;
    }
  }
}

}  // namespace keyfold_host
