// A plug-in's dialog layout (hostkit::DialogLayout) as a Windows dialog
// template made in memory, for DialogBoxIndirectParamW: a caption with the
// layout's title and a close box; the texts and edit fields one under the
// other in the layout's order, each edit field a one-line edit control with
// the field's id; the buttons in a row at the bottom right, each with its
// command id, OK (KF_COMMAND_OK) the default button.
#pragma once

#include <windows.h>

#include <vector>

#include "hostkit/user.h"

namespace standin {

class DialogTemplate {
 public:
  explicit DialogTemplate(const hostkit::DialogLayout& layout);

  // Valid while this object lives.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Word(WORD value) { words_.push_back(value); }
  void DoubleWord(DWORD value);
  void Text(const std::wstring& text);  // with its ending zero
  void AlignToDoubleWord();
  void Item(DWORD style, short x, short y, short width, short height, DWORD id, WORD systemClass,
            const std::wstring& text);

  // Made of WORDs, so every field lies on its natural boundary; the
  // allocator aligns the start for the DWORDs.
  std::vector<WORD> words_;
};

}  // namespace standin
