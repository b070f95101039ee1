// What a dialog of the window shows, before it is laid out: its title, an
// icon beside its texts (a message box's), its texts and edit fields one
// under the other, and its row of buttons. Both the plug-in's dialogs and
// the message boxes are made from one (dialog_template.h), laid out by
// measuring their texts in the font they are shown in (form_layout.h).
#pragma once

#include "hostkit/windows_headers.h"

#include <string>
#include <vector>

#include "hostkit/user.h"

namespace keyfold_host {

struct FormControl {
  enum class Kind { kText, kEdit, kButton };
  Kind kind = Kind::kText;
  int id = 0;
  std::wstring text;  // a text's or a button's caption; an edit field starts empty
};

struct DialogForm {
  std::wstring title;
  HICON icon = nullptr;  // a shared system icon, or none
  // In the order of the dialog's child windows, after the icon's; the
  // buttons in the order of their row.
  std::vector<FormControl> controls;
  int defaultButton = 0;  // its id; 0 for none
};

// The id of a text that the plug-in's layout gives none.
inline constexpr int kUnnamedTextId = -1;

// The plug-in's layout as a form: its texts, edit fields (by their ids) and
// buttons (by their command ids), OK the default.
DialogForm FormOfLayout(const hostkit::DialogLayout& layout);

// The texts a form shows inside it, for the choice of its font.
std::vector<std::wstring> TextsOf(const DialogForm& form);

}  // namespace keyfold_host
