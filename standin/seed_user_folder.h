// A new user folder gets what a fresh installation of the host has: the
// standard set and the host's own saved shortcut table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace standin {

// The files of a user folder that the host itself owns, relative to it.
inline constexpr const char* kStandardSetFile = "shortcuts/standard.shortcut";
inline constexpr const char* kStartupSetFile = "shortcuts/startup.shortcut";
inline constexpr const char* kHostTableFile = "prefs/shortcuttable.res";

struct SeedResult {
  bool ok = true;
  std::string error;                           // when !ok
  std::vector<std::string> created;            // relative paths, in creation order
};

// Seeds `userFolder` when it does not exist yet or is empty: writes the
// factory table as the standard set and as the host's saved table. A folder
// that has anything in it is left exactly as it is, so a user folder whose
// standard set was removed stays without one.
SeedResult SeedUserFolder(const std::filesystem::path& userFolder);

}  // namespace standin
