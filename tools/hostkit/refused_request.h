// What the host keeps of a file request it refused, for its front ends.
#pragma once

#include <filesystem>
#include <string>

#include "hostkit/set_file_format.h"

namespace hostkit {

// A file request of the plug-in that the host refused, and why.
struct RefusedRequest {
  std::string function;         // "shortcut.LoadSet", "shortcut.SaveSet", "file.CopyFile"
  std::filesystem::path file;   // the file at fault: for CopyFile the source
                                // when it cannot be read, else the target
  SetFileFault fault;           // the line and what, or the system's reason
};

}  // namespace hostkit
