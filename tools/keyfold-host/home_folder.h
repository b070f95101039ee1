// `~` in a path the person types, as a shell reads it.
#pragma once

#include <string>

namespace keyfold_host {

// `path` with a leading `~` alone or `~/...` (on Windows `~\...` too) put
// in the person's home folder: HOME, or on Windows USERPROFILE. Any other
// path, `~name` included, and any path while no home folder is known, as
// it stands.
std::string ExpandHome(const std::string& path);

}  // namespace keyfold_host
