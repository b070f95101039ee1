// The host's own saved table, prefs/shortcuttable.res in the user folder:
// read at every launch, written at every quit when the table changed in
// between, as the application keeps its shortcuts from one run to the next.
// A restart is a quit and a launch.
//
// Several hosts may share a user folder. One that finds the file changed by
// another since it read it does not replace it: it writes its own table
// beside it and says where, so that neither host's bindings are lost. The
// check and the write are made under the lock of prefs/ between hosts.
//
// Use on the host's user-interface thread, with the Host alive and current.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "hostkit/file_writer.h"
#include "hostkit/host.h"
#include "hostkit/shortcut_table.h"
#include "keyfold-host/platform.h"

namespace keyfold_host {

class HostTableFile {
 public:
  HostTableFile(hostkit::Host& host, std::ostream& out) : host_(host), out_(out) {}

  // Launch: the host's table becomes the saved one, or the factory table when
  // the file is missing or not a set file. False, with the reason said, when
  // the file is there but cannot be read (no permission, an I/O error): the
  // session must not start, as its quit would replace a table it never read.
  bool Read();
  // Quit: writes the host's table, whole or not at all, when it is no longer
  // the one Read gave; beside the file when another host changed it since.
  // Never makes a user folder that is gone. False when it had to be written
  // and could not be.
  bool Write();
  // At the last quit: when the host's table is not the start-up set, says
  // plainly that the next launch loads the start-up set over it, and which
  // entry keeps the table instead. The plug-in's label for that entry comes
  // from its resources in `pluginFolder`, in the host's language.
  void TellAboutNextLaunch(const std::filesystem::path& pluginFolder);
  // Whether any Write of this session could not write the table.
  bool EverFailed() const { return everFailed_; }

 private:
  // The n-th name beside the saved table, relative to the user folder:
  // "prefs/shortcuttable-20250102-170312.res" for n = 1, then with "-n"
  // after the time.
  std::string NameBeside(int n) const;
  // Why the table cannot be written to `saved` in the user folder: the
  // folder is gone or another is at its name, or the file's own folder
  // cannot be made; nothing when it can.
  std::optional<std::string> WhyFolderUnfit(const std::filesystem::path& saved) const;
  // `content` written under the first name beside the saved table that
  // nothing has, set in `relative` and `target`.
  hostkit::WriteOutcome WriteBeside(const std::string& content, std::string& relative,
                                    std::filesystem::path& target) const;
  bool Failed(const std::string& why);

  hostkit::Host& host_;
  std::ostream& out_;
  hostkit::ShortcutTable launched_;
  // The file's bytes as this host read or wrote them last; none when it was
  // missing.
  std::optional<std::string> seen_;
  // The user folder as Read found it: a quit writes into that folder only,
  // never into whatever was put at its name since (a link elsewhere).
  std::optional<FileIdentity> folder_;
  bool everFailed_ = false;
};

}  // namespace keyfold_host
