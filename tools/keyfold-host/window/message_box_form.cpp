/*
 * Turns a message-box kind into a form with icon, text and buttons, and answers questions about
 * that kind. ButtonsOf is the one table behind the form and EscapeAnswer, so the two agree on the
 * buttons.
 */
#include "keyfold-host/window/message_box_form.h"

#include <vector>

namespace keyfold_host {
namespace {

struct ButtonKind {
  int id;
  const wchar_t* english;  // the caption where the system gives none
};

// The buttons of each kind, in their order in the row.
std::vector<ButtonKind> ButtonsOf(int32_t kind) {
  static const ButtonKind kOk{IDOK, L"OK"}, kCancel{IDCANCEL, L"Cancel"}, kAbort{IDABORT, L"&Abort"},
      kRetry{IDRETRY, L"&Retry"}, kIgnore{IDIGNORE, L"&Ignore"}, kYes{IDYES, L"&Yes"}, kNo{IDNO, L"&No"},
      kTryAgain{IDTRYAGAIN, L"&Try Again"}, kContinue{IDCONTINUE, L"&Continue"};
  switch (kind & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {kOk, kCancel};
    case MB_ABORTRETRYIGNORE:
      return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL:
      return {kYes, kNo, kCancel};
    case MB_YESNO:
      return {kYes, kNo};
    case MB_RETRYCANCEL:
      return {kRetry, kCancel};
    case MB_CANCELTRYCONTINUE:
      return {kCancel, kTryAgain, kContinue};
    // MB_OK and unknown kinds get OK alone, so the list is never empty, which the choice of
    // default button relies on.
    default:
      return {kOk};
  }
}

HICON IconOf(int32_t kind) {
  switch (kind & MB_ICONMASK) {
    case MB_ICONHAND:
      // These are the system's shared icons, which must not be destroyed.
      return LoadIconW(nullptr, IDI_HAND);
    case MB_ICONQUESTION:
      return LoadIconW(nullptr, IDI_QUESTION);
    case MB_ICONEXCLAMATION:
      return LoadIconW(nullptr, IDI_EXCLAMATION);
    case MB_ICONASTERISK:
      return LoadIconW(nullptr, IDI_ASTERISK);
    default:
      return nullptr;
  }
}

// The system's caption of button `id`, as its own message boxes show it;
// user32 exports it from Windows Vista on, Wine does not.
std::wstring SystemCaption(const ButtonKind& button) {
  using GetString = LPCWSTR(WINAPI*)(UINT);
  // Looked up once and kept; null where user32 lacks it, and then the English captions serve.
  static const auto getString = reinterpret_cast<GetString>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "MB_GetString")));
  // The system counts its captions from 0 and button ids start at 1, so IDOK asks for string 0.
  const LPCWSTR caption = getString ? getString(UINT(button.id - 1)) : nullptr;
  return caption && *caption ? std::wstring(caption) : std::wstring(button.english);
}

}  // namespace

DialogForm MessageBoxForm(const std::wstring& caption, const std::wstring& text, int32_t kind) {
  DialogForm form;
  form.title = caption;
  form.icon = IconOf(kind);
  form.controls.push_back({FormControl::Kind::kText, kBoxTextId, text});
  const std::vector<ButtonKind> buttons = ButtonsOf(kind);
  for (const ButtonKind& button : buttons) {
    form.controls.push_back({FormControl::Kind::kButton, button.id, SystemCaption(button)});
  }
  // MB_DEFBUTTON3 (0x200) divided by MB_DEFBUTTON2 (0x100) gives index 2: Cancel under
  // MB_YESNOCANCEL. Under MB_YESNO there is no third button, so the first, Yes, is the default.
  const std::size_t chosen = std::size_t((kind & MB_DEFMASK) / MB_DEFBUTTON2);
  form.defaultButton = buttons[chosen < buttons.size() ? chosen : 0].id;
  return form;
}

bool AsksYesOrNo(int32_t kind) {
  const int32_t buttons = kind & MB_TYPEMASK;
  return buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
}

int EscapeAnswer(int32_t kind) {
  const std::vector<ButtonKind> buttons = ButtonsOf(kind);
  for (const ButtonKind& button : buttons) {
    if (button.id == IDCANCEL) return IDCANCEL;
  }
  // MB_ABORTRETRYIGNORE, like MB_YESNO, has neither Cancel nor a lone OK and gives 0.
  return buttons.size() == 1 && buttons[0].id == IDOK ? IDOK : 0;
}

}  // namespace keyfold_host
