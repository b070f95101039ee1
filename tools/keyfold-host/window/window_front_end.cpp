/*
 * Tests whether a window can be made, makes the user object, and runs a session by building the
 * main window, tying it to the session's files and transcript and pumping messages until the loop
 * ends. A script, when there is one, runs on its own thread beside that loop and is joined after
 * it. The session's user must come from MakeWindowUser, because RunWindowSession casts it back to
 * that type unchecked.
 */
#include "keyfold-host/window/window_front_end.h"

#include "hostkit/windows_headers.h"
#include <commctrl.h>
#include <objbase.h>

#include <optional>

#include "keyfold-host/sets.h"
#include "keyfold-host/window/main_window.h"
#include "hostkit/utf16.h"
#include "keyfold-host/window/window_script.h"
#include "keyfold-host/window/window_user.h"

namespace keyfold_host {
namespace {

// Wine's ntdll exports this function and Windows' own does not.
bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::optional<std::wstring> Environment(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  // This size counts the terminator and the second call's result does not: for ":0" it is 3, and
  // the value is cut to 2.
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

// COM for the thread's time in the window: the file selector and the
// screenshots' encoder need it.
class ComApartment {
 public:
  // S_FALSE, for a thread already in this apartment, counts as success and needs its
  // CoUninitialize too; a refused entry must not have one.
  ComApartment() : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (entered_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool entered_;
};

}  // namespace

std::optional<std::string> WhyNoWindow() {
  USEROBJECTFLAGS flags{};
  if (GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, nullptr) &&
      (flags.dwFlags & WSF_VISIBLE) == 0) {
    return "--window needs a display, and this program runs where nothing can be shown "
           "(its window station is not visible, as a service's)";
  }
  // The station can look visible and still have no usable display, so a window is really made: one
  // pixel, not shown, destroyed at once.
  const HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  if (probe) {
    DestroyWindow(probe);
    return std::nullopt;
  }
  const DWORD error = GetLastError();
  std::string why = "--window needs a display, and none is usable here: no window can be made";
  if (error != 0) why += " (error " + std::to_string(error) + ")";
  if (UnderWine()) {
    const auto display = Environment(L"DISPLAY");
    why += display ? "; under Wine the display is the X server that DISPLAY names (" + hostkit::ToUtf8(*display) +
                         "), and it cannot be reached"
                   : "; under Wine the display is an X server, and DISPLAY names none (start one, "
                     "Xvfb for instance, and set DISPLAY to it)";
  }
  return why;
}

std::unique_ptr<hostkit::User> MakeWindowUser(Transcript& transcript, hostkit::User& console) {
  return std::make_unique<WindowUser>(transcript, console);
}

int RunWindowSession(const WindowSession& session) {
  // Declared first, so that COM is left last, after the script and the window are gone.
  const ComApartment com;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  auto& user = static_cast<WindowUser&>(session.user);
  user.SetSetsFolder(SetsFolderIn(session.host.UserFolder()));
  user.Fonts().SetLanguage(session.host.Language());
  // The transcript is written out after each action, for whoever watches it
  // beside the window.
  const auto afterAction = [&] {
    const bool goOn = session.afterAction();
    session.transcript.Out().flush();
    return goOn;
  };
  MainWindow window(
      {session.host, session.runner, session.shell, session.files, session.icon, user.Fonts(), session.owned,
       afterAction});
  std::string why;
  if (!window.Create(why)) {
    session.transcript.Out() << "error: " << why << "\n";
    return -1;
  }
  user.SetMainWindow(window.Handle());
  session.transcript.Out().flush();
  // What the host loaded or saved is in the window before anything is shown over it.
  session.transcript.SetBeforeShowing([&] {
    session.files.Report();
    window.Refresh();
  });
  std::optional<WindowScript> script;
  if (session.script) {
    script.emplace(window, user, session.shell, *session.script, session.transcript.Out());
    // The script hands its work to this thread, so the loop below is what carries it out.
    script->Start();
  }
  MSG message;
  // 0 is WM_QUIT and -1 an error; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Joined while the window and the user it works on still exist.
  const int stoppedAt = script ? script->Finish() : 0;
  // The hook set above refers to `window`, which ends with this function, so it is replaced by one
  // that needs just the session's files.
  session.transcript.SetBeforeShowing([&files = session.files] { files.Report(); });
  user.SetMainWindow(nullptr);
  return window.RefusedOutput() ? -1 : stoppedAt;
}

}  // namespace keyfold_host
