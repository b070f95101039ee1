// Starting and ending the plug-in as the host does, with plain words for
// what happened: why a plug-in did not start, and what it did not give back
// when it was unloaded.
//
// Use on the host's user-interface thread, with the Host alive and current.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "command/shortcuts_ids.h"
#include "hostkit/host.h"
#include "hostkit/session.h"
#include "keyfold-host/icon_decoder.h"

namespace keyfold_host {

class PluginRunner {
 public:
  PluginRunner(hostkit::Host& host, hostkit::Session& session, std::ostream& out);

  // Loads and starts the plug-in (KF_ACTION_INIT, KF_MSG_INIT_RESOURCES,
  // KF_ACTION_START, KF_MSG_RELOAD_STARTUP_SET) and says how it went. True when
  // a command was registered and the start-up set, if the host refused it, was
  // at least readable: a session that cannot read its start-up set (no
  // permission) does not go on.
  bool Start();
  // Destroys the commands, ends and unloads the plug-in, and reports every
  // block of memory and host value it kept. True when nothing was kept and
  // the plug-in broke no rule of the interface.
  bool Stop();

  // Prints what went wrong inside the host since the last report: calls it
  // could not serve (no memory, for one) and rules of the interface the
  // plug-in broke. Answers how many it printed. A step with any of them did
  // not go as the plug-in was told: what it built or did is not to be
  // trusted.
  std::size_t ReportNewProblems();

  // KF_ACTION_MESSAGE: sends plug-in message `id`; answers c4d_main's answer.
  int32_t SendMessage(int32_t id) { return session_.Message(id); }

  bool Running() const { return running_; }
  // The command the sub-menu belongs to, or 0 when none is registered.
  int32_t CommandId() const;

 private:
  std::vector<std::string> WhyNotStarted(const hostkit::Session::Launched& launched) const;
  std::vector<std::string> WhyNoCommand() const;
  // After KF_MSG_RELOAD_STARTUP_SET failed: says why the host refused the
  // start-up set, and whether the session may go on (the file was read, but is
  // faulty).
  bool StartupSetReadable() const;

  hostkit::Host& host_;
  hostkit::Session& session_;
  std::ostream& out_;
  bool running_ = false;
  std::size_t problemsReported_ = 0;
  std::size_t problemsSinceStart_ = 0;
  std::size_t recordsAtStart_ = 0;  // counted as CallLog::Forgotten() counts
};

}  // namespace keyfold_host
