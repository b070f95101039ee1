#include "keyfold-host/session_signals.h"

#include <atomic>

#include "keyfold-host/platform.h"

namespace keyfold_host {
namespace {

// Set from a handler: plain lock-free atomics, nothing else.
std::atomic<bool> interrupted{false};
// The request that asks the session to end, if any: kInterrupt stands for
// none, as it never ends a session.
std::atomic<SessionRequest> endRequest{SessionRequest::kInterrupt};

void Note(SessionRequest request) {
  if (request == SessionRequest::kInterrupt) {
    interrupted = true;
  } else {
    endRequest = request;
  }
}

}  // namespace

void CatchSessionSignals() {
  static const bool installed = (InstallSessionHandlers(&Note), true);
  (void)installed;
}

bool TakeInterrupt() { return interrupted.exchange(false); }
void NoteInterrupt() { interrupted = true; }

std::string EndRequest() {
  switch (endRequest.load()) {
    case SessionRequest::kTerminate:
      return "SIGTERM";
    case SessionRequest::kHangUp:
      return "SIGHUP";
    case SessionRequest::kConsoleClosed:
      return "the console closing";
    default:
      return "";
  }
}

bool SessionEnding(std::ostream& out) {
  const std::string request = EndRequest();
  if (request.empty()) return false;
  static bool told = false;
  if (!told) {
    told = true;
    out << "keyfold-host: " << request << " received; the session ends as at quit\n" << std::flush;
  }
  return true;
}

}  // namespace keyfold_host
