// The window's message boxes and questions, of the Windows message-box
// kinds the plug-in passes (the buttons in the low four bits: MB_OK,
// MB_OKCANCEL, MB_YESNOCANCEL, MB_YESNO, ...; the icon in the next four;
// the default button in the four after), as forms shown like the plug-in's
// dialogs. A box answers with the id of the button pressed, the code
// MessageBoxW answers.
#pragma once

#include "hostkit/windows_headers.h"

#include <cstdint>
#include <string>

#include "keyfold-host/window/dialog_form.h"

namespace keyfold_host {

// The id of a box's text, as in the system's own message boxes.
inline constexpr int kBoxTextId = 0xFFFF;

// The box of `kind` that says `text` under `caption`. Its buttons carry the
// system's captions (MB_GetString) where the system has them, English ones
// where not.
DialogForm MessageBoxForm(const std::wstring& caption, const std::wstring& text, int32_t kind);

// Whether a box of `kind` asks yes or no.
bool AsksYesOrNo(int32_t kind);

// What Escape or the close box answers in a box of `kind`: its Cancel, or
// its only button, OK; 0 when neither is there (a Yes/No question must be
// answered).
int EscapeAnswer(int32_t kind);

}  // namespace keyfold_host
