/*
 * Ties one host dialog to one C++ object: the constructor gives the host a table of static
 * functions plus `this`, and the host passes that pointer back with its calls. Layout and value
 * calls go straight to the virtual hooks, while presses and close requests pass through the
 * Dispatch methods, which a derived class can wrap. RunModal returns only after these calls are
 * over.
 */
#include "host/ge_dialog.h"

#include "host/host_table.h"

// Turns the host's plain C calls into the dialog's virtual calls. `self` is
// the GeDialog the host dialog was made for.
class GeDialogCallbacks {
 public:
  static KfBool KF_CDECL CreateLayout(void* self) { return Of(self)->OnCreateLayout(); }
  static KfBool KF_CDECL InitValues(void* self) { return Of(self)->OnInitValues(); }
  static KfBool KF_CDECL Command(void* self, int32_t id) { return Of(self)->DispatchCommand(id); }
  static KfBool KF_CDECL AskClose(void* self) { return Of(self)->DispatchAskClose(); }

  static const KfDialogCallbacks table;

 private:
  static GeDialog* Of(void* self) { return static_cast<GeDialog*>(self); }
};

const KfDialogCallbacks GeDialogCallbacks::table = {
    &GeDialogCallbacks::CreateLayout,
    &GeDialogCallbacks::InitValues,
    &GeDialogCallbacks::Command,
    &GeDialogCallbacks::AskClose,
};

// `this` is a GeDialog* here, the exact type Of casts the void* back to; a derived pointer could
// hold another address.
GeDialog::GeDialog()
    : dialog(hostInterface->dialog->Create(&GeDialogCallbacks::table, static_cast<void*>(this))) {}

GeDialog::~GeDialog() { hostInterface->dialog->Destroy(dialog); }

Bool GeDialog::OnCreateLayout() { return TRUE; }

Bool GeDialog::OnInitValues() { return TRUE; }

Bool GeDialog::OnCommand(Int32, const void*) { return TRUE; }

// FALSE agrees to the close, unlike the other defaults, where TRUE means success.
Bool GeDialog::OnAskClose() { return FALSE; }

void GeDialog::RequestClose() {
  if (dialog != nullptr) hostInterface->dialog->RequestClose(dialog);
}

Bool GeDialog::DispatchCommand(Int32 id) { return OnCommand(id, nullptr); }

Bool GeDialog::DispatchAskClose() { return OnAskClose(); }

Bool GeDialog::RunModal(Int32 x, Int32 y, Int32 width, Int32 height) {
  if (dialog == nullptr) return FALSE;
  return hostInterface->dialog->OpenModal(dialog, x, y, width, height);
}

HostString HostGetFieldText(const GeDialog& dialog, Int32 id) {
  HostString text;
  if (dialog.Handle() != nullptr && text.HasHandle()) {
    // On FALSE the host leaves the text empty, which is the answer then.
    hostInterface->dialog->GetFieldText(dialog.Handle(), id, text.Handle());
  }
  return text;
}
