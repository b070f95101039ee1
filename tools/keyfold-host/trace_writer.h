// --trace: the host's record of calls, one line each, written as they happen
// to a file opened in place through hostkit's streamed file, which refuses
// a hard link, a FIFO nobody reads and anything else writing in place would
// harm (hostkit/streamed_file.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>

#include "hostkit/call_log.h"
#include "hostkit/streamed_file.h"

namespace keyfold_host {

class TraceWriter {
 public:
  explicit TraceWriter(const std::filesystem::path& file) { file_.Open(file); }
  bool Ok() const { return file_.IsOpen() && !file_.Error(); }
  // Why the trace could not be opened or written in full.
  std::string Failure() const { return file_.Error().message(); }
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
    std::ostringstream lines;
    calls.WriteLines(lines, written_ - first);
    written_ = first + calls.Records().size();
    return lines.view().empty() || file_.Write(lines.view());
  }
  // Ends the trace, synced and closed; false when that failed, or a write
  // before it had: the trace may then lack calls, and Failure() says why.
  bool Finish() { return file_.Finish(); }

 private:
  hostkit::StreamedFile file_;
  std::size_t written_ = 0;  // records written, counted as CallLog::Forgotten() counts
};

}  // namespace keyfold_host
