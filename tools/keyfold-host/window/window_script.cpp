/*
 * Plays a person at the window from lines of text. A thread of its own reads each line, finds the
 * command in a table and acts mostly through posted messages, while state is read and output
 * written through the window's Call. Settled then waits for the window to take the command in and
 * collects an error or a wish to quit, so that the next line meets a finished state. Words the
 * table lacks go to the console's shell. When the lines end or one fails, BackOut closes what is
 * open and the window is asked to close.
 */
#include "keyfold-host/window/window_script.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "command/shortcuts_ids.h"
#include "hostkit/path_rules.h"
#include "hostkit/text_quote.h"
#include "keyfold-host/argument_words.h"
#include "keyfold-host/input_line.h"
#include "keyfold-host/window/fit_check.h"
#include "keyfold-host/window/message_box_form.h"
#include "keyfold-host/window/screenshot.h"
#include "keyfold-host/window/wide_text.h"

namespace keyfold_host {

using hostkit::Quoted;
using Kind = WindowUser::Shown::Kind;

namespace {

// How long the screen is given to show what the window drew, before a
// screenshot reads it: under X11 a window's pixels reach the screen a
// moment after they are drawn.
constexpr auto kPaintWait = std::chrono::milliseconds(300);

std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::kDialog:
      return "dialog";
    case Kind::kBox:
      return "message box";
    case Kind::kFileSelector:
      return "file selector";
  }
  return "window";
}

// RDW_UPDATENOW paints what is already marked as out of date and marks nothing more; TRUE keeps
// the enumeration going.
BOOL CALLBACK PaintNow(HWND window, LPARAM) {
  if (IsWindowVisible(window)) RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}

// The open dialog's first edit field.
HWND NameField(HWND dialog, const hostkit::DialogLayout& layout) {
  for (const hostkit::DialogElement& element : layout.elements) {
    if (element.kind == hostkit::DialogElement::Kind::kEdit) return GetDlgItem(dialog, element.id);
  }
  return nullptr;
}

}  // namespace

const std::vector<WindowScript::Command>& WindowScript::Rows() {
  using K = ArgumentKind;
  using N = ArgumentCount;
  using G = CommandGroup;
  // Stands before the table, which uses it when it is built at the first call.
  static const std::string kPickExample = "pick " + std::to_string(SUBID_SAVE_AS);
  static const std::vector<Command> kRows = {
      {{"menu", {}, G::kSession, "open Plugins > Shortcuts and list the sub-menu's items"}, &WindowScript::Menu},
      {{"pick", {{"ID", K::kNumber}}, G::kSession, "choose the sub-menu's entry ID in the menu", "an entry id",
        kPickExample},
       &WindowScript::Pick},
      {{"screenshot", {{"FILE", K::kVerbatim}}, G::kSession, "the window's screen area as a PNG file", "a file",
        "screenshot menu.png"},
       &WindowScript::Screenshot},
      {{"type", {{"TEXT", K::kVerbatim}}, G::kAnswer, "put TEXT into the open dialog's name field"}, &WindowScript::Type},
      {{"ok", {}, G::kAnswer, "press OK in the message box or dialog in front"}, &WindowScript::Ok},
      {{"cancel", {}, G::kAnswer, "press the open dialog's Cancel"}, &WindowScript::Cancel},
      {{"yes", {}, G::kAnswer, "press the message box's Yes"}, &WindowScript::Yes},
      {{"no", {}, G::kAnswer, "press the message box's No"}, &WindowScript::No},
      {{"choose", {{"PATH", K::kVerbatim}}, G::kAnswer, "open PATH in the file selector", "a path",
        "choose outside/elsewhere.shortcut"},
       &WindowScript::Choose},
      {{"choose-cancel", {}, G::kAnswer, "press the file selector's Cancel"}, &WindowScript::ChooseCancel},
      {{"expect mark", {{"LABEL|none", K::kMenuLabel, N::kRest}}, G::kCheck,
        "the sub-menu's checked item, read from the menu", "a label or none", "expect mark alpha"},
       &WindowScript::ExpectMark},
      {{"expect field", {{"TEXT", K::kText, N::kRest}}, G::kCheck, "the open dialog's name field", "a text",
        "expect field Rig v1.2"},
       &WindowScript::ExpectField},
      {{"expect box", {{"TEXT", K::kText, N::kRest}}, G::kCheck, "the text of the message box in front", "a text",
        "expect box Overwrite?"},
       &WindowScript::ExpectBox},
      {{"expect rows", {{"N", K::kNumber}}, G::kCheck, "the rows of the window's list of bindings", "a number",
        "expect rows 42"},
       &WindowScript::ExpectRows},
      {{"expect status", {{"TEXT", K::kText, N::kRest}}, G::kCheck, "the status bar's text", "a text",
        "expect status saved 42 bindings to shortcuts/alpha.shortcut"},
       &WindowScript::ExpectStatus},
      {{"expect fits", {}, G::kCheck,
        "every text of the menus, dialog and box open lies within its control, in a font with its glyphs"},
       &WindowScript::ExpectFits},
  };
  return kRows;
}

std::vector<CommandSyntax> WindowScript::Syntax() {
  std::vector<CommandSyntax> syntax;
  // The order of Rows() is kept, because Line uses the parser's row number as an index into that
  // table.
  for (const Command& command : Rows()) syntax.push_back(command.syntax);
  return syntax;
}

WindowScript::WindowScript(MainWindow& window, WindowUser& user, Shell& shell, std::istream& lines,
                           std::ostream& out)
    : window_(window), user_(user), shell_(shell), lines_(lines), out_(out) {
  std::error_code error;
  // Kept from the start, so that relative paths in the script go on meaning this folder if the
  // current one changes later.
  startFolder_ = std::filesystem::current_path(error);
}

std::filesystem::path WindowScript::Resolved(const std::string& path) const {
  // An absolute path replaces the start folder, a relative one is joined to it; make_preferred
  // turns each '/' into a backslash.
  return (startFolder_ / hostkit::paths::ToFileSystem(path)).make_preferred();
}

WindowScript::~WindowScript() {
  // Destroying a std::thread that is still joinable ends the program; after Finish there is
  // nothing left to join.
  if (thread_.joinable()) thread_.join();
}

void WindowScript::Start() { thread_ = std::thread([this] { Run(); }); }

int WindowScript::Finish() {
  // The join makes the thread's last write to stoppedAt_ visible here, so the number needs no
  // lock.
  if (thread_.joinable()) thread_.join();
  return stoppedAt_;
}

void WindowScript::Run() {
  // The first line is not read before the window has settled.
  Outcome outcome = Settled();
  while (outcome == Outcome::kGoOn) {
    const auto line = ReadInputLine(lines_);
    if (!line) break;
    // Counted before the line is looked at, so that lines without a command count too and the
    // number fits the script's text.
    ++lineNumber_;
    outcome = line->TooLong() ? Error(TooLongLine(*line)) : Line(line->text);
  }
  if (outcome == Outcome::kError) stoppedAt_ = lineNumber_;
  // After an error the script has already said why it stops, so closing what is left open adds no
  // second complaint.
  BackOut(outcome != Outcome::kError);
  // WM_CLOSE is posted, so the window handles it as a message of its own after this job and not
  // inside it.
  window_.Post([this] { PostMessageW(window_.Handle(), WM_CLOSE, 0, 0); });
}

WindowScript::Outcome WindowScript::Settled(Outcome outcome) {
  if (!window_.Settle()) return Error("the window did not settle; the script stops");
  MainWindow::Outcomes later;
  // What the actions left behind is fetched on the window's thread. An error among it overrides
  // the command's own result, while a quit replaces just kGoOn: a command that failed as the
  // session ended still counts as failed.
  if (!window_.Call([&] { later = window_.TakeOutcomes(); })) return Outcome::kError;
  if (later.error) return Outcome::kError;
  if (later.quit && outcome == Outcome::kGoOn) return Outcome::kQuit;
  return outcome;
}

void WindowScript::Say(const std::string& text) {
  // Written through the window's Call, as the session writes to the same stream from the window's
  // thread and the two must not mix.
  window_.Call([&] { out_ << text << "\n" << std::flush; });
}

WindowScript::Outcome WindowScript::Error(const std::string& text) {
  // Told and returned in one step, so that a command can end with `return Error(...)`.
  Say("error: " + text);
  return Outcome::kError;
}

WindowScript::Outcome WindowScript::Line(const std::string& rawLine) {
  const std::optional<CommandLine> command = ReadCommandLine(rawLine);
  if (!command) return Outcome::kGoOn;
  std::string line = rawLine;
  // A '\r' left over from a CRLF line ending would otherwise reach the shell as part of the last
  // word.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const CommandCall call = ParseCommandCall(Syntax(), command->split.word, command->split.afterWord);
  // An unknown form counts too, since a word such as "expect" may go on in a way that the shell
  // knows and this table does not. The action is posted and not called: it may open a dialog that
  // waits for a later line of this script, and a Call would wait for its end while that line
  // stayed unread.
  if (call.kind == CommandCall::Kind::kUnknownWord || call.kind == CommandCall::Kind::kUnknownForm) {
    // The console's command, which echoes itself.
    if (!window_.Post([this, line] { window_.RunAction([&] { return shell_.Run(line); }); })) {
      return Outcome::kError;
    }
    return Settled();
  }
  Say("> " + hostkit::Printable(command->echoed));
  if (call.kind == CommandCall::Kind::kMisfit) return Error(call.error);
  // `call.row` picks the member function out of the table, and Settled passes its outcome on once
  // the window is quiet.
  return Settled((this->*Rows()[call.row].run)(call.values));
}

WindowScript::Front WindowScript::ReadFront() {
  Front front;
  // Taken in one Call, so that the fields belong to the same moment. `open` can be true while
  // `window` is still null, for something whose window is not there yet; callers test both.
  window_.Call([&] {
    front.menu = window_.MenuOpen();
    const auto& shown = user_.ShownNow();
    if (shown.empty()) return;
    front.open = true;
    // The last one shown is the one in front, and the commands act on that one.
    front.kind = shown.back().kind;
    front.window = user_.WindowOf(shown.back());
    front.boxKind = shown.back().boxKind;
    front.layout = shown.back().layout;
  });
  return front;
}

HWND WindowScript::Open(Kind kind, const std::string& command, Front* read) {
  Front front = ReadFront();
  // The reason is told here, so callers just return kError on null. `read` is filled on success
  // alone.
  if (!front.open || front.kind != kind || !front.window) {
    Error("no " + KindName(kind) + " is open, so " + Quoted(command) + " was dropped" +
          (front.open ? " (the " + KindName(front.kind) + " is in front)" : ""));
    return nullptr;
  }
  const HWND window = front.window;
  if (read) *read = std::move(front);
  return window;
}

WindowScript::Outcome WindowScript::Click(HWND dialog, int id) {
  // What a click on the button sends its dialog.
  const HWND button = GetDlgItem(dialog, id);
  // Posted and not sent, because the button may open a further box, and a sent message would hold
  // the script until that was answered. MAKEWPARAM puts the id in the low word and the
  // notification in the high word.
  if (!PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button))) {
    return Error("the window is gone");
  }
  return Outcome::kGoOn;
}

std::vector<MainWindow::Item> WindowScript::ReadItems() {
  std::vector<MainWindow::Item> items;
  window_.Call([&] { items = window_.SubMenuItems(); });
  return items;
}

bool WindowScript::OpenSubMenu() {
  bool open = false, menu = false, command = false;
  window_.Call([&] {
    open = window_.SubMenuOpen();
    menu = window_.MenuOpen();
    command = window_.HasCommand();
  });
  // An open sub-menu is used as it is, so "menu" and then "pick" work on the same one.
  if (open) return true;
  if (!command) {
    Error("the plug-in has no command registered; there is no sub-menu");
    return false;
  }
  // Another open menu would take the keys posted below, so it is closed first.
  if (menu) CloseMenu();
  // Alt+P opens Plugins with its first entry, the command, highlighted;
  // the Right arrow opens that entry's sub-menu.
  PostMessageW(window_.Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'p');
  // The Right key must not be posted before the menu is up, or it would go to the window instead
  // of the menu.
  if (!window_.Settle()) return false;
  PostMessageW(window_.Handle(), WM_KEYDOWN, VK_RIGHT, 0);
  if (!window_.Settle()) return false;
  window_.Call([&] { open = window_.SubMenuOpen(); });
  if (!open) Error("the sub-menu did not open");
  return open;
}

void WindowScript::CloseMenu() {
  // EndMenu ends the menu of the thread that calls it, so it has to run on the window's thread.
  window_.Call([] { EndMenu(); });
  window_.Settle();
}

WindowScript::Outcome WindowScript::Menu(const Arguments&) {
  if (!OpenSubMenu()) return Outcome::kError;
  std::string listed;
  for (const MainWindow::Item& item : ReadItems()) {
    // Mark, id and text are parted by tabs: a checked entry 7 called alpha gives "x", "7",
    // "alpha", and a separator shows id 0.
    listed += std::string(item.checked ? "x" : ".") + "\t" + std::to_string(item.separator ? 0 : item.entryId) + "\t" +
              item.text + "\n";
  }
  window_.Call([&] { out_ << listed << std::flush; });
  return Outcome::kGoOn;
}

WindowScript::Outcome WindowScript::Pick(const Arguments& arguments) {
  // The dereference relies on the table's kNumber for ID, by which the parser is to turn away
  // anything else.
  const int32_t entry = *ParseId(arguments[0]);
  if (!OpenSubMenu()) return Outcome::kError;
  std::vector<MainWindow::Item> items = ReadItems();
  auto target = std::find_if(items.begin(), items.end(),
                             [&](const MainWindow::Item& item) { return !item.separator && item.entryId == entry; });
  if (target == items.end()) {
    // Closed before the error is told, so that the failed command leaves no menu behind.
    CloseMenu();
    return Error("the sub-menu has no entry " + arguments[0]);
  }
  // An index and not the iterator, because `items` is replaced after each key and the old iterator
  // would point into a vector that is gone.
  const auto position = target - items.begin();
  // Down moves the highlight to the next item, over separators and round
  // from the last to the first; as many steps as there are items reach any.
  for (std::size_t step = 0; step <= items.size(); ++step) {
    if (items[std::size_t(position)].hilited) {
      PostMessageW(window_.Handle(), WM_KEYDOWN, VK_RETURN, 0);
      return Outcome::kGoOn;
    }
    PostMessageW(window_.Handle(), WM_KEYDOWN, VK_DOWN, 0);
    if (!window_.Settle()) break;
    items = ReadItems();
    // The menu may have closed or changed under the keys, so the index is tested before it is used
    // again.
    if (std::size_t(position) >= items.size()) break;
  }
  CloseMenu();
  return Error("the highlight did not reach entry " + arguments[0]);
}

WindowScript::Outcome WindowScript::Type(const Arguments& arguments) {
  if (const auto why = WhyNotFieldText(arguments[0])) return Error(*why);
  Front front;
  const HWND dialog = Open(Kind::kDialog, "type " + arguments[0], &front);
  if (!dialog) return Outcome::kError;
  const HWND field = NameField(dialog, front.layout);
  if (!field) return Error("the dialog has no text field to type into");
  window_.Call([&] {
    SetWindowTextW(field, hostkit::ToUtf16(arguments[0]).c_str());
    // The caret after the text, where typing leaves it.
    SendMessageW(field, EM_SETSEL, GetWindowTextLengthW(field), GetWindowTextLengthW(field));
  });
  return Outcome::kGoOn;
}

WindowScript::Outcome WindowScript::Ok(const Arguments&) {
  const Front front = ReadFront();
  // A box is looked for first because "ok" fits both a box and a dialog. Anything else falls
  // through to Open, which says what is in front.
  if (front.open && front.kind == Kind::kBox && front.window) {
    // A box that asks yes or no is not answered by "ok"; the script has to name the answer.
    if (AsksYesOrNo(front.boxKind)) return Error("the message box asks yes or no, so \"ok\" was dropped");
    return Click(front.window, IDOK);
  }
  const HWND dialog = Open(Kind::kDialog, "ok");
  // The dialog's button carries the command's own id, where the box uses the system's IDOK.
  return dialog ? Click(dialog, KF_COMMAND_OK) : Outcome::kError;
}

WindowScript::Outcome WindowScript::Cancel(const Arguments&) {
  const HWND dialog = Open(Kind::kDialog, "cancel");
  return dialog ? Click(dialog, KF_COMMAND_CANCEL) : Outcome::kError;
}

WindowScript::Outcome WindowScript::Yes(const Arguments&) {
  Front front;
  const HWND box = Open(Kind::kBox, "yes", &front);
  if (!box) return Outcome::kError;
  // The reverse of the test in Ok: a box that merely tells something has no Yes to press.
  if (!AsksYesOrNo(front.boxKind)) return Error("the message box asks nothing, so \"yes\" was dropped");
  return Click(box, IDYES);
}

WindowScript::Outcome WindowScript::No(const Arguments&) {
  Front front;
  const HWND box = Open(Kind::kBox, "no", &front);
  if (!box) return Outcome::kError;
  if (!AsksYesOrNo(front.boxKind)) return Error("the message box asks nothing, so \"no\" was dropped");
  return Click(box, IDNO);
}

WindowScript::Outcome WindowScript::Choose(const Arguments& arguments) {
  const HWND selector = Open(Kind::kFileSelector, "choose " + arguments[0]);
  if (!selector) return Outcome::kError;
  // A full path, so that the folder the selector happens to show does not matter.
  const std::wstring path = Resolved(arguments[0]).wstring();
  window_.Call([&] {
    // The file name is a combo box in the selectors of today, an edit
    // field in older ones.
    const int field = GetDlgItem(selector, cmb13) ? cmb13 : edt1;
    // SendMessageW returns after the selector has taken the text, so `path` can be a local string.
    SendMessageW(selector, CDM_SETCONTROLTEXT, field, reinterpret_cast<LPARAM>(path.c_str()));
  });
  return Click(selector, IDOK);
}

WindowScript::Outcome WindowScript::ChooseCancel(const Arguments&) {
  const HWND selector = Open(Kind::kFileSelector, "choose-cancel");
  return selector ? Click(selector, IDCANCEL) : Outcome::kError;
}

WindowScript::Outcome WindowScript::Screenshot(const Arguments& arguments) {
  // Three waits in order: the window settles, its pending painting is done, and the screen gets
  // time to show it. Without them the picture could show an earlier state.
  if (!window_.Settle()) return Outcome::kError;
  // Whatever is still to be painted is painted now, the open menu, dialog
  // or box with the rest.
  window_.Call([] {
    // The enumeration covers the windows of the calling thread, so it must run inside Call; from
    // the script's thread it would not find them.
    EnumThreadWindows(GetCurrentThreadId(), PaintNow, 0);
  });
  // The script's thread sleeps, and the window goes on handling its messages meanwhile.
  std::this_thread::sleep_for(kPaintWait);
  ScreenshotOutcome written = ScreenshotOutcome::kFailed;
  std::string why;
  RECT area{};
  // The area is read in the same Call as the pixels, so the window cannot move between the two.
  window_.Call([&] {
    area = window_.ScreenArea();
    written = WriteScreenshot(area, Resolved(arguments[0]), window_.Owned(), why);
  });
  // Noted apart from the error, because RunWindowSession then returns -1 in place of the line
  // number.
  if (written == ScreenshotOutcome::kRefused) window_.NoteRefusedOutput();
  if (written != ScreenshotOutcome::kWritten) return Error("screenshot: " + arguments[0] + " was not written: " + why);
  Say("screenshot: " + hostkit::Printable(arguments[0]) + " (" + std::to_string(area.right - area.left) + "x" +
      std::to_string(area.bottom - area.top) + ")");
  return Outcome::kGoOn;
}

WindowScript::Outcome WindowScript::ExpectMark(const Arguments& arguments) {
  bool wasOpen = false;
  // Remembered so that the check leaves the menu as it found it: one opened just for the reading
  // is closed again.
  window_.Call([&] { wasOpen = window_.SubMenuOpen(); });
  if (!OpenSubMenu()) return Outcome::kError;
  std::string marked;
  for (const MainWindow::Item& item : ReadItems()) {
    // Every checked item is listed, so two marks read as both labels with a comma between and do
    // not match one expected label.
    if (item.checked) marked += (marked.empty() ? "" : ", ") + Quoted(item.text);
  }
  if (!wasOpen) CloseMenu();
  // `none` stays without quotes on both sides, which keeps "no mark" apart from an item whose
  // label is that word.
  const std::string expected = arguments[0] == kNone ? std::string(kNone) : Quoted(arguments[0]);
  // Starts as an error, so a Call that does not run its job makes the check fail and not pass.
  Outcome outcome = Outcome::kError;
  window_.Call([&] { outcome = shell_.Expected("the mark on", expected, marked.empty() ? std::string(kNone) : marked); });
  return outcome;
}

WindowScript::Outcome WindowScript::ExpectField(const Arguments& arguments) {
  Front front;
  const HWND dialog = Open(Kind::kDialog, "expect field " + arguments[0], &front);
  if (!dialog) return Outcome::kError;
  Outcome outcome = Outcome::kError;
  window_.Call([&] {
    const HWND field = NameField(dialog, front.layout);
    // A dialog without an edit field is compared as the bare words "no field", so the check fails
    // even when an empty text is expected.
    outcome = shell_.Expected("the dialog's field", Quoted(arguments[0]),
                              field ? Quoted(WindowText(field)) : std::string("no field"));
  });
  return outcome;
}

WindowScript::Outcome WindowScript::ExpectBox(const Arguments& arguments) {
  const HWND box = Open(Kind::kBox, "expect box " + arguments[0]);
  if (!box) return Outcome::kError;
  Outcome outcome = Outcome::kError;
  window_.Call([&] {
    // The text is read from the control inside the box, since the box window's own text is its
    // caption.
    outcome = shell_.Expected("the message box saying", Quoted(arguments[0]),
                              Quoted(WindowText(GetDlgItem(box, kBoxTextId))));
  });
  return outcome;
}

WindowScript::Outcome WindowScript::ExpectRows(const Arguments& arguments) {
  Outcome outcome = Outcome::kError;
  window_.Call([&] {
    // The count comes from the list control itself, so the check covers what the window shows and
    // not what the host holds.
    const int rows = ListView_GetItemCount(window_.ListView());
    outcome = shell_.Expected("the list with", arguments[0] + " rows", std::to_string(rows) + " rows");
  });
  return outcome;
}

WindowScript::Outcome WindowScript::ExpectStatus(const Arguments& arguments) {
  Outcome outcome = Outcome::kError;
  window_.Call([&] {
    outcome = shell_.Expected("the status bar saying", Quoted(arguments[0]), Quoted(window_.StatusText()));
  });
  return outcome;
}

WindowScript::Outcome WindowScript::ExpectFits(const Arguments&) {
  FitCheck check;
  window_.Call([&] {
    window_.CheckFits(check);
    // All that is shown is checked and not just the front one, so a dialog under a message box is
    // measured too.
    for (const WindowUser::Shown& shown : user_.ShownNow()) {
      // The file selector is the system's, laid out by it.
      if (shown.kind == Kind::kFileSelector || !shown.dialog) continue;
      CheckDialog(check, shown.kind == Kind::kBox ? "the message box" : "the dialog " + Quoted(shown.layout.title),
                  shown.dialog, shown.owner);
    }
  });
  const std::vector<std::string>& problems = check.Problems();
  if (problems.empty()) {
    Say("expect: every text fits and has its glyphs (" + check.Summary() + ")");
    return Outcome::kGoOn;
  }
  std::string listed;
  // Each problem gets an indented line of its own under the one error.
  for (const std::string& problem : problems) listed += "\n  " + hostkit::Printable(problem);
  return Error("expected every text to fit and to have its glyphs (" + check.Summary() + "), and " +
               std::to_string(problems.size()) + (problems.size() == 1 ? " thing does" : " things do") +
               " not:" + listed);
}

void WindowScript::BackOut(bool complain) {
  // A few rounds: closing a dialog may first need its Cancel, then its close box.
  for (int round = 0; round < 8; ++round) {
    // Read anew each round, as closing one thing may uncover another beneath it or bring up a box.
    const Front front = ReadFront();
    if (!front.open && !front.menu) return;
    if (!front.open) {  // a menu left open asks nothing
      CloseMenu();
      continue;
    }
    if (complain) {
      // Said once, for whatever is in front first. Setting stoppedAt_ to the last line read makes
      // the session report the script as failed.
      Say("error: the script ends while the " + KindName(front.kind) +
          " is open; the host closes it as a person who cancels would");
      stoppedAt_ = lineNumber_;
      complain = false;
    }
    // Something is shown but its window is not there yet, so this round just waits.
    if (!front.window) {
      window_.Settle();
      continue;
    }
    switch (front.kind) {
      case Kind::kBox:
        // A question is answered with No; a box that asks nothing has its OK pressed.
        Click(front.window, AsksYesOrNo(front.boxKind) ? IDNO : IDOK);
        break;
      case Kind::kDialog:
        // Cancel is tried in the first round alone. A dialog met in a later round, whether it
        // outlasted its Cancel or was uncovered since, gets WM_CLOSE.
        if (round == 0) {
          Click(front.window, KF_COMMAND_CANCEL);
        } else {
          PostMessageW(front.window, WM_CLOSE, 0, 0);
        }
        break;
      case Kind::kFileSelector:
        Click(front.window, IDCANCEL);
        break;
    }
    // The click was just posted, so the window must deal with it before the next round looks
    // again.
    window_.Settle();
  }
}

}  // namespace keyfold_host
