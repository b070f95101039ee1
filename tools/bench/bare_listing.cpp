#include "bench/bare_listing.h"

#include <dirent.h>

#include <cstring>

#include "hostkit/name_order.h"

namespace keyfold_bench {

std::vector<std::string> ListNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    names.emplace_back(name);
  }
  ::closedir(dir);
  // The host lists a folder sorted (FolderOrder::kNatural), so the floor
  // sorts in the same order, each name's key worked out once as there.
  hostkit::SortNames(names);
  return names;
}

}  // namespace keyfold_bench
