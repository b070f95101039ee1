// What hostkit asks of the operating system: the functions of the
// operating-system layer, above the raw calls of system_calls.h.
// platform_posix.cpp and platform_windows.cpp each define everything
// declared here, and the build takes the one for its target; the reasons
// the system has no words for are platform_reasons.cpp's. The folder
// listings, the file writer, the folders and the streamed files below make
// every call they ask of the system through the rows of system_calls.h, so
// that tests can see and fail each one; the library loads and the plain
// whole-file read call the system directly.
//
// Like system_calls.h, this header includes the system's and the standard
// headers alone: the layers above it (whole_file.h, file_writer.h,
// folder_writer.h, streamed_file.h, plugin_library.h) give its functions
// their meaning for the host, and the two headers of the layer depend on
// nothing of theirs. Texts are UTF-8 and paths std::filesystem::path here
// too.
//
// Each function is safe on any thread unless its comment says otherwise.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace hostkit::platform {

// ---- reasons the system has no words for (platform_reasons.cpp) -------------------

// "not a regular file": a target or a source that is a FIFO, a device or a
// socket.
std::error_code NotARegularFile();
// The refusals of a streamed file (streamed_file.h): a file with more than
// one name, a FIFO that nobody reads, a link that leads to nothing.
std::error_code HasOtherNames();
std::error_code NobodyReads();
std::error_code LinkToNothing();

// The reason of a write whose new content is in place but whose folder the
// system could not sync, for the system's reason `why`: the move into place
// may not survive a power loss, so the write has not kept its promise. It
// compares equal to the condition of `why` (std::errc::io_error, ...).
std::error_code FolderNotSynced(std::error_code why);

// Whether `why`, the reason of a write that failed, is FolderNotSynced's:
// the new content is then at the target, so the caller must not say the
// file is as it was.
bool NewContentInPlace(const std::error_code& why);

// ---- paths for the system's own file functions -----------------------------------

// `file` as it is to be handed to a file function of the system called
// directly (as the writer's are). On Windows an absolute path too long for
// the classic functions, which take a longer one only where the process is
// long-path aware and the system's LongPathsEnabled policy is on, gets the
// extended-length form (\\?\C:\..., \\?\UNC\server\share\...) that they take
// whatever the policy: its separators made '\' and its "." and ".."
// resolved, since the system takes such a path as it stands. Any other
// path, and every path on POSIX, is `file` itself.
std::filesystem::path ExtendedLengthForm(const std::filesystem::path& file);

// ---- plug-in libraries (plugin_library.cpp) -------------------------------------
// A library is loaded with its own load routines and unloaded with its
// unload routines; one thread at a time.

// The library `file` loaded, or null with `error` saying why. `file` is
// absolute, so that no search path is asked; the plug-in's symbols stay
// its own.
void* LoadLibraryFile(const std::filesystem::path& file, std::string& error);
// The address of `library`'s export `name`, or null.
void* LibrarySymbol(void* library, const char* name);
void UnloadLibrary(void* library);
// Whether the process still has `file` loaded (by anyone).
bool IsLibraryMapped(const std::filesystem::path& file);

// ---- whole-file reads (whole_file.cpp) -----------------------------------------

// What a read of a whole regular file found: its bytes, or the system's
// reason, or, where the system told the size beforehand, a size above the
// bound.
struct RegularFileRead {
  std::optional<std::string> content;
  std::error_code error;
  std::optional<std::uintmax_t> tooLarge;
};

// The regular file `file` opened without blocking and read, up to
// `maxBytes` + 1 bytes (one more than allowed, so that a file that grew is
// caught); its kind, and where the system tells it cheaply its size, judged
// on the open file.
RegularFileRead ReadWholeRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// ---- folder listings (tables/folder_listing.cpp) --------------------------------

// Calls `entry` for each entry of `folder` but "." and "..", in the order
// the system lists them: its name (UTF-8), whether it is a folder (a link
// to one counts) and whether it is hidden (a dot-file; on Windows also one
// with the hidden attribute). False, with `error` saying why, when the
// folder cannot be read, also midway. Unlike std::filesystem's folder
// iterators with mingw, whose C runtime stops at MAX_PATH, it reaches
// folders at any depth on Windows.
bool ListFolderEntries(const std::filesystem::path& folder,
                       const std::function<void(std::string_view name, bool folder, bool hidden)>& entry,
                       std::error_code& error);

// ---- the file writer (file_writer.cpp) -------------------------------------------

enum class ExistingTarget {
  kReplace,  // an existing file (or link) at the target is replaced
  kKeep,     // an existing target fails the write with "File exists"; the
             // check and the rename are one step, so a target made by
             // someone else meanwhile is never replaced either
};

// What a write keeps of the file it replaces: on POSIX its owner, group and
// permission bits, which the new file takes over.
struct ReplacedFile {
  bool regular = false;
  unsigned permissions = 0;
  unsigned owner = 0;
  unsigned group = 0;
  // A new file made by root in a folder of another user: it is given to the
  // folder's owner and group, as the owner's own file would be, with the
  // permission bits the umask leaves.
  bool giveToFolderOwner = false;
};

// Why `target` cannot be written, found before anything is made (a folder,
// anything that is neither a regular file nor a link, an existing target
// that `existing` keeps); nothing when it can. `replaced` gets what the
// write keeps of the file there.
std::error_code CheckWriteTarget(const std::filesystem::path& target, ExistingTarget existing,
                                 ReplacedFile& replaced);

enum class WriteAttempt { kDone, kFailed, kAgain };

// One write of `content` to `target` as file_writer.h describes it: a new
// temporary (named by `temporaryName`, asked again while a name is taken,
// `nameAttempts` times at most), locked while it is written, synced, then
// moved over the target, or where there is nothing for ExistingTarget::kKeep.
// kAgain when the temporary vanished between its close and its move, which
// only another host's cleanup does: a new temporary then goes through. On
// failure `error` says why and no temporary is left. `note` gets what the
// person should know of a file written that could not keep its owner.
WriteAttempt WriteThroughTemporary(const std::filesystem::path& target, std::string_view content,
                                   ExistingTarget existing, const ReplacedFile& replaced,
                                   const std::function<std::filesystem::path()>& temporaryName,
                                   int nameAttempts, std::error_code& error, std::string& note);

// Makes the folder itself last: the names made, moved or removed in it
// survive a power loss (POSIX: the folder's fsync; Windows, whose moves are
// written through and whose folders are journalled by the file system:
// nothing to do). Nothing when it was synced.
std::error_code SyncFolder(const std::filesystem::path& folder);

// ---- folders (folder_writer.cpp) ---------------------------------------------------

// mkdir / CreateDirectoryW of `folder`, whose parent exists; "File exists"
// for anything at the name. On POSIX a folder that root makes in another
// user's folder is given to that folder's owner and group, as the writer
// gives a new file (ReplacedFile::giveToFolderOwner), so that the user can
// write in it; where the system refuses (root mapped to nobody) it stays
// root's. A folder that cannot be given away for any other reason is taken
// back and the reason answered.
std::error_code MakeFolder(const std::filesystem::path& folder);
// Moves the folder `from` to `to`, never replacing anything at `to` (a
// folder with something in it, or anything else: "File exists").
std::error_code MoveFolder(const std::filesystem::path& from, const std::filesystem::path& to);
// rmdir / RemoveDirectoryW: an empty folder.
std::error_code RemoveEmptyFolder(const std::filesystem::path& folder);
// unlink / DeleteFileW: one name of a file, never what a link leads to.
std::error_code RemoveFileName(const std::filesystem::path& file);

// A folder held by this process while it prepares it, so that no cleanup
// of another host takes it (POSIX: the folder's flock; Windows: an open
// handle that shares no deletion). Released by ReleaseFolder.
using FolderHold = std::intptr_t;
inline constexpr FolderHold kNoHold = -1;
FolderHold HoldFolder(const std::filesystem::path& folder, std::error_code& error);
void ReleaseFolder(FolderHold hold);
// The hold of a folder that nobody holds and that was last changed longer
// than `minimumAge` ago, or kNoHold (held, young, in the future, a link,
// no folder). Never blocks, never follows a link.
FolderHold TakeUnheldFolder(const std::filesystem::path& folder, std::chrono::seconds minimumAge);
// The lock of `folder` between the processes of this system, tried once
// and never waited for; released by ReleaseFolder, and by the system when
// the process ends however it ends. POSIX: the folder's flock, which a
// folder holding is given as well (HoldFolder); on a file system without
// locks the folder is held without one. Windows: a lock file in the folder
// (LockFileName), shared with nobody and gone with its handle. kNoHold with
// `busy` when another process holds it, or with `error`.
FolderHold TryLockFolder(const std::filesystem::path& folder, bool& busy, std::error_code& error);
// The name of the Windows lock file; no set or table is ever named so.
inline constexpr const char* kLockFileName = ".hosts.lock";

// ---- streamed files (streamed_file.cpp) -------------------------------------------

// An output opened in place and written as a session goes (a trace): POSIX
// a descriptor, Windows a HANDLE; kNoStream when none.
using StreamHandle = std::intptr_t;
inline constexpr StreamHandle kNoStream = -1;
// Opens `file` as streamed_file.h describes it, or kNoStream with `error`.
StreamHandle OpenStream(const std::filesystem::path& file, std::error_code& error);
// Writes all of `bytes`; false with `error` when it could not.
bool WriteToStream(StreamHandle stream, std::string_view bytes, std::error_code& error);
void CloseStream(StreamHandle stream);
// Ends `stream`: what was written is synced to its disk (a file; a terminal
// or FIFO has nothing to sync) and the stream closed, its close checked,
// as a file system may tell only then that the data did not reach it.
// False with `error` when either failed; the stream is closed either way.
bool FinishStream(StreamHandle stream, std::error_code& error);

// Removes the writer's temporary `file` unless it was written less than
// `minimumAge` ago (or in the future), a writer still holds it, or it is
// no regular file (a link, a folder, a device is left alone); true when it
// was removed. Never blocks, never follows a link.
bool RemoveUnheldTemporary(const std::filesystem::path& file, std::chrono::seconds minimumAge);

}  // namespace hostkit::platform
