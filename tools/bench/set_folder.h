// A throw-away host user folder whose sets folder holds a given number of
// saved sets, for timing the sub-menu against the folder listing.
//
// The sets folder holds (hostkit/user_folder_layout.h names the folder and
// the files):
//  - `savedSets` empty files "set-000000.shortcut", "set-000001.shortcut", ...
//    (the sub-menu never reads a set, so empty files list like real ones);
//  - the reserved "startup.shortcut" and "standard.shortcut", written as real
//    sets so that the plug-in starts and loads its start-up set;
//  - four entries the catalogue skips: another suffix, a further suffix, a
//    hidden set and a sub-folder named like a set.
//
// The folder is made under the system's temporary folder and removed with
// the object. Not thread-safe; one object per folder.
#pragma once

#include <filesystem>
#include <string>

namespace keyfold_bench {

class SetFolder {
 public:
  explicit SetFolder(int savedSets);
  ~SetFolder();
  SetFolder(const SetFolder&) = delete;
  SetFolder& operator=(const SetFolder&) = delete;

  const std::filesystem::path& UserFolder() const { return root_; }
  std::filesystem::path SetsFolder() const;
  int SavedSets() const { return savedSets_; }

  // Entries of the sets folder besides the saved sets: the two reserved sets
  // and the skipped ones.
  static constexpr int kOtherEntries = 6;
  // Of those, how many a host reports as a folder, and as hidden.
  static constexpr int kFolders = 1;
  static constexpr int kHidden = 1;

  // The bare name (without suffix) of saved set `index`.
  static std::string SavedSetName(int index);

 private:
  std::filesystem::path root_;
  int savedSets_;
};

}  // namespace keyfold_bench
