// Screenshots of the window: what the screen shows inside an area, as it
// stands, copied from the screen's device context (so every window on top,
// an open menu or box among them, is in it) and encoded as a PNG file by the
// Windows Imaging Component.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace standin {

// Writes the screen's pixels inside `area` (screen coordinates, clipped to
// the screen) to `file`, through the host's file writer. False, with `why`,
// when the pixels cannot be read or encoded or the file cannot be written.
// COM must be entered on the calling thread.
bool WriteScreenshot(const RECT& area, const std::filesystem::path& file, std::string& why);

}  // namespace standin
