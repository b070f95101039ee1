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

// The files a new user folder is seeded with, in creation order.
inline constexpr const char* kSeededFiles[] = {kStandardSetFile, kHostTableFile};

struct SeedResult {
  bool ok = true;
  std::string error;                 // when !ok: what could not be done, and why
  // When !ok: the folder named cannot serve as a user folder at all (a
  // file, a link to nothing); otherwise creating it failed (a full disk).
  bool unusable = false;
  std::vector<std::string> created;  // relative paths, in creation order
  // Another host seeded the same new folder at the same moment; its files
  // are used, none were created here.
  bool seededByAnother = false;
};

// Seeds `userFolder` when it does not exist yet or is an empty folder. The
// new folder is prepared whole under a hidden name beside it and renamed
// into place in one step, so a seeding that fails part-way (a full disk)
// leaves no folder at all and the next start seeds it again. A folder that
// has anything in it is left exactly as it is; one reached through a link
// is seeded where the link leads.
SeedResult SeedUserFolder(const std::filesystem::path& userFolder);

// The seeded files that `userFolder` lacks, relative to it.
std::vector<std::string> MissingSeededFiles(const std::filesystem::path& userFolder);

// Creates the seeded files that `userFolder` lacks, each whole, never
// replacing a file or anything else that is at its name.
SeedResult CompleteUserFolder(const std::filesystem::path& userFolder);

}  // namespace standin
