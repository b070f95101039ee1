// The host's own saved table, prefs/shortcuttable.res in the user folder:
// read at every launch, written at every quit when the table changed in
// between, as the application keeps its shortcuts from one run to the next.
// A restart is a quit and a launch.
//
// Use on the host's user-interface thread, with the Host alive and current.
#pragma once

#include <filesystem>
#include <ostream>

#include "hostkit/host.h"
#include "hostkit/shortcut_table.h"

namespace standin {

class HostTableFile {
 public:
  HostTableFile(hostkit::Host& host, std::ostream& out) : host_(host), out_(out) {}

  // Launch: the host's table becomes the saved one, or the factory table when
  // the file is missing or not a set file.
  void Read();
  // Quit: writes the host's table, whole or not at all, when it is no longer
  // the one Read gave. False when it had to be written and could not be.
  bool Write();
  // At the last quit: when the host's table is not the start-up set, says
  // plainly that the next launch loads the start-up set over it, and which
  // entry keeps the table instead. The plug-in's label for that entry comes
  // from its resources in `pluginFolder`, in the host's language.
  void TellAboutNextLaunch(const std::filesystem::path& pluginFolder);
  // Whether any Write of this session could not write the table.
  bool EverFailed() const { return everFailed_; }

 private:
  hostkit::Host& host_;
  std::ostream& out_;
  hostkit::ShortcutTable launched_;
  bool everFailed_ = false;
};

}  // namespace standin
