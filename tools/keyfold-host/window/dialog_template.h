// A dialog form (dialog_form.h) as a Windows dialog template made in
// memory, for DialogBoxIndirectParamW: a caption with the form's title and a
// close box; a child window for each of its controls in its order (the
// icon's first), each text a static text, each edit field a one-line edit
// control, each button a push button with its id, the form's default
// button the default. The template places nothing: the dialog lays itself
// out when it opens, measuring its texts in its font (form_layout.h).
#pragma once

#include "hostkit/windows_headers.h"

#include <string>
#include <vector>

#include "keyfold-host/window/dialog_form.h"

namespace keyfold_host {

class DialogTemplate {
 public:
  explicit DialogTemplate(const DialogForm& form);

  // Valid while this object lives.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Word(WORD value) { words_.push_back(value); }
  void DoubleWord(DWORD value);
  void Text(const std::wstring& text);  // with its ending zero
  void AlignToDoubleWord();
  void Item(DWORD style, DWORD id, WORD systemClass, const std::wstring& text);

  // Made of WORDs, so every field lies on its natural boundary; the
  // allocator aligns the start for the DWORDs.
  std::vector<WORD> words_;
};

}  // namespace keyfold_host
