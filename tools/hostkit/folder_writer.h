// The folders the host makes, moves and removes for the files it writes (a
// new user folder, its shortcuts/ and prefs/), through the rows of
// system_calls.h as every call of the file writer (file_writer.h) is, so
// that the tests see and steer each of them. Each answers nothing when it
// was done, or the system's reason.
//
// A folder's new or moved name lasts through a power loss once the folder
// that holds it is synced: CreateFolder syncs it itself, the others leave
// it to the caller (SyncFolder), which may move several names first.
#pragma once

#include <chrono>
#include <filesystem>
#include <system_error>

#include "hostkit/platform.h"

namespace hostkit {

// Makes `folder`, whose parent exists, and syncs the parent. "File exists"
// when anything is at the name, a folder too. When only the sync fails the
// folder is there, but its name may not last: the caller takes it back.
std::error_code CreateFolder(const std::filesystem::path& folder);

// Moves the folder `from` to `to`, never replacing what is there ("File
// exists").
std::error_code MoveFolder(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes `folder` when it is empty; removes one name of a file.
std::error_code RemoveEmptyFolder(const std::filesystem::path& folder);
std::error_code RemoveFileName(const std::filesystem::path& file);

// Makes the names in `folder` survive a power loss. A failure is said as
// FolderNotSynced says it.
std::error_code SyncFolder(const std::filesystem::path& folder);

// A folder that this process prepares, held while this object lives so that
// no cleanup of another host takes it (platform::HoldFolder).
class HeldFolder {
 public:
  HeldFolder() = default;
  explicit HeldFolder(platform::FolderHold hold) : hold_(hold) {}
  ~HeldFolder() { Release(); }
  HeldFolder(HeldFolder&& other) noexcept : hold_(other.hold_) { other.hold_ = platform::kNoHold; }
  HeldFolder& operator=(HeldFolder&& other) noexcept {
    if (this != &other) {
      Release();
      hold_ = other.hold_;
      other.hold_ = platform::kNoHold;
    }
    return *this;
  }

  // Makes `folder` (CreateFolder) and holds it.
  static HeldFolder Create(const std::filesystem::path& folder, std::error_code& error);
  // Holds `folder` when nobody else does and it was last changed longer
  // than `minimumAge` ago: a leftover that a killed host left.
  static HeldFolder TakeLeftover(const std::filesystem::path& folder, std::chrono::seconds minimumAge);
  // Takes the lock of `folder` between the hosts of this system
  // (platform::TryLockFolder), trying again for up to `patience` while
  // another host holds it: a host holds it for one check and write alone.
  // Not held, with `error` (std::errc::timed_out when it stayed taken),
  // when it could not be had.
  static HeldFolder Lock(const std::filesystem::path& folder, std::chrono::milliseconds patience,
                         std::error_code& error);

  bool Held() const { return hold_ != platform::kNoHold; }
  void Release() {
    platform::ReleaseFolder(hold_);
    hold_ = platform::kNoHold;
  }

 private:
  platform::FolderHold hold_ = platform::kNoHold;
};

}  // namespace hostkit
