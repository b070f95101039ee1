// A host's user folder for one test: "shortcuts" with real set files and
// "prefs/shortcuttable.res", each written by ShortcutTable. Every set holds a
// table of its own (DistinctTable), so a copy or a load shows where it came
// from.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/shortcut_table.h"
#include "tests/support/temp_folder.h"

namespace keyfold_test {

struct UserFolderContents {
  bool standardSet = true;
  bool hostTable = true;
  bool startupSet = false;
  std::vector<std::string> savedSets;  // names without the suffix
};

class UserFolder {
 public:
  explicit UserFolder(const UserFolderContents& contents = {});

  const std::filesystem::path& Root() const { return root_.Path(); }
  std::filesystem::path Sets() const { return Root() / "shortcuts"; }
  // Sets()/<name>.shortcut
  std::filesystem::path SetFile(std::string_view name) const;
  // The set's previous version, Sets()/<name>.shortcut.previous, and the
  // file a restore parks the set in, Sets()/<name>.shortcut.swap.
  std::filesystem::path PreviousVersionFile(std::string_view name) const;
  std::filesystem::path SwapFile(std::string_view name) const;
  std::filesystem::path HostTableFile() const { return Root() / "prefs" / "shortcuttable.res"; }

  // The factory table with one binding that names `tag`.
  static hostkit::ShortcutTable DistinctTable(std::string_view tag);
  // Writes the set DistinctTable(name) as SetFile(name).
  void WriteSet(std::string_view name) const;
  // Writes DistinctTable(tag) as PreviousVersionFile(name).
  void WritePreviousVersion(std::string_view name, std::string_view tag) const;

 private:
  TempFolder root_;
};

}  // namespace keyfold_test
