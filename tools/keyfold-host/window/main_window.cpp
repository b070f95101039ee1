/*
 * Shows the host's state in a window, redraws it after each action, and lets another thread drive
 * it by messages. Create makes the menus and then the window; Procedure ties the handle to the
 * object at WM_NCCREATE and passes messages on to Handle. Opening the sub-menu and choosing an
 * item both go through RunAction, which collects the outcome and ends in Refresh. Drawn menu items
 * point into two deques, so the items must leave a menu before its deque is cleared. Call and Post
 * carry functions to kWorkMessage, while Settle sends a counted message round the queue and waits
 * for it.
 */
#include "keyfold-host/window/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "hostkit/path_rules.h"
#include "hostkit/text_quote.h"
#include "keyfold-host/set_view.h"
#include "keyfold-host/window/system_fonts.h"
#include "hostkit/utf16.h"
#include "keyfold-host/window/window_user.h"

namespace keyfold_host {
namespace {

constexpr wchar_t kClassName[] = L"KeyfoldHostWindow";
// The window's size, fixed so that screenshots of it are alike; the file
// selector and the dialogs fit inside it.
constexpr int kWidth = 720;
constexpr int kHeight = 480;

// The sub-menu's items have these command ids, by position; the menu's
// WM_COMMAND carries 16 bits of them.
constexpr UINT kFirstItem = 0x1000;
// The count is 0xEFFF, so the last position gives the id 0x1000 + 0xEFFE = 0xFFFE, which still
// fits the 16 bits of WM_COMMAND.
constexpr std::size_t kMostItems = 0xFFFF - kFirstItem;

// The script thread's messages to the window: run a function (wParam 1 when
// it was posted and is the window's to delete), and settle (wParam rounds to
// go, lParam the request's number).
constexpr UINT kWorkMessage = WM_APP + 1;
constexpr UINT kSettleMessage = WM_APP + 2;
// Each round lets the window handle what was posted before it, and what that
// posted in turn (a menu posts its WM_COMMAND as it closes).
constexpr WPARAM kSettleRounds = 3;
// Bounds one whole call of Settle, not each wait inside it.
constexpr DWORD kSettleTimeoutMs = 30000;

// A label as the menus show it, with controls and marks of direction shown
// as escapes.
std::wstring MenuText(const std::string& label) { return hostkit::ToUtf16(hostkit::Printable(label)); }

// The icon at the menu's size, each target pixel the average of the source
// pixels it covers, with its colours premultiplied by alpha as menus draw it.
HBITMAP MenuIcon(const IconImage& icon) {
  // An icon without pixels gives no bitmap, which also keeps the loops below from reading an empty
  // buffer.
  if (icon.width == 0 || icon.height == 0) return nullptr;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = kMenuIconSide;
  // A negative height makes the rows run from the top down, so that row y of the target is row y
  // of the icon. Rows of 32-bit pixels need no padding, which the plain index into `target` relies
  // on.
  format.bmiHeader.biHeight = -kMenuIconSide;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* target = static_cast<std::uint8_t*>(bits);
  for (int y = 0; y < kMenuIconSide; ++y) {
    for (int x = 0; x < kMenuIconSide; ++x) {
      // Each target pixel covers at least one source pixel, so the division by `count` is never by
      // zero. If the side were 16, a 32 pixel wide icon would give column 3 the source columns 6
      // and 7, and an 8 pixel wide one would give columns 2 and 3 both source column 1.
      const std::uint32_t left = x * icon.width / kMenuIconSide, right = std::max((x + 1) * icon.width / kMenuIconSide, left + 1);
      const std::uint32_t top = y * icon.height / kMenuIconSide, bottom = std::max((y + 1) * icon.height / kMenuIconSide, top + 1);
      std::uint32_t sum[4] = {};
      for (std::uint32_t sy = top; sy < bottom; ++sy) {
        for (std::uint32_t sx = left; sx < right; ++sx) {
          const std::uint8_t* pixel = &icon.bgra[4 * (std::size_t(sy) * icon.width + sx)];
          // Colours are scaled by alpha before they are averaged, so transparent pixels add no
          // colour: 200 at alpha 128 adds 100. Alpha itself is summed as it is.
          for (int c = 0; c < 4; ++c) sum[c] += c < 3 ? pixel[c] * pixel[3] / 255 : pixel[c];
        }
      }
      const std::uint32_t count = (right - left) * (bottom - top);
      for (int c = 0; c < 4; ++c) target[4 * (y * kMenuIconSide + x) + c] = std::uint8_t(sum[c] / count);
    }
  }
  return bitmap;
}

}  // namespace

// `gone_` resets by hand, so once set it answers every later wait. `settledEvent_` resets itself
// with each wait it ends, so a waiter must look at `settled_` to learn which request was meant.
MainWindow::MainWindow(Parts parts)
    : parts_(std::move(parts)),
      gone_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      settledEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

// The window may be gone already, as `window_` keeps its value after WM_DESTROY. Destroying it
// here runs that message at once, which still uses `pluginsMenu_` and `gone_`, so the handles are
// closed afterwards. This must run on the window's own thread, the only one that can destroy it.
MainWindow::~MainWindow() {
  if (IsWindow(window_)) DestroyWindow(window_);
  // The menu bar went with the window; the sub-menu was taken out of it first.
  if (subMenu_) DestroyMenu(subMenu_);
  if (iconBitmap_) DeleteObject(iconBitmap_);
  CloseHandle(gone_);
  CloseHandle(settledEvent_);
}

bool MainWindow::Create(std::string& why) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kClassName;
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  // A class registered earlier in this process is taken as it is, so a second window can be
  // created.
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    why = "the window class cannot be registered (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  HMENU bar = CreateMenu();
  pluginsMenu_ = CreatePopupMenu();
  subMenu_ = CreatePopupMenu();
  // The bar's own item is the system's: the host's text, drawn in its menu font.
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(pluginsMenu_), L"&Plugins");
  iconBitmap_ = MenuIcon(parts_.icon);
  const std::string title =
      std::string(kWindowProgramName) + " - " + hostkit::paths::FromFileSystem(parts_.host.UserFolder());
  // Messages reach Handle before this call returns, so the menus exist by now. `this` travels in
  // the creation data to Procedure.
  window_ = CreateWindowExW(0, kClassName, hostkit::ToUtf16(title).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight, nullptr, bar,
                            GetModuleHandleW(nullptr), this);
  if (!window_) {
    why = "the window cannot be created (error " + std::to_string(GetLastError()) + ")";
    // A menu belongs to a window only once there is one. Destroying the bar takes the Plugins menu
    // with it; the sub-menu is not attached yet and is left to the destructor.
    DestroyMenu(bar);
    return false;
  }
  // Needs the list and the status bar, which WM_CREATE made during the call above.
  Refresh();
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  return true;
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Set here and not from CreateWindowExW's result, because WM_CREATE already needs `window_` as
    // the parent of the children.
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // A few messages come before WM_NCCREATE, when no object is stored yet; those get the system's
  // default handling.
  return self ? self->Handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CreateChildren();
      return 0;
    case WM_SIZE:
      FitChildren();
      return 0;
    case WM_ENTERMENULOOP:
      menuOpen_ = true;
      return 0;
    case WM_EXITMENULOOP:
      // Leaving the menu loop clears all three flags together, whichever popups were still marked
      // open.
      menuOpen_ = pluginsOpen_ = subMenuOpen_ = false;
      return 0;
    case WM_INITMENUPOPUP:
      if (reinterpret_cast<HMENU>(wParam) == pluginsMenu_) pluginsOpen_ = true;
      // This message comes before the popup is shown, so items put in now are the ones the person
      // sees.
      if (reinterpret_cast<HMENU>(wParam) == subMenu_) {
        subMenuOpen_ = true;
        BuildSubMenu();
      }
      return 0;
    case WM_UNINITMENUPOPUP:
      if (reinterpret_cast<HMENU>(wParam) == pluginsMenu_) pluginsOpen_ = false;
      if (reinterpret_cast<HMENU>(wParam) == subMenu_) subMenuOpen_ = false;
      return 0;
    case WM_MEASUREITEM: {
      auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // `itemData` is the address AppendDrawn stored. Controls and items without such an address
      // go to the default handling.
      if (measure.CtlType != ODT_MENU || measure.itemData == 0) break;
      MeasureItem(*reinterpret_cast<const OwnerDrawnItem*>(measure.itemData), measure);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (draw.CtlType != ODT_MENU || draw.itemData == 0) break;
      DrawItem(*reinterpret_cast<const OwnerDrawnItem*>(draw.itemData), draw);
      return TRUE;
    }
    case WM_COMMAND:
      // Both zero checks let only menu commands through, not controls or accelerators. Id 0x1002
      // picks position 2; the grayed placeholders have id 0 and fall below kFirstItem.
      if (lParam == 0 && HIWORD(wParam) == 0 && LOWORD(wParam) >= kFirstItem) Pick(LOWORD(wParam) - kFirstItem);
      return 0;
    case kWorkMessage: {
      auto* work = reinterpret_cast<std::function<void()>*>(lParam);
      (*work)();
      // With wParam 0 the function lives on the stack of the thread waiting in Call, so deleting
      // it here would corrupt that caller.
      if (wParam != 0) delete work;
      return 0;
    }
    case kSettleMessage:
      // Posting again puts the message behind whatever was queued meanwhile. A request starting at
      // 3 comes back as 2 and then 1, and only the third handling reports it settled.
      if (wParam > 1) {
        PostMessageW(window_, kSettleMessage, wParam - 1, lParam);
      } else {
        // The maximum keeps the number from going back. It is stored before the event is set, so a
        // woken waiter reads the new value.
        settled_ = std::max<uint64_t>(settled_.load(), uint64_t(lParam));
        SetEvent(settledEvent_);
      }
      return 0;
    case WM_DESTROY:
      // The menu bar is destroyed with the window, and with it every menu
      // it holds; the sub-menu is kept for the destructor.
      while (GetMenuItemCount(pluginsMenu_) > 0) RemoveMenu(pluginsMenu_, 0, MF_BYPOSITION);
      // Wakes a thread waiting in Settle, which then answers false instead of running into its
      // time limit.
      SetEvent(gone_);
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

// The children start with no size; FitChildren places them at WM_SIZE.
void MainWindow::CreateChildren() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                            window_, nullptr, instance, nullptr);
  list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                          0, 0, 0, 0, window_, nullptr, instance, nullptr);
  ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const struct {
    const wchar_t* name;
    int width;
  } columns[] = {{L"Chord", 140}, {L"Command", 300}, {L"Group", 200}};
  for (int i = 0; i < 3; ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(columns[i].name);
    column.cx = columns[i].width;
    column.iSubItem = i;
    ListView_InsertColumn(list_, i, &column);
  }
}

void MainWindow::FitChildren() {
  // A WM_SIZE that comes before both children exist has nothing to place.
  if (!status_ || !list_) return;
  // The status bar places itself along the bottom when it gets WM_SIZE, so its height is read only
  // after that. With a client area 420 high and a bar of 22, the list gets 398.
  SendMessageW(status_, WM_SIZE, 0, 0);
  RECT client{}, status{};
  GetClientRect(window_, &client);
  GetWindowRect(status_, &status);
  MoveWindow(list_, 0, 0, client.right, client.bottom - (status.bottom - status.top), TRUE);
}

void MainWindow::Refresh() {
  ShowCommand();
  ShowTable();
  const std::wstring status = hostkit::ToUtf16(parts_.files.LastReport());
  const HFONT font = parts_.fonts.For({status});
  if (font != statusFont_) {
    statusFont_ = font;
    SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The bar's height follows its font, so the list above it has to be fitted again.
    FitChildren();
  }
  SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(status.c_str()));
}

void MainWindow::AppendDrawn(HMENU menu, UINT id, UINT state, HMENU subMenu, OwnerDrawnItem look) {
  // A deque leaves its elements where they are when one is added at the end, so the addresses held
  // by earlier items stay good. A vector could move them.
  std::deque<OwnerDrawnItem>& looks = menu == subMenu_ ? subMenuLooks_ : commandLooks_;
  looks.push_back(std::move(look));
  OwnerDrawnItem& kept = looks.back();
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  // The text too, so that the menu can be read back as it shows.
  item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_DATA | (subMenu ? MIIM_SUBMENU : 0);
  item.fType = MFT_OWNERDRAW;
  item.wID = id;
  item.fState = state;
  item.dwTypeData = kept.text.data();
  item.dwItemData = reinterpret_cast<ULONG_PTR>(&kept);
  item.hSubMenu = subMenu;
  InsertMenuItemW(menu, UINT(GetMenuItemCount(menu)), TRUE, &item);
}

// Fills the Plugins menu with one entry, or with a grayed note when the runner's command is not
// registered. Id 0 stands for no command; as `shownCommand_` starts at 0 too, the item count is
// what makes the first call fill the menu. A call skipped because a menu is open leaves
// `shownCommand_` alone, so a later Refresh catches up.
void MainWindow::ShowCommand() {
  const hostkit::RegisteredCommand* command = parts_.host.Commands().Find(parts_.runner.CommandId());
  const int32_t id = command ? command->id : 0;
  // Not while a menu is open: its entry is what the person is looking at.
  if ((id == shownCommand_ && GetMenuItemCount(pluginsMenu_) > 0) || menuOpen_) return;
  while (GetMenuItemCount(pluginsMenu_) > 0) RemoveMenu(pluginsMenu_, 0, MF_BYPOSITION);
  // The items were taken out with RemoveMenu, not DeleteMenu, which would have destroyed the
  // sub-menu along with its entry. Only now does nothing point at the old looks.
  commandLooks_.clear();
  shownCommand_ = id;
  if (!command) {
    const std::wstring none = L"(no command registered)";
    AppendDrawn(pluginsMenu_, 0, MFS_GRAYED, nullptr, {none, parts_.fonts.For({none})});
    return;
  }
  const std::wstring name = MenuText(command->name);
  AppendDrawn(pluginsMenu_, 0, 0, subMenu_,
              {name, parts_.fonts.For({name}), command->hasIcon ? iconBitmap_ : nullptr});
}

void MainWindow::ShowTable() {
  const std::vector<hostkit::Shortcut>& bindings = parts_.host.Shortcuts().Bindings();
  // An unset `shownTable_` means nothing was shown yet, so the first call goes through even for an
  // empty table.
  if (shownTable_ && *shownTable_ == bindings) return;
  // Drawing stays off while the rows are replaced, so the list does not flicker; it is switched on
  // and repainted as a whole at the end.
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(list_);
  std::vector<std::wstring> shown;
  for (const GroupedBinding& grouped : GroupBindings(bindings)) {
    // The texts lie in one flat list, three for each row, so that a single font can be picked for
    // all of them.
    for (const std::string& text : {grouped.binding.chord, hostkit::Printable(grouped.binding.command), grouped.group}) {
      shown.push_back(hostkit::ToUtf16(text));
    }
  }
  const HFONT font = parts_.fonts.For(shown);
  if (font != listFont_) {
    listFont_ = font;
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  int row = 0;
  // Written as `i + 2 < size` because `size - 2` would wrap round for an empty table. Two bindings
  // give six texts, and rows starting at 0 and 3.
  for (std::size_t i = 0; i + 2 < shown.size(); i += 3) {
    std::wstring texts[] = {shown[i], shown[i + 1], shown[i + 2]};
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = texts[0].data();
    ListView_InsertItem(list_, &item);
    ListView_SetItemText(list_, row, 1, texts[1].data());
    ListView_SetItemText(list_, row, 2, texts[2].data());
    ++row;
  }
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
  shownTable_ = bindings;
}

void MainWindow::BuildSubMenu() {
  while (GetMenuItemCount(subMenu_) > 0) DeleteMenu(subMenu_, 0, MF_BYPOSITION);
  // Cleared after the items are deleted, since those pointed at these looks.
  subMenuLooks_.clear();
  itemEntries_.clear();
  if (shownCommand_ == 0) return;
  // The plug-in's hook runs as an action, so an exception from it is caught and counted as an
  // error, and the window is refreshed. That Refresh leaves the Plugins menu alone while the menu
  // is open.
  RunAction([&] {
    hostkit::SubMenu menu = parts_.host.Commands().BuildSubMenu(shownCommand_);
    if (!menu.built) {
      const std::wstring none = L"(the plug-in built no sub-menu)";
      AppendDrawn(subMenu_, 0, MFS_GRAYED, nullptr, {none, parts_.fonts.For({none})});
      itemEntries_.push_back(0);
      parts_.shell.MenuShown({});
      return Shell::Outcome::kGoOn;
    }
    // Entries beyond this would get ids that do not fit WM_COMMAND.
    if (menu.entries.size() > kMostItems) menu.entries.resize(kMostItems);
    std::vector<std::wstring> labels;
    for (const hostkit::MenuEntry& entry : menu.entries) {
      if (!entry.IsSeparator()) labels.push_back(MenuText(entry.Text()));
    }
    const HFONT font = parts_.fonts.For(labels);
    // Counts labels only, while `position` counts separators too. For A, separator, B the ids are
    // 0x1000 and 0x1002, and the labels are 0 and 1.
    std::size_t label = 0;
    for (const hostkit::MenuEntry& entry : menu.entries) {
      const UINT position = UINT(itemEntries_.size());
      itemEntries_.push_back(entry.id);
      if (entry.IsSeparator()) {
        AppendMenuW(subMenu_, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      AppendDrawn(subMenu_, kFirstItem + position, entry.Checked() ? MFS_CHECKED : MFS_UNCHECKED, nullptr,
                  {labels[label++], font});
    }
    // Hands the entries over last, as the loops above still read them.
    parts_.shell.MenuShown(std::move(menu.entries));
    return Shell::Outcome::kGoOn;
  });
}

// `item` is a position in the sub-menu. Separators have their place in `itemEntries_` too, so
// positions there match those in the menu.
void MainWindow::Pick(int item) {
  if (item < 0 || std::size_t(item) >= itemEntries_.size()) return;
  const int32_t entry = itemEntries_[std::size_t(item)];
  RunAction([&] { return parts_.shell.Pick(entry); });
}

void MainWindow::RunAction(const std::function<Shell::Outcome()>& action) {
  // Actions can nest: one that runs a modal loop lets the window handle messages that start
  // another.
  ++actionDepth_;
  // Starts as an error, so an action that throws is counted as one.
  Shell::Outcome outcome = Shell::Outcome::kError;
  try {
    outcome = action();
  } catch (...) {
    // Nothing may unwind through the system's window procedures.
  }
  --actionDepth_;
  if (outcome == Shell::Outcome::kError) outcomes_.error = true;
  if (outcome == Shell::Outcome::kQuit) outcomes_.quit = true;
  // Only the outermost action reports, once the depth is back to 0. WM_CLOSE is posted, not sent,
  // so the window outlives the Refresh below.
  if (actionDepth_ == 0 && parts_.afterAction && !parts_.afterAction()) {
    outcomes_.error = true;
    PostMessageW(window_, WM_CLOSE, 0, 0);
  }
  Refresh();
}

// Taking the outcomes also resets them, so each error or quit is told once.
MainWindow::Outcomes MainWindow::TakeOutcomes() { return std::exchange(outcomes_, Outcomes{}); }

std::vector<MainWindow::Item> MainWindow::SubMenuItems() const {
  std::vector<Item> items;
  const int count = GetMenuItemCount(subMenu_);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    // With no buffer given, this call only tells the length, without the terminator. A text of 5
    // characters then gets a buffer of 6, and the second call sets `cch` back to 5.
    GetMenuItemInfoW(subMenu_, UINT(i), TRUE, &info);
    std::wstring text(info.cch + 1, L'\0');
    info.dwTypeData = text.data();
    info.cch = UINT(text.size());
    GetMenuItemInfoW(subMenu_, UINT(i), TRUE, &info);
    text.resize(info.cch);
    Item item;
    item.entryId = std::size_t(i) < itemEntries_.size() ? itemEntries_[std::size_t(i)] : 0;
    item.separator = (info.fType & MFT_SEPARATOR) != 0;
    item.checked = (info.fState & MFS_CHECKED) != 0;
    item.hilited = (info.fState & MFS_HILITE) != 0;
    item.text = hostkit::ToUtf8(text);
    items.push_back(std::move(item));
  }
  return items;
}

std::string MainWindow::StatusText() const {
  // The low word is the length; the high word tells how the text is drawn.
  const auto length = LOWORD(SendMessageW(status_, SB_GETTEXTLENGTHW, 0, 0));
  std::wstring text(std::size_t(length) + 1, L'\0');
  SendMessageW(status_, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return hostkit::ToUtf8(text);
}

// Measures each drawn item's text against the room TextArea leaves it in the item's rectangle.
// Separators, and items without a look or a rectangle, are passed over.
void MainWindow::CheckMenu(FitCheck& check, HMENU menu, const std::string& name) const {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    RECT area{};
    if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &info) || (info.fType & MFT_SEPARATOR) != 0 || info.dwItemData == 0 ||
        !GetMenuItemRect(window_, menu, UINT(i), &area)) {
      continue;
    }
    const auto& look = *reinterpret_cast<const OwnerDrawnItem*>(info.dwItemData);
    const RECT room = TextArea(look, area);
    // An ampersand is measured as a character here, while the bar's texts in CheckFits use it to
    // mark the access key.
    check.Text(name + "'s item " + std::to_string(i + 1), look.text, look.font, DT_SINGLELINE | DT_NOPREFIX,
               SIZE{room.right - room.left, room.bottom - room.top});
  }
}

void MainWindow::CheckFits(FitCheck& check) const {
  // The bar's items, in the font the system draws them in.
  const HMENU bar = GetMenu(window_);
  const HFONT menuFont = MenuFont();
  for (int i = 0, count = GetMenuItemCount(bar); i < count; ++i) {
    wchar_t text[256] = {};
    const int length = GetMenuStringW(bar, UINT(i), text, 256, MF_BYPOSITION);
    RECT area{};
    if (length <= 0 || !GetMenuItemRect(window_, bar, UINT(i), &area)) continue;
    check.Text("the menu bar's item " + std::to_string(i + 1), std::wstring_view(text, std::size_t(length)), menuFont,
               DT_SINGLELINE, SIZE{area.right - area.left, area.bottom - area.top});
  }
  if (pluginsOpen_) CheckMenu(check, pluginsMenu_, "the Plugins menu");
  if (subMenuOpen_) CheckMenu(check, subMenu_, "the sub-menu");
}

RECT MainWindow::ScreenArea() const {
  RECT area{};
  GetWindowRect(window_, &area);
  return area;
}

// SendMessageW returns after the window's thread has run the function, so `running` and `ran` can
// live on this stack. If the window is gone nothing runs and `ran` stays false.
bool MainWindow::Call(const std::function<void()>& work) const {
  bool ran = false;
  std::function<void()> running = [&] {
    work();
    ran = true;
  };
  SendMessageW(window_, kWorkMessage, 0, reinterpret_cast<LPARAM>(&running));
  return ran;
}

bool MainWindow::Post(std::function<void()> work) const {
  auto* posted = new std::function<void()>(std::move(work));
  // A successful post passes ownership to the kWorkMessage handler; after a failed one the
  // function is still ours to delete.
  if (PostMessageW(window_, kWorkMessage, 1, reinterpret_cast<LPARAM>(posted))) return true;
  delete posted;
  return false;
}

// Must be called from a thread other than the window's, which would otherwise wait for itself.
bool MainWindow::Settle() const {
  const uint64_t request = ++settleAsked_;
  if (!PostMessageW(window_, kSettleMessage, kSettleRounds, LPARAM(request))) return false;
  const ULONGLONG deadline = GetTickCount64() + kSettleTimeoutMs;
  // The event may be left over from an earlier request that timed out, so the number decides and
  // the loop waits again. A later request that has settled satisfies this one too.
  while (settled_ < request) {
    const ULONGLONG now = GetTickCount64();
    // Checked before the subtraction below, which would wrap round past the deadline.
    if (now >= deadline) return false;
    const HANDLE events[] = {settledEvent_, gone_};
    // Only the first handle counts as success; `gone_`, a timeout and a failed wait all answer
    // false.
    if (WaitForMultipleObjects(2, events, FALSE, DWORD(deadline - now)) != WAIT_OBJECT_0) return false;
  }
  return true;
}

}  // namespace keyfold_host
