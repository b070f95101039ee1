// The window front end where there is none: builds for systems other than
// Windows.
#include "keyfold-host/window/window_front_end.h"

namespace keyfold_host {

std::optional<std::string> WhyNoWindow() {
  return "--window is the Windows front end (the plug-in's menu, dialog and boxes as Windows controls); "
         "this keyfold-host is built for another system, where the console is the only front end";
}

std::unique_ptr<hostkit::User> MakeWindowUser(Transcript&, hostkit::User&) { return nullptr; }

int RunWindowSession(const WindowSession& session) {
  session.transcript.Out() << "error: " << *WhyNoWindow() << "\n";
  return -1;
}

}  // namespace keyfold_host
