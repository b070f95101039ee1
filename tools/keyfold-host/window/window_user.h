// The person in front of keyfold-host's window: what the plug-in shows
// appears in the system's own controls. A modal dialog is a real dialog made
// from the plug-in's layout, whose OK, Cancel and close box act as the
// console's steps do; a message box or question is a dialog made the same
// way from the plug-in's kind (message_box_form.h), answered with the code
// MessageBoxW gives. Both are sized from their texts, measured in the font
// picked for them (font_picker.h), and open centred over the window in
// front. The file selector is the common open-file dialog, starting in the
// sets folder. Each tells the session's transcript as the console does.
//
// Used on the window's thread only, like every User. ShownNow() and
// WindowOf() are for the script, which reads them on that thread too.
#pragma once

#include "hostkit/windows_headers.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "hostkit/user.h"
#include "keyfold-host/transcript.h"
#include "keyfold-host/window/dialog_form.h"
#include "keyfold-host/window/font_picker.h"

namespace keyfold_host {

// The caption of the main window and of every box.
inline constexpr const char* kWindowProgramName = "keyfold-host";

class WindowUser : public hostkit::User {
 public:
  // `console` takes the steps of a dialog the system could not show, as a
  // console takes them.
  WindowUser(Transcript& transcript, hostkit::User& console);

  // The window over which the first dialog or box opens.
  void SetMainWindow(HWND window) { main_ = window; }
  // Where the file selector starts.
  void SetSetsFolder(std::filesystem::path folder) { setsFolder_ = std::move(folder); }
  // The fonts of every text the window shows.
  FontPicker& Fonts() { return fonts_; }

  struct Shown {
    enum class Kind { kDialog, kBox, kFileSelector };
    Kind kind = Kind::kBox;
    HWND owner = nullptr;   // the window it opened over
    HWND dialog = nullptr;  // kDialog, kBox: its window, once created
    int32_t boxKind = 0;    // kBox: the message box's kind
    hostkit::DialogLayout layout;  // kDialog
  };
  // What is open now over the main window, innermost last.
  const std::vector<Shown>& ShownNow() const { return shown_; }
  // The window of `shown`; null while it is not on the screen.
  HWND WindowOf(const Shown& shown) const;

  // ---- hostkit::User -----------------------------------------------------
  int32_t ShowMessageBox(const std::string& text, int32_t kind) override;
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
  std::optional<std::string> SelectFile(const std::string& title) override;
  bool RunDialog(hostkit::OpenDialog& dialog) override;
  hostkit::DialogAction NextDialogAction(const hostkit::DialogLayout& layout,
                                         const std::vector<std::string>& fields) override;
  void DialogNotShown(const std::string& why) override;

 private:
  struct DialogRun;
  struct BoxRun;
  static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Opened(DialogRun& run, HWND window);
  // Hands the edit fields' texts to the host where they changed; false when
  // that closed the dialog.
  bool TakeFields(DialogRun& run);
  // Gives an edit field a font with a glyph for each character it holds.
  void FieldChanged(DialogRun& run, HWND field);
  void Press(DialogRun& run, int32_t id);
  void CloseBox(DialogRun& run);
  void Act(DialogRun& run, const hostkit::DialogAction& action);
  HWND Owner() const;

  Transcript& transcript_;
  hostkit::User& console_;
  HWND main_ = nullptr;
  std::filesystem::path setsFolder_;
  std::vector<Shown> shown_;
  FontPicker fonts_;
};

}  // namespace keyfold_host
