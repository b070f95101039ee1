/*
 * Fills a new or empty user folder with the seeded files, each holding the factory table.
 * SeedUserFolder prepares them in a temporary folder beside the target and then moves that into
 * place, so a failed write leaves no half-filled user folder. CompleteUserFolder instead adds what
 * MissingSeededFiles lists directly to an existing folder. Errors are returned in SeedResult,
 * where unusable marks a path that cannot serve as a user folder, as opposed to a creation that
 * failed.
 */
#include "standin/seed_user_folder.h"

#include <random>
#include <system_error>

#include "hostkit/file_writer.h"
#include "hostkit/path_rules.h"
#include "hostkit/platform.h"
#include "hostkit/set_file.h"
#include "hostkit/shortcut_table.h"
#include "standin/platform.h"

namespace standin {
namespace fs = std::filesystem;
using hostkit::paths::FromFileSystem;
using hostkit::paths::ToFileSystem;

namespace {

std::string FactorySetFile() { return hostkit::FormatSetFile(hostkit::ShortcutTable::Factory().Bindings()); }

// Writes the seeded file `relative` into `folder`, where nothing may be in
// its way; empty, or what could not be done and why.
std::string CreateSeededFile(const fs::path& folder, const char* relative, const std::string& content) {
  const fs::path file = folder / ToFileSystem(relative);
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (!error) hostkit::WriteWholeFile(file, content, hostkit::ExistingTarget::kKeep, error);
  return error ? std::string(relative) + ": " + error.message() : std::string();
}

// A hidden folder beside `folder` that nobody else uses.
fs::path NewFolderBeside(const fs::path& folder, std::error_code& error) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    // For "sandbox" the name is ".sandbox.seed-" followed by two random numbers. Lying beside the
    // target, the folder is normally on the same file system, which the later move benefits from.
    fs::path name(".");
    name += folder.filename().native();
    name += ToFileSystem(".seed-" + std::to_string(random()) + std::to_string(random()));
    const fs::path candidate = folder.parent_path() / name;
    // True only when this call made the folder. False without an error means that the name is
    // taken, and another is tried.
    if (fs::create_directory(candidate, error)) return candidate;
    if (error) return {};
  }
  // Taken names leave error clear, so running out of attempts needs an error of its own.
  error = std::make_error_code(std::errc::file_exists);
  return {};
}

SeedResult Failed(std::string why, bool unusable = false) {
  SeedResult result;
  result.ok = false;
  result.error = std::move(why);
  result.unusable = unusable;
  return result;
}

SeedResult Unusable(std::string why) { return Failed(std::move(why), true); }

// Listed as the host lists, which reaches folders at any depth.
bool HoldsNothing(const fs::path& folder, std::error_code& error) {
  // Stays true when the listing fails at once, so callers must check error before they rely on the
  // answer.
  bool empty = true;
  hostkit::platform::ListFolderEntries(folder, [&](std::string_view, bool, bool) { empty = false; }, error);
  return empty;
}

bool IsUsedFolder(const fs::path& folder) {
  std::error_code error;
  // error is tested last, after HoldsNothing has set it: a folder whose listing broke off does not
  // count as used.
  return fs::is_directory(folder, error) && !HoldsNothing(folder, error) && !error;
}

}  // namespace

SeedResult SeedUserFolder(const fs::path& userFolder) {
  SeedResult result;
  std::error_code error;
  fs::path target = userFolder;
  const fs::file_status status = fs::status(userFolder, error);
  // A path that does not exist may set error too, but that is the normal case for a new folder and
  // goes on.
  if (error && status.type() != fs::file_type::not_found) {
    return Unusable("cannot use " + FromFileSystem(userFolder) + " as the user folder: " + error.message());
  }
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) return Unusable(FromFileSystem(userFolder) + " is not a folder");
    const bool empty = HoldsNothing(userFolder, error);
    if (error) return Unusable("cannot read " + FromFileSystem(userFolder) + ": " + error.message());
    // A folder with anything in it is left alone, and the empty created list tells main that there
    // is nothing to announce.
    if (!empty) return result;
    // When the path is a link to an empty folder, the work must happen beside the real folder, and
    // the move must replace that folder rather than the link.
    target = fs::canonical(userFolder, error);
    if (error) {
      return Unusable("cannot use " + FromFileSystem(userFolder) + " as the user folder: " + error.message());
    }
  } else if (fs::is_symlink(fs::symlink_status(userFolder, error))) {
    // fs::status follows links and reports a dangling one as not found; symlink_status shows that
    // the name itself is taken.
    return Unusable(FromFileSystem(userFolder) + " is a link to nothing; it must lead to a folder");
  }

  fs::create_directories(target.parent_path(), error);
  // Skipped when the parent could not be made, so error keeps the first reason.
  const fs::path prepared = error ? fs::path() : NewFolderBeside(target, error);
  if (error) {
    return Failed("cannot create the user folder " + FromFileSystem(userFolder) + ": " + error.message());
  }
  const std::string factory = FactorySetFile();
  for (const char* relative : kSeededFiles) {
    const std::string failed = CreateSeededFile(prepared, relative, factory);
    if (!failed.empty()) {
      // The cleanup may overwrite error; the reason to report is already in failed.
      fs::remove_all(prepared, error);
      return Failed("cannot create the user folder " + FromFileSystem(userFolder) + ": " + failed +
                         "; nothing was created");
    }
    result.created.push_back(relative);
  }
  // The result of the move is kept apart from error, which the cleanup overwrites, because the
  // final message needs it.
  if (const std::error_code moved = MoveFolderInto(prepared, target)) {
    fs::remove_all(prepared, error);
    // Another host that started at the same moment got there first.
    if (IsUsedFolder(target)) {
      // The files now in place came from the other host, so none may be reported as created here.
      // The result still counts as a success.
      result.created.clear();
      result.seededByAnother = true;
      return result;
    }
    return Failed("cannot create the user folder " + FromFileSystem(userFolder) + ": " + moved.message());
  }
  return result;
}

std::vector<std::string> MissingSeededFiles(const fs::path& userFolder) {
  std::vector<std::string> missing;
  for (const char* relative : kSeededFiles) {
    std::error_code error;
    const fs::path file = userFolder / ToFileSystem(relative);
    // Looks at the entry itself, so a link that leads nowhere counts as present and
    // CompleteUserFolder does not try to create a file there.
    if (!fs::exists(fs::symlink_status(file, error))) missing.push_back(relative);
  }
  return missing;
}

// Writes straight into the folder without a prepared copy, so files made before a failure stay,
// and created still lists them beside the error.
SeedResult CompleteUserFolder(const fs::path& userFolder) {
  SeedResult result;
  std::error_code error;
  if (!fs::is_directory(userFolder, error)) return Unusable(FromFileSystem(userFolder) + " is not a folder");
  const std::string factory = FactorySetFile();
  for (const std::string& relative : MissingSeededFiles(userFolder)) {
    const std::string failed = CreateSeededFile(userFolder, relative.c_str(), factory);
    if (!failed.empty()) {
      result.ok = false;
      result.error = "cannot complete the user folder " + FromFileSystem(userFolder) + ": " + failed;
      return result;
    }
    result.created.push_back(relative);
  }
  return result;
}

}  // namespace standin
