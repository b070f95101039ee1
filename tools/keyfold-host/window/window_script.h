// A script in a window session (--window --script): each line acts on the
// window's own controls as a person would, through the system's messages:
//
//   menu            opens Plugins > Shortcuts (so the plug-in builds the
//                   sub-menu) and says its items as read back from the menu
//   pick ID         opens the sub-menu if it is closed, moves its highlight
//                   to the entry with the arrow keys and chooses it (Return)
//   type TEXT       puts TEXT into the open dialog's name field
//   ok, cancel      press the open dialog's OK or Cancel (ok also the OK of
//                   a message box in front)
//   yes, no         press the message box's Yes or No
//   choose PATH     the file selector's name field, then its Open button
//   choose-cancel   the file selector's Cancel
//   screenshot FILE the window's screen area as a PNG, with whatever is open
//   expect mark L   the checked item of the sub-menu, read back from the menu
//   expect field T  the open dialog's name field
//   expect box T    the text of the message box in front
//   expect rows N   the rows of the window's list of bindings
//   expect status T the status bar
//   expect fits     every text open lies within its control, in a font
//                   with its glyphs (fit_check.h)
//
// Every other line is the console's command, run by the Shell on the
// window's thread. The script runs on a thread of its own and hands each
// step to the window's thread (MainWindow::Call, Post); after each step it
// waits until the window has settled, so that a step that opens a menu,
// dialog, box or file selector has it open for the next line.
//
// When the script ends (or stops at an error), whatever is still open is
// closed as a cancelling person would close it, and then the window. One
// that was open at the script's end, without an error before, is an error.
#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "keyfold-host/command_table.h"
#include "keyfold-host/shell.h"
#include "keyfold-host/window/main_window.h"
#include "keyfold-host/window/window_user.h"

namespace keyfold_host {

class WindowScript {
 public:
  WindowScript(MainWindow& window, WindowUser& user, Shell& shell, std::istream& lines, std::ostream& out);
  ~WindowScript();
  WindowScript(const WindowScript&) = delete;
  WindowScript& operator=(const WindowScript&) = delete;

  // Starts the script's thread; the window must exist.
  void Start();
  // Waits for the thread, once the window has closed. The line at which the
  // script stopped with an error, or 0.
  int Finish();

 private:
  using Outcome = Shell::Outcome;
  using Arguments = std::vector<std::string>;
  struct Command {
    CommandSyntax syntax;
    Outcome (WindowScript::*run)(const Arguments&);
  };
  static const std::vector<Command>& Rows();
  static std::vector<CommandSyntax> Syntax();

  void Run();
  Outcome Line(const std::string& line);
  Outcome Error(const std::string& text);
  void Say(const std::string& text);
  // Settles the window and collects what the actions in it came to.
  Outcome Settled(Outcome outcome = Outcome::kGoOn);

  // What is in front, read on the window's thread.
  struct Front {
    bool menu = false;
    WindowUser::Shown::Kind kind = WindowUser::Shown::Kind::kBox;
    bool open = false;   // a dialog, box or file selector
    HWND window = nullptr;
    int32_t boxKind = 0;
    hostkit::DialogLayout layout;
  };
  Front ReadFront();
  // The open dialog's, box's or selector's window, or an error said.
  HWND Open(WindowUser::Shown::Kind kind, const std::string& command, Front* front = nullptr);
  Outcome Click(HWND dialog, int id);
  bool OpenSubMenu();
  void CloseMenu();
  std::vector<MainWindow::Item> ReadItems();
  // Closes what is still open; says so first when `complain`.
  void BackOut(bool complain);
  // A path of the script, relative to the folder the session started in:
  // the file selector moves the current folder while it is open.
  std::filesystem::path Resolved(const std::string& path) const;

  Outcome Menu(const Arguments&);
  Outcome Pick(const Arguments& arguments);
  Outcome Type(const Arguments& arguments);
  Outcome Ok(const Arguments&);
  Outcome Cancel(const Arguments&);
  Outcome Yes(const Arguments&);
  Outcome No(const Arguments&);
  Outcome Choose(const Arguments& arguments);
  Outcome ChooseCancel(const Arguments&);
  Outcome Screenshot(const Arguments& arguments);
  Outcome ExpectMark(const Arguments& arguments);
  Outcome ExpectField(const Arguments& arguments);
  Outcome ExpectBox(const Arguments& arguments);
  Outcome ExpectRows(const Arguments& arguments);
  Outcome ExpectStatus(const Arguments& arguments);
  Outcome ExpectFits(const Arguments&);

  MainWindow& window_;
  WindowUser& user_;
  Shell& shell_;
  std::istream& lines_;
  std::ostream& out_;
  std::filesystem::path startFolder_;
  std::thread thread_;
  int lineNumber_ = 0;
  int stoppedAt_ = 0;
};

}  // namespace keyfold_host
