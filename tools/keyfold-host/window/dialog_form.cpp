/*
 * Converts a plug-in's dialog layout into the UTF-16 form from which DialogTemplate builds the
 * child windows, keeping the elements' order.
 */
#include "keyfold-host/window/dialog_form.h"

#include "hostkit/utf16.h"

namespace keyfold_host {

DialogForm FormOfLayout(const hostkit::DialogLayout& layout) {
  using Kind = hostkit::DialogElement::Kind;
  DialogForm form;
  form.title = hostkit::ToUtf16(layout.title);
  for (const hostkit::DialogElement& element : layout.elements) {
    switch (element.kind) {
      case Kind::kText:
        form.controls.push_back({FormControl::Kind::kText, kUnnamedTextId, hostkit::ToUtf16(element.label)});
        break;
      case Kind::kEdit:
        form.controls.push_back({FormControl::Kind::kEdit, int(element.id), L""});
        break;
      case Kind::kButton:
        form.controls.push_back({FormControl::Kind::kButton, int(element.id), hostkit::ToUtf16(element.label)});
        // A layout without an OK button leaves defaultButton at 0, which stands for none.
        if (element.id == KF_COMMAND_OK) form.defaultButton = int(element.id);
        break;
    }
  }
  return form;
}

std::vector<std::wstring> TextsOf(const DialogForm& form) {
  std::vector<std::wstring> texts;
  for (const FormControl& control : form.controls) {
    // Edit fields made by FormOfLayout have empty text and drop out here; the title is not among
    // the controls, so it is left out too.
    if (!control.text.empty()) texts.push_back(control.text);
  }
  return texts;
}

}  // namespace keyfold_host
