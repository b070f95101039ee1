// A file the host writes as a session goes, in place (the trace), where the
// one writer (file_writer.h) writes whole files through a temporary. It is
// opened through the rows of system_calls.h, as the writer's files are, and
// refuses what writing in place would harm or wait on:
//
// - a regular file with more than one name (a hard link): writing it would
//   change the file its other names show, a set or a library among them;
// - a FIFO that no process reads: the open never blocks (O_NONBLOCK, then
//   made blocking for the writes once a reader is there);
// - a folder ("Is a directory"), a block device or a socket ("not a regular
//   file");
// - a link to nothing: no file is made where it leads.
//
// A regular file is emptied once it has passed these checks, never before;
// a new one is made exclusively, without following a link, 0666 less the
// umask. A FIFO with a reader and a character device (a terminal,
// /dev/null) are written as they are. Finish() ends it synced, its close
// checked; Close() (and the destructor) only closes.
//
// Not synchronised: one thread writes a stream.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "hostkit/platform.h"

namespace hostkit {

// The reasons of the refusals above that the system has no words for.
using platform::HasOtherNames;
using platform::LinkToNothing;
using platform::NobodyReads;

class StreamedFile {
 public:
  StreamedFile() = default;
  ~StreamedFile() { Close(); }
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  // Opens `file`, emptying a regular file; false, with the reason in
  // Error(), when it is refused or cannot be opened.
  bool Open(const std::filesystem::path& file);
  // Writes all of `bytes`; false once anything could not be written, with
  // the reason in Error(); later writes are not tried.
  bool Write(std::string_view bytes);
  // Syncs what was written and closes the file, checking both; false, with
  // the reason in Error(), when either failed or a write had failed.
  bool Finish();
  void Close();

  bool IsOpen() const { return stream_ != platform::kNoStream; }
  const std::error_code& Error() const { return error_; }

 private:
  platform::StreamHandle stream_ = platform::kNoStream;
  std::error_code error_;
};

}  // namespace hostkit
