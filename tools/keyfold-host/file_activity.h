// What the host read and wrote for the plug-in, in words: every set the
// plug-in had the host load or save (shortcut.LoadSet, shortcut.SaveSet),
// with the number of bindings and the file, and every file it had the host
// copy (file.CopyFile), named by what the copy is: a set's previous version
// kept, a set and its previous version swapped, the start-up set made. All
// taken from the values the call log notes on those calls
// (CallRecord::SetFile, CallRecord::CopiedFile), and, for one the host
// refused, the host's own reason (Host::LastRefusedRequest): a set file's
// first fault with its line, or the system's reason for a failed write.
//
// Use on the host's user-interface thread, with the Host alive and current.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hostkit/host.h"

namespace keyfold_host {

class FileActivity {
 public:
  FileActivity(hostkit::Host& host, std::ostream& out) : host_(host), out_(out) {}

  // Reports the loads, saves and copies that returned since the last call,
  // one line each: "host: loaded 40 bindings from shortcuts/alpha.shortcut";
  // the three copies of a swap as one line once the last has returned.
  // Called whenever the host shows something, so that the line comes before
  // what the plug-in shows about it.
  void Report();
  // How many saves, and how many copies, the host could not write, so far.
  // The start-up set the plug-in could not make at its start is left out:
  // the plug-in does not start then, which says it.
  std::size_t FailedSaves() const { return failedSaves_; }
  std::size_t FailedCopies() const { return failedCopies_; }
  // The last line reported, without its "host: "; empty before the first.
  const std::string& LastReport() const { return lastReport_; }

 private:
  // `count`: the bindings read or written, as the host noted them then (the
  // file may have been replaced by another program since); nothing when it
  // was not done.
  void Loaded(const std::filesystem::path& file, bool add, bool refusedByFault, std::optional<std::size_t> count);
  void Saved(const std::filesystem::path& file, bool refusedByFault, std::optional<std::size_t> count);
  void Copied(const hostkit::CallRecord& record);
  // A swap begun by parking `set` in its swap file and not yet told; the
  // writers' notes of its copies wait with it.
  struct Swap {
    std::filesystem::path set;
    int copiesDone = 0;  // 1: parked; 2: the previous version copied over the set
    std::vector<std::string> notes;
  };
  // Tells the copies of a swap that did not run to its end, one by one.
  void TellUnfinishedSwap();
  // Why the host refused the copy of `record`, after ": ", or nothing.
  std::string CopyReason(const hostkit::CallRecord& record) const;
  // "host: cannot <verb> FILE", with the host's reason for refusing
  // `function` on it when it has one.
  void Refused(const char* verb, const std::string& function, const std::filesystem::path& file,
               bool refusedByFault);
  void Tell(std::string report);
  std::string Shown(const std::filesystem::path& file) const;
  // The host's reason for refusing `function` on `file`, when its last
  // refusal was that request.
  std::optional<std::string> Reason(const std::string& function, const std::filesystem::path& file) const;

  hostkit::Host& host_;
  std::ostream& out_;
  std::size_t seen_ = 0;  // records already looked at, counted as CallLog::Forgotten() counts
  std::size_t failedSaves_ = 0;
  std::size_t failedCopies_ = 0;
  std::optional<Swap> swap_;
  std::string lastReport_;
};

}  // namespace keyfold_host
