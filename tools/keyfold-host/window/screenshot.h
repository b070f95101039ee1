// Screenshots of the window: what the screen shows inside an area, as it
// stands, copied from the screen's device context (so every window on top,
// an open menu or box among them, is in it) and encoded as a PNG file by the
// Windows Imaging Component.
#pragma once

#include "hostkit/windows_headers.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "keyfold-host/output_files.h"

namespace keyfold_host {

enum class ScreenshotOutcome {
  kWritten,
  kRefused,  // `file` may not be written at all (below): a usage error
  kFailed,   // the pixels could not be read or encoded, or the write failed
};

// Writes the screen's pixels inside `area` (screen coordinates, clipped to
// the screen) to `file`, encoded in memory and written whole through the
// host's file writer. `file` is refused before anything is read where
// WhyNotAnOutputFile refuses it for `owned` (a file of the session or
// inside the user folder or the plug-in's folder, a hard link, a folder)
// and where it is no regular file (a FIFO, a device, a name Windows keeps
// for a device). `why` says why it was not written. COM must be entered
// on the calling thread.
ScreenshotOutcome WriteScreenshot(const RECT& area, const std::filesystem::path& file, const HostFiles& owned,
                                  std::string& why);

// The write alone: the encoded picture `png` to `file`, with the refusals
// above.
ScreenshotOutcome WriteScreenshotFile(const std::filesystem::path& file, std::string_view png, const HostFiles& owned,
                                      std::string& why);

}  // namespace keyfold_host
