#include "standin/seed_user_folder.h"

#include <system_error>

#include "hostkit/shortcut_table.h"

namespace standin {
namespace fs = std::filesystem;

SeedResult SeedUserFolder(const fs::path& userFolder) {
  SeedResult result;
  std::error_code error;
  if (fs::exists(userFolder, error)) {
    if (!fs::is_directory(userFolder, error)) {
      return {false, userFolder.string() + " is not a folder", {}};
    }
    if (!fs::is_empty(userFolder, error)) return result;
    if (error) return {false, "cannot read " + userFolder.string() + ": " + error.message(), {}};
  }
  const hostkit::ShortcutTable factory = hostkit::ShortcutTable::Factory();
  for (const char* relative : {kStandardSetFile, kHostTableFile}) {
    const fs::path file = userFolder / fs::path(relative);
    fs::create_directories(file.parent_path(), error);
    // The folder was empty, so nothing can be overwritten here; the check
    // still keeps seeding from ever replacing a file.
    if (error || fs::exists(file, error) || error || !factory.SaveFile(file)) {
      return {false, "cannot create " + file.string(), result.created};
    }
    result.created.push_back(relative);
  }
  return result;
}

}  // namespace standin
