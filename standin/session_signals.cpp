#include "standin/session_signals.h"

#include <atomic>

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>
#else
#include <signal.h>
#endif

namespace standin {
namespace {

// Set from a handler: plain lock-free atomics, nothing else.
std::atomic<bool> interrupted{false};
std::atomic<int> endRequest{0};  // an EndKind

enum EndKind { kNoEnd = 0, kTerminate, kHangUp, kConsoleClosed };

#ifdef _WIN32
// Set at exit, once the session has ended and the table is written: the
// console's close handler waits for it, as Windows ends the process when the
// handler returns.
HANDLE sessionOver = nullptr;

// Windows gives a close handler 5 seconds before it ends the process anyway.
constexpr DWORD kCloseWaitMs = 4500;

BOOL WINAPI OnConsoleControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      interrupted = true;
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      endRequest = kConsoleClosed;
      WaitForSingleObject(sessionOver, kCloseWaitMs);
      return TRUE;
    default:
      return FALSE;
  }
}

void InstallHandlers() {
  sessionOver = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atexit([] { SetEvent(sessionOver); });
  SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
}
#else
void OnSignal(int signal) {
  if (signal == SIGINT) {
    interrupted = true;
  } else {
    endRequest = signal == SIGHUP ? kHangUp : kTerminate;
  }
}

void InstallHandlers() {
  struct sigaction action = {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read must return
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}
#endif

}  // namespace

void CatchSessionSignals() {
  static const bool installed = (InstallHandlers(), true);
  (void)installed;
}

bool TakeInterrupt() { return interrupted.exchange(false); }
void NoteInterrupt() { interrupted = true; }

std::string EndRequest() {
  switch (endRequest.load()) {
    case kTerminate:
      return "SIGTERM";
    case kHangUp:
      return "SIGHUP";
    case kConsoleClosed:
      return "the console closing";
    default:
      return "";
  }
}

}  // namespace standin
