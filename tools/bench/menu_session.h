// The plug-in loaded and started by hostkit's host over a user folder, as
// the stand-in host runs it, so that its command's sub-menu can be built
// again and again. Recording of calls is off once the plug-in has started,
// as in normal use; the calls are still counted.
//
// One session at a time (hostkit allows one host per process). Use on the
// thread that made it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "hostkit/host.h"
#include "hostkit/session.h"

namespace keyfold_bench {

class MenuSession {
 public:
  // Throws std::runtime_error, saying why, when the plug-in does not start
  // or registers no command.
  MenuSession(const std::filesystem::path& userFolder, const std::filesystem::path& pluginFolder);
  // Shuts the plug-in down.
  ~MenuSession();
  MenuSession(const MenuSession&) = delete;
  MenuSession& operator=(const MenuSession&) = delete;

  hostkit::Host& Host() { return *host_; }
  const KfHostInterface& Interface() const { return *host_->Interface(); }

  // The command's sub-menu, built once through its BuildSubMenu hook.
  hostkit::SubMenu Build();

  // Ends the plug-in; afterwards the host's accounts should balance.
  void Shutdown();

 private:
  std::unique_ptr<hostkit::User> user_;
  std::unique_ptr<hostkit::Host> host_;
  std::unique_ptr<hostkit::Session> session_;
  int32_t commandId_ = 0;
};

}  // namespace keyfold_bench
