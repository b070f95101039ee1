// What the host read and wrote for the plug-in, in words: every set the
// plug-in had the host load or save (shortcut.LoadSet, shortcut.SaveSet),
// with the number of bindings and the file, taken from the values the call
// log notes on those calls (CallRecord::SetFile), and, for one the host refused,
// the host's own reason (Host::LastRefusedRequest): a set file's first
// fault with its line, or the system's reason for a failed write.
//
// Use on the host's user-interface thread, with the Host alive and current.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "hostkit/host.h"

namespace keyfold_host {

class FileActivity {
 public:
  FileActivity(hostkit::Host& host, std::ostream& out) : host_(host), out_(out) {}

  // Reports the loads and saves that returned since the last call, one
  // line each: "host: loaded 40 bindings from shortcuts/alpha.shortcut".
  // Called whenever the host shows something, so that the line comes before
  // what the plug-in shows about it.
  void Report();
  // How many saves the host could not write, so far.
  std::size_t FailedWrites() const { return failedWrites_; }
  // The last line reported, without its "host: "; empty before the first.
  const std::string& LastReport() const { return lastReport_; }

 private:
  // `count`: the bindings read or written; nothing when it was not done.
  void Loaded(const std::filesystem::path& file, bool add, bool refusedByFault, std::optional<std::size_t> count);
  void Saved(const std::filesystem::path& file, bool refusedByFault, std::optional<std::size_t> count);
  // "host: cannot <verb> FILE", with the host's reason for refusing
  // `function` on it when it has one.
  void Refused(const char* verb, const std::string& function, const std::filesystem::path& file,
               bool refusedByFault);
  void Tell(std::string report);
  // "N bindings".
  static std::string Bindings(std::size_t count);
  std::string Shown(const std::filesystem::path& file) const;
  // The host's reason for refusing `function` on `file`, when its last
  // refusal was that request.
  std::optional<std::string> Reason(const std::string& function, const std::filesystem::path& file) const;

  hostkit::Host& host_;
  std::ostream& out_;
  std::size_t seen_ = 0;  // records already looked at, counted as CallLog::Forgotten() counts
  std::size_t failedWrites_ = 0;
  std::string lastReport_;
};

}  // namespace keyfold_host
