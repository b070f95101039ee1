#include "keyfold-host/home_folder.h"

#include "hostkit/path_rules.h"
#include "keyfold-host/platform.h"

namespace keyfold_host {

std::string ExpandHome(const std::string& path) {
  if (path.empty() || path[0] != '~' || (path.size() > 1 && !hostkit::paths::IsSeparator(path[1]))) return path;
  const std::string home = HomeFolder();
  if (home.empty()) return path;
  return home + path.substr(1);
}

}  // namespace keyfold_host
