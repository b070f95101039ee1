#include "hostkit/tables/modal_run.h"

#include <algorithm>

#include "hostkit/tables/plugin_calls.h"
#include "hostkit/tables/service.h"

namespace hostkit::detail {

namespace {

// Marks the dialog as running for the time of the run.
class Running {
 public:
  explicit Running(KfDialog& dialog) : dialog_(dialog) {
    dialog_.running = true;
    dialog_.closeRequested = false;
  }
  ~Running() {
    dialog_.running = false;
    dialog_.closeRequested = false;
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  KfDialog& dialog_;
};

bool HasButton(const DialogLayout& layout, int32_t id) {
  return std::any_of(layout.elements.begin(), layout.elements.end(), [&](const DialogElement& e) {
    return e.kind == DialogElement::Kind::kButton && e.id == id;
  });
}

void Type(KfDialog& dialog, int32_t field, const std::string& text) {
  std::size_t index = 0;
  for (const DialogElement& element : dialog.layout->elements) {
    if (element.kind != DialogElement::Kind::kEdit) continue;
    if (element.id == field) {
      dialog.fields[index] = text;
      return;
    }
    ++index;
  }
}

KfBool Callback(HostState& host, const char* name, std::vector<std::string> args,
                KfBool(KF_CDECL* function)(void*, int32_t), void* self, int32_t id) {
  return CallPlugin(host, name, args, [&] { return function(self, id); }, Bool);
}

KfBool Callback(HostState& host, const char* name, KfBool(KF_CDECL* function)(void*), void* self) {
  return CallPlugin(host, name, {}, [&] { return function(self); }, Bool);
}

// The steps of one run, whoever takes them: the host's loop over
// NextDialogAction, or a User that shows the dialog itself.
class ModalRun : public OpenDialog {
 public:
  ModalRun(HostState& host, KfDialog& dialog) : host_(host), dialog_(dialog) {}

  const DialogLayout& Layout() const override { return *dialog_.layout; }
  const std::vector<std::string>& Fields() const override { return dialog_.fields; }

  bool Act(const DialogAction& action) override {
    if (closed_) return true;
    const KfDialogCallbacks& callbacks = *dialog_.callbacks;
    switch (action.kind) {
      case DialogAction::Kind::kType:
        Type(dialog_, action.id, action.text);
        break;
      case DialogAction::Kind::kPress:
        if (HasButton(*dialog_.layout, action.id) && callbacks.Command != nullptr) {
          Callback(host_, "Command", {Number(action.id)}, callbacks.Command, dialog_.self, action.id);
        }
        break;
      case DialogAction::Kind::kCloseWindow:
        dialog_.closeRequested = true;
        break;
    }
    if (!dialog_.closeRequested) return false;
    dialog_.closeRequested = false;
    const KfBool keepOpen =
        callbacks.AskClose != nullptr && Callback(host_, "AskClose", callbacks.AskClose, dialog_.self);
    if (keepOpen && ++refusedCloses_ >= host_.options.maxRefusedCloses) {
      ReportProblem(host_, "dialog.OpenModal",
                    "the dialog refused " + std::to_string(refusedCloses_) +
                        " requests to close; the host closed it");
      closed_ = true;
    } else {
      closed_ = !keepOpen;
    }
    return closed_;
  }

 private:
  HostState& host_;
  KfDialog& dialog_;
  int refusedCloses_ = 0;
  bool closed_ = false;
};

}  // namespace

KfBool RunModal(HostState& host, KfDialog& dialog) {
  Running running(dialog);
  const KfDialogCallbacks& callbacks = *dialog.callbacks;
  if (callbacks.CreateLayout == nullptr ||
      !Callback(host, "CreateLayout", callbacks.CreateLayout, dialog.self)) {
    host.user.DialogNotShown("its layout could not be built");
    return 0;
  }
  if (!dialog.layout) {  // no layout, no window
    host.user.DialogNotShown("the plug-in built no layout");
    return 0;
  }
  if (callbacks.InitValues != nullptr) Callback(host, "InitValues", callbacks.InitValues, dialog.self);

  ModalRun run(host, dialog);
  if (host.user.RunDialog(run)) return 1;
  for (int step = 0;; ++step) {
    if (step >= host.options.maxDialogSteps) {
      ReportProblem(host, "dialog.OpenModal",
                    "the user acted " + std::to_string(step) +
                        " times without the dialog closing; the host closed it");
      break;
    }
    // A copy: the user sees the layout as it stands at this step.
    const DialogLayout layout = *dialog.layout;
    if (run.Act(host.user.NextDialogAction(layout, dialog.fields))) break;
  }
  return 1;
}

}  // namespace hostkit::detail
