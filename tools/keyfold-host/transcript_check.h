// Whether the transcript, the host's standard output, still reaches its
// reader: a write to it fails once the reader of a pipe has gone (`| head`),
// the device is full, or standard output was closed (PrepareConsole puts a
// descriptor there whose writes fail, so that no file the host opens later
// takes its place). A transcript with lines missing would mislead, so the
// session ends once one is lost, as a lost trace ends it.
#pragma once

#include <ostream>
#include <string>
#include <system_error>

namespace keyfold_host {

class TranscriptCheck {
 public:
  explicit TranscriptCheck(std::ostream& out) : out_(out) {}
  // Flushes the transcript; true once anything could not be written.
  bool Lost();
  // The system's reason, once lost.
  std::string Reason() const { return reason_.message(); }

 private:
  std::ostream& out_;
  std::error_code reason_;
};

}  // namespace keyfold_host
