#include "host/dialog.h"

#include "host/hook_scope.h"
#include "host/internal.h"

// ---- GeDialog --------------------------------------------------------------------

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
    .CreateLayout = &GeDialogCallbacks::CreateLayout,
    .InitValues = &GeDialogCallbacks::InitValues,
    .Command = &GeDialogCallbacks::Command,
    .AskClose = &GeDialogCallbacks::AskClose,
};

GeDialog::GeDialog()
    : dialog(hostInterface->dialog->Create(&GeDialogCallbacks::table, static_cast<void*>(this))) {}

GeDialog::~GeDialog() { hostInterface->dialog->Destroy(dialog); }

bool GeDialog::OnCreateLayout() { return true; }

bool GeDialog::OnInitValues() { return true; }

bool GeDialog::OnCommand(Int32, const void*) { return true; }

bool GeDialog::OnAskClose() { return false; }

void GeDialog::RequestClose() {
  if (dialog != nullptr) hostInterface->dialog->RequestClose(dialog);
}

bool GeDialog::DispatchCommand(Int32 id) { return OnCommand(id, nullptr); }

bool GeDialog::DispatchAskClose() { return OnAskClose(); }

bool GeDialog::RunModal(Int32 x, Int32 y, Int32 width, Int32 height) {
  if (dialog == nullptr) return false;
  return hostInterface->dialog->OpenModal(dialog, x, y, width, height) != 0;
}

HostString HostGetFieldText(const GeDialog& dialog, Int32 id) {
  HostString text;
  if (dialog.Handle() != nullptr && text.HasHandle()) {
    // On FALSE the host leaves the text empty, which is the answer then.
    hostInterface->dialog->GetFieldText(dialog.Handle(), id, text.Handle());
  }
  return text;
}

// ---- GeModalDialog ---------------------------------------------------------------

bool GeModalDialog::Open(Int32 x, Int32 y, Int32 width, Int32 height) {
  positiveResult = false;
  // A dialog of a hook that has lost a host value is not shown: it would act
  // on a value that is not there.
  if (HostValueMissing()) return false;
  const bool shown = RunModal(x, y, width, height);
  return shown && positiveResult;
}

bool GeModalDialog::DispatchCommand(Int32 id) {
  const bool handled = OnCommand(id, nullptr);
  if (HostValueMissing()) {
    // The press could not be carried out: the run ends as if cancelled and
    // the hook that opened the dialog reports the failure.
    positiveResult = false;
    RequestClose();
  } else if (id == KF_COMMAND_OK) {
    positiveResult = true;
    RequestClose();
  } else if (id == KF_COMMAND_CANCEL) {
    positiveResult = false;
    RequestClose();
  }
  return handled;
}

bool GeModalDialog::DispatchAskClose() { return positiveResult ? OnAskClose() : false; }
