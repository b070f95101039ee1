// keyfold-host's main window: its title names the program and the user
// folder; its menu bar holds "Plugins" with the registered command's entry
// (its name and icon), whose sub-menu the command's BuildSubMenu hook builds
// afresh each time it opens. A label ending in the check-mark marker is a
// checked item shown without it, an entry KF_MENU_SEPARATOR a separator, and
// choosing an item picks its entry as the console's `pick` does. The menus' items are drawn
// by the window (owner_drawn_item.h), in the font picked for their texts.
// The client area lists the host's current table (chord, command, group,
// grouped as `show` groups them); the status bar holds the host's last
// report of a load or save; each in the font picked for its texts.
//
// The window lives on the host's user-interface thread. A script thread
// reaches that thread only through Call, Post and Settle.
#pragma once

#include "hostkit/windows_headers.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/host.h"
#include "keyfold-host/output_files.h"
#include "keyfold-host/file_activity.h"
#include "keyfold-host/icon_decoder.h"
#include "keyfold-host/plugin_runner.h"
#include "keyfold-host/shell.h"
#include "keyfold-host/window/fit_check.h"
#include "keyfold-host/window/font_picker.h"
#include "keyfold-host/window/owner_drawn_item.h"

namespace keyfold_host {

class MainWindow {
 public:
  struct Parts {
    hostkit::Host& host;
    PluginRunner& runner;
    Shell& shell;
    FileActivity& files;
    const IconImage& icon;  // the command's icon as the host decoded it
    FontPicker& fonts;
    const HostFiles& owned;  // what no screenshot may overwrite
    // Told and traced after each action that no other action encloses;
    // false when the session must end (its trace is lost).
    std::function<bool()> afterAction;
  };
  explicit MainWindow(Parts parts);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates and shows the window; false, with `why`, when it cannot.
  bool Create(std::string& why);
  HWND Handle() const { return window_; }

  // Shows the host's table, its last report and the command as they are now.
  void Refresh();
  // Runs an action in the plug-in for the person or the script, then
  // refreshes the window; an error or a quit is kept for TakeOutcomes.
  void RunAction(const std::function<Shell::Outcome()>& action);
  struct Outcomes {
    bool error = false;
    bool quit = false;
  };
  // What the actions since the last call came to.
  Outcomes TakeOutcomes();

  // ---- the menu as it stands ----------------------------------------------
  bool MenuOpen() const { return menuOpen_; }
  bool SubMenuOpen() const { return subMenuOpen_; }
  bool HasCommand() const { return shownCommand_ != 0; }
  struct Item {
    int32_t entryId = 0;
    std::string text;  // as shown, without the check-mark marker
    bool separator = false;
    bool checked = false;   // read back from the menu (GetMenuItemInfoW)
    bool hilited = false;
  };
  // The sub-menu's items as the menu holds them, read back.
  std::vector<Item> SubMenuItems() const;
  HWND ListView() const { return list_; }
  const hostkit::Host& Host() const { return parts_.host; }
  const HostFiles& Owned() const { return parts_.owned; }
  // A file the script named for the window's own output (a screenshot) was
  // refused as one that must not be written: the session ends as a usage
  // error does.
  void NoteRefusedOutput() { refusedOutput_ = true; }
  bool RefusedOutput() const { return refusedOutput_; }
  std::string StatusText() const;
  RECT ScreenArea() const;
  // Checks the texts of the menu bar and of each menu open.
  void CheckFits(FitCheck& check) const;

  // ---- for the script's thread -------------------------------------------
  // Runs `work` on the window's thread and waits for it; false when the
  // window is gone. `work` must not open anything modal.
  bool Call(const std::function<void()>& work) const;
  // Hands `work` to the window's thread without waiting.
  bool Post(std::function<void()> work) const;
  // Waits until the window's thread has handled everything posted to it so
  // far and waits for input again (or sits in a modal loop); false when the
  // window is gone or does not settle in time.
  bool Settle() const;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateChildren();
  void FitChildren();
  void ShowCommand();
  void ShowTable();
  void BuildSubMenu();
  void Pick(int item);
  // Appends an item drawn by the window, holding `look`.
  void AppendDrawn(HMENU menu, UINT id, UINT state, HMENU subMenu, OwnerDrawnItem look);
  void CheckMenu(FitCheck& check, HMENU menu, const std::string& name) const;

  Parts parts_;
  HWND window_ = nullptr;
  HWND list_ = nullptr;
  HWND status_ = nullptr;
  HMENU pluginsMenu_ = nullptr;
  HMENU subMenu_ = nullptr;
  HBITMAP iconBitmap_ = nullptr;
  int32_t shownCommand_ = 0;  // the command whose entry the Plugins menu shows
  std::optional<std::vector<hostkit::Shortcut>> shownTable_;
  std::vector<int32_t> itemEntries_;  // the entry id of each sub-menu item, by position
  // What the drawn items show, at addresses that stay while they are in a menu.
  std::deque<OwnerDrawnItem> commandLooks_, subMenuLooks_;
  HFONT listFont_ = nullptr, statusFont_ = nullptr;
  bool menuOpen_ = false;
  bool pluginsOpen_ = false;
  bool refusedOutput_ = false;
  bool subMenuOpen_ = false;
  int actionDepth_ = 0;
  Outcomes outcomes_;
  HANDLE gone_ = nullptr;  // set once the window is destroyed
  mutable std::atomic<uint64_t> settleAsked_{0};
  std::atomic<uint64_t> settled_{0};
  HANDLE settledEvent_ = nullptr;
};

}  // namespace keyfold_host
