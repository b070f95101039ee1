// What the script's `expect fits` finds wrong with the texts on the screen:
// for each text, whether its extent, measured with DrawTextW in the font it
// is drawn in and as it is drawn (on one line, or broken into lines at the
// width it has), lies within the room its control gives it, and whether
// that font has a glyph for every character of it (font_picker.h), a title
// against the room the system reports its title bar leaves it
// (GetTitleBarInfo), not the layout's own measure of it; for each
// control of a dialog or box, whether it lies within the dialog; for each
// dialog and box, whether it lies on the screen, centred over the window it
// opened over save where the screen's edge moved it. Each failure is named.
#pragma once

#include "hostkit/windows_headers.h"

#include <string>
#include <string_view>
#include <vector>

namespace keyfold_host {

class FitCheck {
 public:
  // A text drawn in `font` with DrawTextW's `format` (DT_SINGLELINE, or
  // DT_WORDBREAK at the room's width) in `room`.
  void Text(const std::string& where, std::wstring_view text, HFONT font, UINT format, SIZE room);
  // A text whose characters must have their glyphs in `font`, in a control
  // that scrolls it (an edit field) and whose lines are `room` high.
  void Field(const std::string& where, std::wstring_view text, HFONT font, SIZE room);
  // A window that must lie within `outer`, named `outerName`.
  void Inside(const std::string& where, const RECT& rect, const std::string& outerName, const RECT& outer);
  void Fail(std::string problem) { problems_.push_back(std::move(problem)); }

  const std::vector<std::string>& Problems() const { return problems_; }
  // How many texts were checked, and in which fonts.
  std::string Summary() const;

 private:
  void Glyphs(const std::string& where, std::wstring_view text, HFONT font);

  std::vector<std::string> problems_;
  int texts_ = 0;
  std::vector<std::string> fonts_;
};

// Checks the texts and controls of `dialog`, one of the window's own dialogs
// or boxes (dialog_template.h), named `name`, opened over `owner`.
void CheckDialog(FitCheck& check, const std::string& name, HWND dialog, HWND owner);

}  // namespace keyfold_host
