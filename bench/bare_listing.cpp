#include "bench/bare_listing.h"

#include <dirent.h>

#include <cstring>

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
  return names;
}

}  // namespace keyfold_bench
