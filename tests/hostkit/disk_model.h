// A folder tree as the system shows it and as its disk holds it, rebuilt
// from a journal of system calls (system_call_spy.h), so that a test can see
// what a power loss before any call would leave: the bytes of a file last
// only once it is synced, a name made, moved or removed in a folder only
// once that folder is synced (POSIX fsync of the folder; on Windows a move
// written through, and folders made, which the file system journals).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/hostkit/system_call_spy.h"

namespace keyfold_test {

class DiskModel {
 public:
  // Everything under `root` as it stands now, all of it on the disk. Calls
  // on paths outside it are left out.
  explicit DiskModel(const std::filesystem::path& root);

  void Apply(const SystemCall& call);
  void ApplyAll(const std::vector<SystemCall>& calls, std::size_t count);

  // Makes `folder` (which must not exist) hold what a power loss now would
  // leave of the root: its kept names and bytes.
  void WriteKept(const std::filesystem::path& folder) const;

 private:
  struct Node {
    bool folder = false;
    std::string shown, kept;                   // a file's bytes
    std::map<std::string, int> shownNames, keptNames;  // a folder's names
  };
  struct Opened {
    int node;
    std::size_t offset = 0;
  };

  int Scan(const std::filesystem::path& path);
  // The folder that holds `path`'s last part, and that part; -1 when the
  // path lies outside the root or its folder is missing.
  int ParentOf(const std::string& path, std::string& name) const;
  int Find(const std::string& path) const;
  int NewNode(bool folder);
  void Open(std::int64_t handle, const std::string& path, bool creates, bool folder);
  void Move(const std::string& from, const std::string& to, bool writtenThrough);
  void Remove(const std::string& path);

  std::filesystem::path root_;
  std::vector<Node> nodes_;
  std::map<std::int64_t, Opened> open_;
};

}  // namespace keyfold_test
