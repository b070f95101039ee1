/*
 * Passes each folder request to the platform layer and adds what one system call lacks: the
 * parent's sync after a folder is made, and a bounded wait for a lock. HeldFolder's factories hand
 * back the platform's hold in an object that releases it.
 */
#include "hostkit/folder_writer.h"

#include <thread>

#include "hostkit/file_writer.h"

namespace hostkit {
namespace fs = std::filesystem;

std::error_code CreateFolder(const fs::path& folder) {
  if (const std::error_code made = platform::MakeFolder(folder)) return made;
  // A bare name such as "prefs" has an empty parent path, so the working folder is synced instead.
  return platform::SyncFolder(folder.parent_path().empty() ? fs::path(".") : folder.parent_path());
}

std::error_code MoveFolder(const fs::path& from, const fs::path& to) { return platform::MoveFolder(from, to); }

std::error_code RemoveEmptyFolder(const fs::path& folder) { return platform::RemoveEmptyFolder(folder); }

std::error_code RemoveFileName(const fs::path& file) { return platform::RemoveFileName(file); }

std::error_code SyncFolder(const fs::path& folder) {
  const std::error_code why = platform::SyncFolder(folder);
  return why ? FolderNotSynced(why) : why;
}

HeldFolder HeldFolder::Create(const fs::path& folder, std::error_code& error) {
  if ((error = CreateFolder(folder))) return {};
  return HeldFolder(platform::HoldFolder(folder, error));
}

HeldFolder HeldFolder::TakeLeftover(const fs::path& folder, std::chrono::seconds minimumAge) {
  return HeldFolder(platform::TakeUnheldFolder(folder, minimumAge));
}

HeldFolder HeldFolder::Lock(const fs::path& folder, std::chrono::milliseconds patience, std::error_code& error) {
  constexpr std::chrono::milliseconds kPause{5};
  const auto until = std::chrono::steady_clock::now() + patience;
  for (;;) {
    bool busy = false;
    const platform::FolderHold hold = platform::TryLockFolder(folder, busy, error);
    // Only a busy lock is tried again; any other outcome ends the wait, with `error` as
    // TryLockFolder left it.
    if (!busy) return HeldFolder(hold);
    // Checked after a try, so a patience of zero still tries once.
    if (std::chrono::steady_clock::now() >= until) {
      error = std::make_error_code(std::errc::timed_out);
      return {};
    }
    std::this_thread::sleep_for(kPause);
  }
}

}  // namespace hostkit
