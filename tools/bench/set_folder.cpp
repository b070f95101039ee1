#include "bench/set_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "hostkit/path_rules.h"
#include "hostkit/shortcut_table.h"
#include "hostkit/user_folder_layout.h"

namespace keyfold_bench {

namespace fs = std::filesystem;
namespace layout = hostkit::user_folder;
using hostkit::paths::ToFileSystem;

namespace {

fs::path MakeUniqueFolder() {
  std::string pattern = hostkit::paths::FromFileSystem(fs::temp_directory_path() / "keyfold-bench-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
  }
  return hostkit::paths::ToFileSystem(pattern);
}

// open/close rather than std::ofstream: a hundred thousand stream objects
// would make building the folder the slowest part of the run.
void TouchFile(const fs::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    throw std::system_error(errno, std::generic_category(), "cannot write " + hostkit::paths::FromFileSystem(file));
  }
  ::close(fd);
}

void WriteRealSet(const fs::path& file) {
  if (!hostkit::ShortcutTable::Factory().SaveFile(file)) {
    throw std::runtime_error("cannot write the set " + hostkit::paths::FromFileSystem(file));
  }
}

}  // namespace

std::string SetFolder::SavedSetName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "set-%06d", index);
  return name;
}

fs::path SetFolder::SetsFolder() const { return root_ / ToFileSystem(layout::kSetsFolder); }

SetFolder::SetFolder(int savedSets) : root_(MakeUniqueFolder()), savedSets_(savedSets) {
  try {
    const fs::path sets = SetsFolder();
    fs::create_directories(sets);
    const std::string suffix(layout::kSetSuffix);
    fs::create_directories(root_ / ToFileSystem(layout::kPrefsFolder));
    WriteRealSet(sets / ToFileSystem(layout::kStartupSetName));
    WriteRealSet(sets / ToFileSystem(layout::kStandardSetName));
    TouchFile(sets / "notes.txt");
    TouchFile(sets / ToFileSystem(SavedSetName(0) + suffix + ".bak"));
    TouchFile(sets / ToFileSystem(".hidden" + suffix));
    fs::create_directory(sets / ToFileSystem("folder" + suffix));
    for (int i = 0; i < savedSets; ++i) TouchFile(sets / ToFileSystem(SavedSetName(i) + suffix));
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    throw;
  }
}

SetFolder::~SetFolder() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

}  // namespace keyfold_bench
