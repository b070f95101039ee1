/*
 * Shows message boxes, a file selector and the plug-in's dialogs as modal Windows windows, writing
 * each step to the transcript. A call pushes an entry on shown_ before its modal loop starts and
 * pops it when it returns, so the stack mirrors what is open, innermost last. For forms built
 * here, the run struct lives on the caller's stack and reaches the window procedure through
 * WM_INITDIALOG, which keeps the pointer in DWLP_USER and puts the window's handle into the top
 * entry. Later messages become dialog actions or a box's answer, and EndDialog lets the waiting
 * call go on.
 */
#include "keyfold-host/window/window_user.h"

#include <commdlg.h>

#include <algorithm>

#include "keyfold-host/window/dialog_template.h"
#include "keyfold-host/window/form_layout.h"
#include "keyfold-host/window/message_box_form.h"
#include "keyfold-host/window/wide_text.h"
#include "keyfold-host/window/window_placement.h"

namespace keyfold_host {
namespace {

using hostkit::DialogAction;
using hostkit::DialogElement;

// The kinds the plug-in passes when it asks and when it tells.
constexpr int32_t kQuestionKind = MB_YESNO | MB_ICONQUESTION;
// The buttons sit in the low bits and the icon above them: the question is 0x04 | 0x20 = 0x24,
// this one 0x00 | 0x30 = 0x30.
constexpr int32_t kMessageKind = MB_OK | MB_ICONEXCLAMATION;

bool HasButton(const hostkit::DialogLayout& layout, int32_t id) {
  return std::any_of(layout.elements.begin(), layout.elements.end(), [&](const DialogElement& e) {
    return e.kind == DialogElement::Kind::kButton && e.id == id;
  });
}

// The system's dialogs (the file selector) have this class.
bool IsDialogClass(HWND window) {
  // Sixteen characters are enough: a longer class name is cut to 15 and the terminator, which
  // still cannot equal the six of the name compared.
  wchar_t name[16] = {};
  return GetClassNameW(window, name, 16) > 0 && std::wstring_view(name) == L"#32770";
}

struct OwnedDialogSearch {
  HWND owner;
  HWND found = nullptr;
};

// Returning TRUE goes on to the next window, FALSE ends the enumeration, so the first visible
// dialog with this owner wins. A selector still hidden is passed over, and found stays null.
BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<OwnedDialogSearch*>(context);
  if (GetWindow(window, GW_OWNER) != search.owner || !IsWindowVisible(window) || !IsDialogClass(window)) {
    return TRUE;
  }
  search.found = window;
  return FALSE;
}

// The file selector's hook: the selector opens where the system puts it,
// and is placed over its owner once it is laid out.
UINT_PTR CALLBACK SelectorHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  // The owner travels in lCustData and is kept in the hook window, since CDN_INITDONE comes later
  // without it. An Explorer-style hook belongs to a child of the selector, hence GetParent for the
  // window to place. Returning 0 leaves the message to the default handling.
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(hook, DWLP_USER, LONG_PTR(reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData));
  } else if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
    PlaceOver(GetParent(hook), reinterpret_cast<HWND>(GetWindowLongPtrW(hook, DWLP_USER)));
  }
  return 0;
}

// Pops what it pushed when the call it guards returns.
class ShownWhile {
 public:
  // The entry is pushed before the window exists, with a null dialog handle; WM_INITDIALOG fills
  // it in through shown_.back().
  ShownWhile(std::vector<WindowUser::Shown>& shown, WindowUser::Shown what) : shown_(shown) {
    shown_.push_back(std::move(what));
  }
  ~ShownWhile() { shown_.pop_back(); }
  ShownWhile(const ShownWhile&) = delete;
  ShownWhile& operator=(const ShownWhile&) = delete;

 private:
  std::vector<WindowUser::Shown>& shown_;
};

}  // namespace

// Lives in RunDialog's frame for the length of the modal call. Once closed is set, DialogProcedure
// drops further messages, as EndDialog doesn't destroy the window at once and the dialog must not
// be acted on again.
struct WindowUser::DialogRun {
  WindowUser& user;
  hostkit::OpenDialog& dialog;
  DialogForm form;
  HFONT font;
  HWND owner;
  HWND window = nullptr;
  bool closed = false;
};

struct WindowUser::BoxRun {
  WindowUser& user;
  DialogForm form;
  HFONT font;
  HWND owner;
  int32_t kind;
};

WindowUser::WindowUser(Transcript& transcript, hostkit::User& console)
    : transcript_(transcript), console_(console) {}

HWND WindowUser::Owner() const {
  // Searched from the innermost outwards. With a dialog open and a box over it, the box is the
  // owner; a file selector's entry has no handle, so the window beneath it is taken. With no
  // handle at all, the main window is.
  for (auto shown = shown_.rbegin(); shown != shown_.rend(); ++shown) {
    if (shown->dialog) return shown->dialog;
  }
  return main_;
}

HWND WindowUser::WindowOf(const Shown& shown) const {
  if (shown.kind != Shown::Kind::kFileSelector) return shown.dialog;
  // The system's dialog that the call made over its owner.
  OwnedDialogSearch search{shown.owner};
  // Looks through the calling thread's windows, so this has to run on the thread that opened the
  // selector. Null means no such dialog is visible yet.
  EnumThreadWindows(GetCurrentThreadId(), FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int32_t WindowUser::ShowMessageBox(const std::string& text, int32_t kind) {
  transcript_.BeforeShowing();
  // Read before the new entry is pushed and passed on from here, so that the entry, the form's
  // placement and the modal call agree on one owner.
  const HWND owner = Owner();
  BoxRun run{*this, MessageBoxForm(hostkit::ToUtf16(kWindowProgramName), hostkit::ToUtf16(text), kind), nullptr, owner, kind};
  run.font = fonts_.For(TextsOf(run.form));
  const DialogTemplate boxTemplate(run.form);
  int answer = 0;
  {
    const ShownWhile shown(shown_, Shown{Shown::Kind::kBox, owner, nullptr, kind, {}});
    answer = int(DialogBoxIndirectParamW(GetModuleHandleW(nullptr), boxTemplate.Get(), owner, BoxProcedure,
                                         reinterpret_cast<LPARAM>(&run)));
  }
  // A box that could not be made: the system's own, as a last resort.
  if (answer <= 0) answer = MessageBoxW(owner, hostkit::ToUtf16(text).c_str(), hostkit::ToUtf16(kWindowProgramName).c_str(), UINT(kind));
  // The answer is recorded after the box has closed, so a question and its reply make one entry.
  // Whatever isn't IDYES counts as no.
  if (AsksYesOrNo(kind)) {
    transcript_.Answer(text, answer == IDYES);
  } else {
    transcript_.Message(text);
  }
  return answer;
}

void WindowUser::ShowMessage(const std::string& text) { ShowMessageBox(text, kMessageKind); }

bool WindowUser::AskYesNo(const std::string& question) { return ShowMessageBox(question, kQuestionKind) == IDYES; }

std::optional<std::string> WindowUser::SelectFile(const std::string& title) {
  transcript_.BeforeShowing();
  const HWND owner = Owner();
  // The file name's room: as long as a path may be on Windows.
  std::wstring file(32768, L'\0');
  const std::wstring wideTitle = hostkit::ToUtf16(title);
  const std::wstring folder = setsFolder_.wstring();
  // Pairs of label and pattern, each ended by a null. The literal's own terminator follows the
  // last written one and makes the double null that ends the list. nFilterIndex counts from 1, so
  // the first pair is preselected.
  static constexpr wchar_t kFilters[] = L"Shortcut sets (*.shortcut)\0*.shortcut\0All files (*.*)\0*.*\0";
  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.lpstrFilter = kFilters;
  request.nFilterIndex = 1;
  // The buffer starts with a null, so the name field opens empty. The request holds bare pointers,
  // which is why the title and folder are named variables that outlive the call.
  request.lpstrFile = file.data();
  request.nMaxFile = DWORD(file.size());
  request.lpstrInitialDir = folder.c_str();
  request.lpstrTitle = wideTitle.c_str();
  // OFN_ENABLESIZING is needed because a selector with a hook is otherwise of fixed size.
  request.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                  OFN_ENABLEHOOK | OFN_ENABLESIZING;
  request.lpfnHook = SelectorHook;
  request.lCustData = reinterpret_cast<LPARAM>(owner);
  std::optional<std::string> picked;
  {
    const ShownWhile shown(shown_, Shown{Shown::Kind::kFileSelector, owner, nullptr, 0, {}});
    // c_str() ends the path at its first null, leaving out the rest of the 32768 characters.
    // Cancel and a failed call both leave picked empty.
    if (GetOpenFileNameW(&request)) picked = hostkit::ToUtf8(file.c_str());
  }
  transcript_.File(title, picked);
  return picked;
}

bool WindowUser::RunDialog(hostkit::OpenDialog& dialog) {
  transcript_.BeforeShowing();
  const hostkit::DialogLayout& layout = dialog.Layout();
  transcript_.DialogOpened(layout);
  const HWND owner = Owner();
  DialogRun run{*this, dialog, FormOfLayout(layout), nullptr, owner};
  run.font = fonts_.For(TextsOf(run.form));
  const DialogTemplate dialogTemplate(run.form);
  const ShownWhile shown(shown_, Shown{Shown::Kind::kDialog, owner, nullptr, 0, layout});
  // Act ends the dialog with 0, so a dialog that ran gives 0 here and -1 stands for one that could
  // not be made.
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.Get(), owner,
                                                 DialogProcedure, reinterpret_cast<LPARAM>(&run));
  // Not shown: the host then asks for the steps as a console would.
  return result != -1;
}

hostkit::DialogAction WindowUser::NextDialogAction(const hostkit::DialogLayout& layout,
                                                   const std::vector<std::string>& fields) {
  return console_.NextDialogAction(layout, fields);
}

void WindowUser::DialogNotShown(const std::string& why) {
  transcript_.BeforeShowing();
  transcript_.DialogNotShown(why);
}

INT_PTR CALLBACK WindowUser::DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Stored before Opened runs: filling the fields there sends EN_CHANGE back into this
    // procedure, which needs the pointer to choose the font. Messages that come before
    // WM_INITDIALOG find null and are left to the system.
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    auto& run = *reinterpret_cast<DialogRun*>(lParam);
    run.user.Opened(run, window);
    return FALSE;  // the focus is set
  }
  auto* run = reinterpret_cast<DialogRun*>(GetWindowLongPtrW(window, DWLP_USER));
  if (!run || run->closed) return FALSE;
  switch (message) {
    case WM_COMMAND: {
      if (HIWORD(wParam) == EN_CHANGE) {
        run->user.FieldChanged(*run, reinterpret_cast<HWND>(lParam));
        return TRUE;
      }
      // Enter and Escape carry a zero high word, which equals BN_CLICKED, so they pass this test
      // with a null lParam.
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      // A button names itself; Enter and Escape come as IDOK and IDCANCEL.
      const HWND control = reinterpret_cast<HWND>(lParam);
      run->user.Press(*run, control ? GetDlgCtrlID(control) : LOWORD(wParam));
      return TRUE;
    }
    case WM_CLOSE:
      run->user.CloseBox(*run);
      // TRUE keeps the system's own handling away, which would turn the close into an IDCANCEL
      // command as well.
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK WindowUser::BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    auto& run = *reinterpret_cast<BoxRun*>(lParam);
    run.user.shown_.back().dialog = window;
    ArrangeForm(window, run.form, run.font, run.owner);
    // A question must be answered: no close box.
    if (EscapeAnswer(run.kind) == 0) EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // Enter then reports this id; the focus goes to the same button, so that Space chooses it too.
    SendMessageW(window, DM_SETDEFID, WPARAM(run.form.defaultButton), 0);
    SetFocus(GetDlgItem(window, run.form.defaultButton));
    return FALSE;  // the focus is set
  }
  const auto* run = reinterpret_cast<const BoxRun*>(GetWindowLongPtrW(window, DWLP_USER));
  if (!run) return FALSE;
  int answer = 0;
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    // A button names itself; Enter comes as the default button's id,
    // Escape as IDCANCEL.
    const HWND control = reinterpret_cast<HWND>(lParam);
    const int id = control ? GetDlgCtrlID(control) : LOWORD(wParam);
    const bool isButton = std::any_of(run->form.controls.begin(), run->form.controls.end(), [&](const FormControl& c) {
      return c.kind == FormControl::Kind::kButton && c.id == id;
    });
    // Escape in a box without a Cancel button gives id 2, which matches no button and so goes to
    // EscapeAnswer. Other unknown ids give 0.
    answer = isButton ? id : id == IDCANCEL ? EscapeAnswer(run->kind) : 0;
  } else if (message == WM_CLOSE) {
    answer = EscapeAnswer(run->kind);
  } else {
    return FALSE;
  }
  // Zero means no answer, and the box stays open. It could not serve as a result either, since
  // ShowMessageBox takes values up to 0 as failure.
  if (answer != 0) EndDialog(window, answer);
  return TRUE;
}

void WindowUser::Opened(DialogRun& run, HWND window) {
  run.window = window;
  shown_.back().dialog = window;
  ArrangeForm(window, run.form, run.font, run.owner);
  const hostkit::DialogLayout& layout = run.dialog.Layout();
  const std::vector<std::string>& fields = run.dialog.Fields();
  // Counts edit elements alone: in a layout of label, edit, label, edit, the edits take fields 0
  // and 1. TakeFields pairs them the same way, so the two must change together.
  std::size_t field = 0;
  HWND first = nullptr;
  for (const DialogElement& element : layout.elements) {
    if (element.kind != DialogElement::Kind::kEdit) continue;
    const HWND edit = GetDlgItem(window, element.id);
    if (field < fields.size()) SetWindowTextW(edit, hostkit::ToUtf16(fields[field]).c_str());
    if (!first) first = edit;
    ++field;
  }
  if (first) SetFocus(first);
}

void WindowUser::Act(DialogRun& run, const DialogAction& action) {
  // Written before the dialog acts, so that the step precedes whatever its action adds to the
  // transcript.
  transcript_.DialogStep(run.dialog.Layout(), action);
  run.closed = run.dialog.Act(action);
  if (run.closed) {
    EndDialog(run.window, 0);
  } else if (action.kind == DialogAction::Kind::kPress && action.id == KF_COMMAND_OK) {
    transcript_.OkRefused();
  }
}

bool WindowUser::TakeFields(DialogRun& run) {
  // A copy, so the loop doesn't depend on what Act does to the dialog's layout. The fields are
  // fetched anew on each round for the same reason.
  const hostkit::DialogLayout layout = run.dialog.Layout();
  std::size_t field = 0;
  for (const DialogElement& element : layout.elements) {
    if (element.kind != DialogElement::Kind::kEdit) continue;
    const std::string text = WindowText(GetDlgItem(run.window, element.id));
    const std::vector<std::string>& fields = run.dialog.Fields();
    // Typing is reported here, just before a press or close, as one action per changed field
    // rather than one per keystroke. A field that went from "a" to "abc" gives a single kType with
    // "abc".
    if (field < fields.size() && fields[field] != text) {
      Act(run, DialogAction{DialogAction::Kind::kType, element.id, text});
      if (run.closed) return false;
    }
    ++field;
  }
  return true;
}

void WindowUser::FieldChanged(DialogRun& run, HWND field) {
  // What is typed may hold letters the dialog's own texts do not, a name in
  // another script than the plug-in's language: the field takes a font that
  // has them too, and gives it back when they are gone.
  std::vector<std::wstring> texts = TextsOf(run.form);
  texts.push_back(hostkit::ToUtf16(WindowText(field)));
  const HFONT font = fonts_.For(texts);
  // The font is set again only when it differs, so ordinary keystrokes cause no extra redraw.
  if (reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)) != font) {
    SendMessageW(field, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
}

void WindowUser::Press(DialogRun& run, int32_t id) {
  if (!HasButton(run.dialog.Layout(), id)) {
    // Escape in a dialog without Cancel: as the close box.
    if (id == IDCANCEL) CloseBox(run);
    return;
  }
  // The dialog must know the typed text before it judges the press. If taking a field already
  // closed it, the press is dropped.
  if (TakeFields(run)) Act(run, DialogAction{DialogAction::Kind::kPress, id, {}});
}

void WindowUser::CloseBox(DialogRun& run) {
  if (TakeFields(run)) Act(run, DialogAction{DialogAction::Kind::kCloseWindow, 0, {}});
}

}  // namespace keyfold_host
