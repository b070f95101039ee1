// --trace: the host's record of calls, one line each, written as they happen.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>

#include "hostkit/call_log.h"

namespace standin {

class TraceWriter {
 public:
  explicit TraceWriter(const std::filesystem::path& file) : out_(file, std::ios::binary) {}
  bool Ok() const { return static_cast<bool>(out_); }
  // Writes the calls recorded since the last Write. Call it between user
  // actions, when every recorded call has returned and carries its answer.
  void Write(const hostkit::CallLog& calls) {
    calls.WriteLines(out_, written_);
    written_ = calls.Records().size();
    out_.flush();
  }

 private:
  std::ofstream out_;
  std::size_t written_ = 0;
};

}  // namespace standin
