// --trace: the host's record of calls, one line each, written as they happen.
#pragma once

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "hostkit/call_log.h"

namespace standin {

class TraceWriter {
 public:
  explicit TraceWriter(const std::filesystem::path& file) {
    errno = 0;
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) NoteFailure();
  }
  bool Ok() const { return failure_.empty(); }
  // Why the trace could not be opened or written in full.
  const std::string& Failure() const { return failure_; }
  // Writes the calls recorded since the last Write. Call it between user
  // actions, when every recorded call has returned and carries its answer.
  // False once anything could not be written (a full disk): the trace is
  // then incomplete, and Failure() says why.
  bool Write(const hostkit::CallLog& calls) {
    if (!Ok()) return false;
    // Records forgotten before they were written are lost to the trace;
    // the host writes before it forgets, so none are.
    const std::size_t first = calls.Forgotten();
    if (written_ < first) written_ = first;
    errno = 0;
    calls.WriteLines(out_, written_ - first);
    written_ = first + calls.Records().size();
    out_.flush();
    if (!out_) NoteFailure();
    return Ok();
  }

 private:
  void NoteFailure() {
    failure_ = std::error_code(errno != 0 ? errno : EIO, std::generic_category()).message();
  }

  std::ofstream out_;
  std::size_t written_ = 0;  // records written, counted as CallLog::Forgotten() counts
  std::string failure_;
};

}  // namespace standin
