#include "keyfold-host/seed_user_folder.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "hostkit/file_writer.h"
#include "hostkit/folder_writer.h"
#include "hostkit/path_rules.h"
#include "hostkit/platform.h"
#include "hostkit/set_file_format.h"
#include "hostkit/shortcut_table.h"

namespace keyfold_host {
namespace fs = std::filesystem;
using hostkit::paths::FromFileSystem;
using hostkit::paths::ToFileSystem;

namespace {

// A seed folder is named as the writer names a temporary of a file "seed"
// in the user folder: ".seed.tmp-<tag>-<check>".
constexpr const char* kSeedName = "seed";
constexpr std::string_view kSeedPrefix = ".seed.tmp-";
constexpr int kSeedNameAttempts = 16;

bool IsSeedName(std::string_view name) {
  return name.starts_with(kSeedPrefix) && hostkit::IsWritersTemporaryName(name);
}

std::string FactorySetFile() { return hostkit::FormatSetFile(hostkit::ShortcutTable::Factory().Bindings()); }

// The folders of the seeded files, relative to the user folder, in the
// order of kSeededFiles.
std::vector<fs::path> SeededFolders() {
  std::vector<fs::path> folders;
  for (const std::string_view relative : kSeededFiles) {
    const fs::path folder = ToFileSystem(relative).parent_path();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  return folders;
}

SeedResult Failed(std::string why, bool unusable = false) {
  SeedResult result;
  result.ok = false;
  result.error = std::move(why);
  result.unusable = unusable;
  return result;
}

SeedResult Unusable(std::string why) { return Failed(std::move(why), true); }

// Whether `folder` holds nothing but seed folders; listed as the host
// lists, which reaches folders at any depth.
bool HoldsNothingButSeeds(const fs::path& folder, std::error_code& error) {
  bool empty = true;
  hostkit::platform::ListFolderEntries(
      folder, [&](std::string_view name, bool isFolder, bool) { empty = empty && isFolder && IsSeedName(name); },
      error);
  return empty;
}

bool IsUsedFolder(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error) && !HoldsNothingButSeeds(folder, error) && !error;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Takes away a seed folder's content, only what a seeding puts there (the
// seeded files and the writer's temporaries of them), then the folder;
// whether it is gone.
bool RemoveSeed(const fs::path& seed) {
  for (const fs::path& folder : SeededFolders()) {
    std::vector<std::string> names;
    std::error_code error;
    hostkit::platform::ListFolderEntries(
        seed / folder,
        [&](std::string_view name, bool isFolder, bool) {
          if (isFolder) return;
          const bool seeded = std::any_of(std::begin(kSeededFiles), std::end(kSeededFiles), [&](std::string_view file) {
            return ToFileSystem(file) == folder / ToFileSystem(std::string(name));
          });
          if (seeded || hostkit::IsWritersTemporaryName(name)) names.emplace_back(name);
        },
        error);
    for (const std::string& name : names) hostkit::RemoveFileName(seed / folder / ToFileSystem(name));
    hostkit::RemoveEmptyFolder(seed / folder);
  }
  return !hostkit::RemoveEmptyFolder(seed);
}

// The folders between the nearest existing ancestor of `folder` and it,
// outermost first.
std::vector<fs::path> MissingFolders(const fs::path& folder) {
  std::vector<fs::path> missing;
  for (fs::path at = folder; !at.empty() && !Exists(at); at = at.parent_path()) {
    missing.insert(missing.begin(), at);
    if (at == at.parent_path()) break;
  }
  return missing;
}

void RemoveMade(const std::vector<fs::path>& made) {
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) hostkit::RemoveEmptyFolder(*folder);
}

// Fills the existing, empty `target` through a seed folder inside it.
// `made` are the folders this seeding made, taken back when it fails.
SeedResult SeedInto(const fs::path& target, const fs::path& shown, const std::vector<fs::path>& made) {
  const std::string cannot = "cannot create the user folder " + FromFileSystem(shown) + ": ";
  std::error_code error;
  // A name already taken (by the rarest chance) gets another, as the
  // writer's temporaries do.
  fs::path seed;
  for (int attempt = 0; attempt < kSeedNameAttempts && (seed.empty() || Exists(seed)); ++attempt) {
    seed = hostkit::TemporaryNameBeside(target / kSeedName);
  }
  hostkit::HeldFolder held = hostkit::HeldFolder::Create(seed, error);
  if (error) {
    held.Release();
    // It was not there a moment ago: if it is now, this seeding made it.
    if (Exists(seed)) hostkit::RemoveEmptyFolder(seed);
    RemoveMade(made);
    return Failed(cannot + error.message());
  }
  const auto giveUp = [&](const std::string& why) {
    held.Release();
    RemoveSeed(seed);
    RemoveMade(made);
    return Failed(cannot + why + "; nothing was created");
  };
  SeedResult result;
  const std::string factory = FactorySetFile();
  for (const std::string_view relative : kSeededFiles) {
    const fs::path file = seed / ToFileSystem(relative);
    if (!Exists(file.parent_path()) && (error = hostkit::CreateFolder(file.parent_path()))) {
      return giveUp(std::string(relative) + ": " + error.message());
    }
    const hostkit::WriteOutcome written = hostkit::WriteWholeFile(file, factory, hostkit::ExistingTarget::kKeep);
    if (!written.written) return giveUp(std::string(relative) + ": " + written.error.message());
    result.created.emplace_back(relative);
  }
  std::vector<fs::path> moved;
  for (const fs::path& folder : SeededFolders()) {
    if (const std::error_code why = hostkit::MoveFolder(seed / folder, target / folder)) {
      // Another host that started at the same moment got there first.
      if (moved.empty() && IsUsedFolder(target)) {
        held.Release();
        RemoveSeed(seed);
        result.created.clear();
        result.seededByAnother = true;
        return result;
      }
      for (auto back = moved.rbegin(); back != moved.rend(); ++back) hostkit::MoveFolder(target / *back, seed / *back);
      return giveUp(FromFileSystem(folder) + ": " + why.message());
    }
    moved.push_back(folder);
  }
  held.Release();
  // Empty now; should it stay, a later start takes it once it is old.
  if (const std::error_code kept = hostkit::RemoveEmptyFolder(seed)) {
    result.note = "the empty seed folder " + FromFileSystem(seed.filename()) + " could not be removed (" +
                  kept.message() + "); a later start removes it";
  }
  if ((error = hostkit::SyncFolder(target))) return Failed(cannot + error.message());
  return result;
}

}  // namespace

SeedResult SeedUserFolder(const fs::path& userFolder) {
  std::error_code error;
  const fs::file_status status = fs::status(userFolder, error);
  if (error && status.type() != fs::file_type::not_found) {
    return Unusable("cannot use " + FromFileSystem(userFolder) + " as the user folder: " + error.message());
  }
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) return Unusable(FromFileSystem(userFolder) + " is not a folder");
    const bool empty = HoldsNothingButSeeds(userFolder, error);
    if (error) return Unusable("cannot read " + FromFileSystem(userFolder) + ": " + error.message());
    if (!empty) return {};
    const fs::path target = fs::canonical(userFolder, error);
    if (error) {
      return Unusable("cannot use " + FromFileSystem(userFolder) + " as the user folder: " + error.message());
    }
    return SeedInto(target, userFolder, {});
  }
  if (fs::is_symlink(fs::symlink_status(userFolder, error))) {
    return Unusable(FromFileSystem(userFolder) + " is a link to nothing; it must lead to a folder");
  }
  std::vector<fs::path> made;
  for (const fs::path& folder : MissingFolders(userFolder)) {
    error = hostkit::CreateFolder(folder);
    // Another host made it at the same moment: it is seeded below as any
    // empty folder, or found seeded.
    if (error == std::errc::file_exists && fs::is_directory(folder)) continue;
    if (error) {
      RemoveMade(made);
      return Failed("cannot create the user folder " + FromFileSystem(userFolder) + ": " + error.message());
    }
    made.push_back(folder);
  }
  if (!HoldsNothingButSeeds(userFolder, error) && !error) {
    SeedResult result;
    result.seededByAnother = true;
    return result;
  }
  return SeedInto(userFolder, userFolder, made);
}

std::size_t RemoveLeftoverSeeds(const fs::path& userFolder) {
  std::vector<std::string> seeds;
  std::error_code error;
  hostkit::platform::ListFolderEntries(
      userFolder,
      [&](std::string_view name, bool isFolder, bool) {
        if (isFolder && IsSeedName(name)) seeds.emplace_back(name);
      },
      error);
  std::size_t removed = 0;
  for (const std::string& name : seeds) {
    const fs::path seed = userFolder / ToFileSystem(name);
    const hostkit::HeldFolder taken = hostkit::HeldFolder::TakeLeftover(seed, hostkit::kLeftoverTemporaryAge);
    if (taken.Held() && RemoveSeed(seed)) ++removed;
  }
  return removed;
}

std::vector<std::string> MissingSeededFiles(const fs::path& userFolder) {
  std::vector<std::string> missing;
  for (const std::string_view relative : kSeededFiles) {
    if (!Exists(userFolder / ToFileSystem(relative))) missing.emplace_back(relative);
  }
  return missing;
}

SeedResult CompleteUserFolder(const fs::path& userFolder) {
  SeedResult result;
  std::error_code error;
  if (!fs::is_directory(userFolder, error)) return Unusable(FromFileSystem(userFolder) + " is not a folder");
  const std::string cannot = "cannot complete the user folder " + FromFileSystem(userFolder) + ": ";
  for (const std::string_view relative : kSeededFiles) {
    const fs::path file = userFolder / ToFileSystem(relative);
    if (fs::is_symlink(fs::symlink_status(file, error)) && !fs::exists(fs::status(file, error))) {
      SeedResult refused = Unusable(cannot + std::string(relative) + " is a link to nothing, which --complete does not replace: "
                                             "remove it to have the file created");
      refused.created = result.created;
      return refused;
    }
  }
  const std::string factory = FactorySetFile();
  for (const std::string& relative : MissingSeededFiles(userFolder)) {
    const fs::path file = userFolder / ToFileSystem(relative);
    error.clear();
    if (!Exists(file.parent_path())) error = hostkit::CreateFolder(file.parent_path());
    if (!error) error = hostkit::WriteWholeFile(file, factory, hostkit::ExistingTarget::kKeep).error;
    if (error) {
      result.ok = false;
      result.error = cannot + relative + ": " + error.message();
      return result;
    }
    result.created.push_back(relative);
  }
  return result;
}

}  // namespace keyfold_host
