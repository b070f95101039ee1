// keyfold-host --window: the session in a window of the system's own
// controls in place of the console (main_window.h, window_user.h), driven by
// a person or by a script (window_script.h). It is the Windows front end:
// a build for another system has none, and says so.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "hostkit/host.h"
#include "hostkit/user.h"
#include "keyfold-host/output_files.h"
#include "keyfold-host/transcript.h"
#include "keyfold-host/file_activity.h"
#include "keyfold-host/icon_decoder.h"
#include "keyfold-host/plugin_runner.h"
#include "keyfold-host/shell.h"

namespace keyfold_host {

// Why the window cannot be shown here, or nothing: what is missing (a
// display), or that this build has no window front end. Asked before the
// user folder is touched.
std::optional<std::string> WhyNoWindow();

// The user of a window session, who is shown the system's own dialogs and
// boxes and tells `transcript` of them as the console user does; a dialog
// the system cannot show takes its steps from `console`. Null where
// WhyNoWindow says there is no window.
std::unique_ptr<hostkit::User> MakeWindowUser(Transcript& transcript, hostkit::User& console);

struct WindowSession {
  hostkit::Host& host;
  PluginRunner& runner;
  Shell& shell;
  FileActivity& files;
  hostkit::User& user;     // the one MakeWindowUser made, the host's user
  Transcript& transcript;  // the one that user tells
  const IconImage& icon;   // the command's icon as the host decoded it
  std::istream* script;    // null: a person uses the window until closing it
  const HostFiles& owned;  // what no screenshot may overwrite
  // Tells and traces after each action of the person or the script; false
  // when the session must end.
  std::function<bool()> afterAction;
};

// Shows the window with the started plug-in and runs the session until the
// window is closed, or the script has ended and closed it. The line at
// which the script stopped with an error, or 0; -1 when the window could
// not be shown or the script named a screenshot that must not be written
// (said on the transcript), both usage errors.
int RunWindowSession(const WindowSession& session);

}  // namespace keyfold_host
