#include "keyfold-host/sets.h"

#include <system_error>

#include "hostkit/name_order.h"
#include "hostkit/path_rules.h"
#include "hostkit/platform.h"
#include "hostkit/text_quote.h"
#include "hostkit/user_folder_layout.h"
#include "keyfold-host/platform.h"

namespace keyfold_host {
namespace fs = std::filesystem;
using hostkit::Printable;
using hostkit::user_folder::kSetSuffix;

fs::path SetsFolderIn(const fs::path& userFolder) {
  return userFolder / hostkit::paths::ToFileSystem(hostkit::user_folder::kSetsFolder);
}

std::vector<std::string> ListSetNames(const fs::path& setsFolder) {
  std::vector<std::string> names;
  std::error_code error;
  // Listed as the host lists, which reaches folders at any depth.
  hostkit::platform::ListFolderEntries(
      setsFolder,
      [&](std::string_view name, bool isFolder, bool) {
        if (isFolder || name.size() <= kSetSuffix.size() || name[0] == '.' || !name.ends_with(kSetSuffix)) return;
        std::error_code kindError;
        const fs::path file = setsFolder / hostkit::paths::ToFileSystem(name);
        if (fs::is_regular_file(file, kindError)) names.emplace_back(name);
      },
      error);
  // By the whole file names, as the host sorts them: "a b.shortcut" comes
  // before "a.shortcut", though "a" alone would come before "a b".
  hostkit::SortNames(names);
  for (std::string& name : names) name.resize(name.size() - kSetSuffix.size());
  return names;
}

std::string ShownPath(const fs::path& file, const fs::path& userFolder) {
  const fs::path normal = file.lexically_normal();
  const fs::path relative = normal.lexically_relative(userFolder.lexically_normal());
  if (relative.empty() || *relative.begin() == ".." || relative == ".") {
    return Printable(hostkit::paths::FromFileSystem(normal));
  }
  // Inside the user folder, written with '/' on every platform, as the
  // user folder's own files are named throughout.
  const std::u8string generic = relative.generic_u8string();
  return Printable(std::string(generic.begin(), generic.end()));
}

std::optional<std::string> WhyNotSaved(const fs::path& file) {
  std::error_code error;
  if (fs::is_directory(file, error)) return "a folder of that name is in the way";
  const fs::path folder = file.parent_path();
  if (!fs::is_directory(folder, error)) {
    if (fs::exists(folder, error)) return hostkit::paths::FromFileSystem(folder) + " is a file, not a folder";
    return "the folder " + hostkit::paths::FromFileSystem(folder) + " does not exist";
  }
  const std::size_t length = hostkit::paths::FromFileSystem(file.filename()).size();
  if (length > 255) {
    return "the file name is " + std::to_string(length) + " bytes long; the file system allows 255";
  }
  if (std::string refusal = FolderWriteRefusal(folder); !refusal.empty()) return refusal;
  return std::nullopt;
}

NamedSet ResolveSetName(const std::string& name, const fs::path& userFolder) {
  if (name == kCurrentTable) return {kCurrentTable, std::nullopt};
  const fs::path sets = SetsFolderIn(userFolder);
  if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..") {
    std::error_code error;
    for (const std::string& file : {name + std::string(kSetSuffix), name}) {
      const fs::path candidate = sets / hostkit::paths::ToFileSystem(file);
      if (file.size() > kSetSuffix.size() && file.compare(file.size() - kSetSuffix.size(), kSetSuffix.size(), kSetSuffix) == 0 &&
          fs::exists(fs::symlink_status(candidate, error))) {
        // A link that leads nowhere is still the set of that name: reading
        // it gives the system's reason, not "no set".
        return {Printable(file.substr(0, file.size() - kSetSuffix.size())), candidate};
      }
    }
    // A set's previous version, by its file's name: "Rig.shortcut.previous".
    const std::string_view previous = hostkit::user_folder::kPreviousVersionSuffix;
    if (name.size() > kSetSuffix.size() + previous.size() && name.ends_with(previous)) {
      const std::string setFile = name.substr(0, name.size() - previous.size());
      const fs::path candidate = sets / hostkit::paths::ToFileSystem(name);
      if (setFile.ends_with(kSetSuffix) && fs::exists(fs::symlink_status(candidate, error))) {
        return {Printable(setFile.substr(0, setFile.size() - kSetSuffix.size())), candidate, false, true};
      }
    }
  }
  std::error_code error;
  const fs::path given = hostkit::paths::ToFileSystem(name);
  const fs::path absolute = fs::absolute(given, error);
  const fs::path file = (error ? given : absolute).lexically_normal();
  return {ShownPath(file, userFolder), file, name.find('/') == std::string::npos};
}

}  // namespace keyfold_host
