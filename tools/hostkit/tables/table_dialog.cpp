// dialog: plug-in dialogs built from the plug-in's dialog resources and run
// modally (modal_run.h).
#include "hostkit/tables/modal_run.h"
#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail::dialog_functions {

// Carries a dialog from creation to its modal run and the reading of its fields. Create ties it to
// the plug-in's callbacks, LoadLayout gives it a layout and one empty text per edit field, and
// OpenModal hands it to RunModal. The `running` flag ties the functions together: while it is set,
// the dialog can be neither destroyed nor opened again, and only then does RequestClose have an
// effect.
std::string DialogName(const KfDialog* dialog) { return DescribeHandle(*CurrentHost(), dialog); }

KfDialog* KF_CDECL Create(const KfDialogCallbacks* callbacks, void* self) {
  return Serve<KfDialog*>(
      Fn::dialog_Create,
      [&] { return std::vector<std::string>{callbacks == nullptr ? "NULL" : "callbacks",
                                            self == nullptr ? "NULL" : "self"}; },
      [&](HostState& host) {
        // Refused before the dialog is made, so no dialog from here lacks callbacks. A null `self`
        // is accepted and stored as it is.
        if (callbacks == nullptr) throw Violation("null callbacks");
        return NewValue<KfDialog>(host, [&](KfDialog& dialog) {
          dialog.callbacks = callbacks;
          dialog.self = self;
        });
      },
      [](KfDialog* dialog) { return dialog == nullptr ? std::string("NULL") : DialogName(dialog); });
}

void KF_CDECL Destroy(KfDialog* dialog) {
  Serve<void>(
      Fn::dialog_Destroy, [&] { return std::vector<std::string>{DialogName(dialog)}; },
      [&](HostState& host) {
        // RunModal works on a reference to this dialog, so a callback that destroyed it would
        // leave the run with a dangling object. Null skips the test because there is no flag to
        // read.
        if (dialog != nullptr && Live(host, dialog).running) {
          throw Violation("destroying a dialog during its own modal run");
        }
        DeleteValue(host, dialog);
      },
      [] { return std::string(); });
}

KfBool KF_CDECL LoadLayout(KfDialog* dialog, const KfResources* resources, int32_t id, int32_t flags) {
  return Serve<KfBool>(
      Fn::dialog_LoadLayout,
      [&] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{DialogName(dialog),
                                        DescribeHandle(host, resources), Number(id),
                                        Number(flags)};
      },
      [&](HostState& host) -> KfBool {
        const DialogLayout* layout =
            Live(host, resources).content.FindDialog(id);
        // The dialog is looked up before the layout is tested, so a bad handle is reported even
        // for an unknown id. An unknown id answers FALSE and leaves the former layout and fields
        // as they were.
        KfDialog& target = Live(host, dialog);
        if (layout == nullptr) return 0;
        target.layout = *layout;
        // `fields` holds one text per edit element, in layout order. For a label, edit 10, a
        // button and edit 11 that makes two texts: index 0 for id 10, index 1 for id 11.
        // GetFieldText counts the same way, so both must agree on what is an edit element. Loading
        // a layout again drops the texts entered before.
        target.fields.assign(static_cast<std::size_t>(std::count_if(
                                 layout->elements.begin(), layout->elements.end(),
                                 [](const DialogElement& e) { return e.kind == DialogElement::Kind::kEdit; })),
                             std::string());
        return 1;
      },
      Bool);
}

KfBool KF_CDECL OpenModal(KfDialog* dialog, int32_t x, int32_t y, int32_t width, int32_t height) {
  return Serve<KfBool>(
      Fn::dialog_OpenModal,
      [&] {
        return std::vector<std::string>{DialogName(dialog), Number(x), Number(y), Number(width),
                                        Number(height)};
      },
      [&](HostState& host) -> KfBool {
        KfDialog& target = Live(host, dialog);
        if (target.running) throw Violation("opening a dialog that is already open");
        // The position and size go into the argument texts only; the run does not receive them.
        return RunModal(host, target);
      },
      Bool);
}

void KF_CDECL RequestClose(KfDialog* dialog) {
  Serve<void>(
      Fn::dialog_RequestClose, [&] { return std::vector<std::string>{DialogName(dialog)}; },
      [&](HostState& host) {
        KfDialog& target = Live(host, dialog);
        // Outside a run there is no window to close.
        if (target.running) target.closeRequested = true;
      },
      [] { return std::string(); });
}

KfBool KF_CDECL GetFieldText(const KfDialog* dialog, int32_t id, KfString* out) {
  return Serve<KfBool>(
      Fn::dialog_GetFieldText,
      [&] {
        return std::vector<std::string>{DialogName(dialog), Number(id),
                                        DescribeHandle(*CurrentHost(), out)};
      },
      [&](HostState& host) -> KfBool {
        const KfDialog& source = Live(host, dialog);
        KfString& text = Live(host, out);
        // Cleared first, so an answer of FALSE leaves an empty text and not the one from an
        // earlier call.
        text.text.clear();
        if (!source.layout) return 0;
        // Counts edit elements only, to match `fields`. Looking for id 11 in a label, edit 10, a
        // button and edit 11, the label is skipped, edit 10 raises the index to 1, the button is
        // skipped, and edit 11 reads fields[1]. Another kind of element with the same id is passed
        // over, and of two edit elements with one id the first wins.
        std::size_t index = 0;
        for (const DialogElement& element : source.layout->elements) {
          if (element.kind != DialogElement::Kind::kEdit) continue;
          if (element.id == id) {
            text.text = source.fields[index];
            return 1;
          }
          ++index;
        }
        return 0;
      },
      Bool);
}

}  // namespace hostkit::detail::dialog_functions
