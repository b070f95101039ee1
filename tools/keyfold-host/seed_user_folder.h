// A new user folder gets what a fresh installation of the host has: the
// standard set and the host's own saved shortcut table.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/user_folder_layout.h"

namespace keyfold_host {

// The files a new user folder is seeded with, in creation order. Their
// folders are moved into the user folder in this order too: the standard
// set's first, as the plug-in cannot start without it, while a host table
// that is missing only makes the host start with its factory table.
inline constexpr std::string_view kSeededFiles[] = {hostkit::user_folder::kStandardSetFile,
                                                    hostkit::user_folder::kHostTableFile};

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
  std::string note;  // what the person should know of a seeding done
};

// Seeds `userFolder` when it does not exist yet or holds nothing (but seed
// folders an interrupted seeding left). The folder itself is made where it
// is missing, never replaced: a folder already there keeps its owner,
// permissions and place (a mount point, a folder in a parent that is not
// writable). Its files are prepared whole in a hidden seed folder inside it
// (`.seed.tmp-<tag>-<check>`, named as the writer names its temporaries and
// held while it is made), then their folders are moved into place and the
// user folder is synced. A seeding that fails takes back what it did, the
// folder it made included, so the next start seeds again; a folder that has
// anything in it is left exactly as it is; one reached through a link is
// seeded where the link leads. Every folder and file is made through
// hostkit's folder and file writers.
SeedResult SeedUserFolder(const std::filesystem::path& userFolder);

// Removes the seed folders in `userFolder` that a seeding killed before it
// ended left there: a seed folder's name, held by nobody, last changed
// longer ago than hostkit::kLeftoverTemporaryAge; of its content only what
// a seeding makes is taken. Answers how many were removed.
std::size_t RemoveLeftoverSeeds(const std::filesystem::path& userFolder);

// The seeded files that `userFolder` lacks, relative to it.
std::vector<std::string> MissingSeededFiles(const std::filesystem::path& userFolder);

// Creates the seeded files that `userFolder` lacks, each whole, never
// replacing a file or anything else that is at its name; a link to nothing
// at one of them is no file to replace either, and is said (unusable).
SeedResult CompleteUserFolder(const std::filesystem::path& userFolder);

}  // namespace keyfold_host
