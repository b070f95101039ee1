// The one way the host writes a file: set saves, the copy that makes a
// start-up set, the host's own table and the files of a new user folder all
// come through here.
//
// The bytes go to a new temporary file beside the target, made under a name
// nobody can guess, exclusively and without following links (POSIX
// O_CREAT|O_EXCL|O_NOFOLLOW, Windows CREATE_NEW); the temporary takes the
// owner, group and permission bits of the file it replaces (a new file: the
// writer's, and 0666 less the umask), is synced to the disk, and is renamed
// over the target in one step (for ExistingTarget::kKeep by a rename that
// never replaces, RENAME_NOREPLACE or a link; MoveFileExW without
// MOVEFILE_REPLACE_EXISTING); then the folder is synced (Windows: the move
// is written through), so that the rename survives a power loss too. So
// the target is always either the old file or the whole new one, and
// nothing the host writes ever opens a link, FIFO, folder or device that
// someone put in its way. A link at the target itself is replaced, never
// written through. On any failure the temporary is removed.
//
// Owner and group (POSIX): root keeps both; a user who is not root can give
// the new file only their own user and a group they are a member of. Where
// the owner or group cannot be kept (the system answers EPERM) the write
// still succeeds, with the replaced file's permission bits, and its note
// says who owns the file now and why: the person saving a shared set had
// the right to replace it (the folder is writable to them), and refusing
// would leave them no way to save it, while the note lets them or the
// owner put it right. A failure of any other kind fails the write. A new
// file that root makes in a folder of another user is given to the
// folder's owner and group, so that the owner can read and replace it (a
// note where the system refuses). Windows keeps no owner: a new file takes
// its folder's inherited permissions.
//
// A call interrupted by a signal (EINTR) is made again, as the system would
// with SA_RESTART; close is not, its descriptor being gone whatever it
// answers. Every system call goes through the table of system_calls.h, so
// the tests hold these promises at the calls themselves (the flags, every
// call failing in turn, a crash and a power loss before every call; see
// hostkit/README.md, "The writer's system calls").
//
// While a temporary is being written it is locked (POSIX: flock; Windows:
// the open handle denies deletion), and it is young, so
// RemoveLeftoverTemporaries, run by another host on the same folder at the
// same time, never takes it away, even where that host cannot see the lock.
//
// Safe to call from any thread; two writers of one target leave one of the
// two contents whole.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "hostkit/platform.h"

namespace hostkit {

// kReplace or kKeep: what becomes of a file already at the target.
using platform::ExistingTarget;

// What a write did.
struct WriteOutcome {
  bool written = false;
  std::error_code error;  // why not, when not written
  // What the person should be told of a file written: that it could not
  // keep the owner or group of the file it replaced (see above). Empty
  // otherwise.
  std::string note;
};

// Makes `target` hold exactly `content`. Not written, with the system's
// reason, when it could not; the target is then as it was, but for one
// case: the new content is in place and only the sync of its folder failed
// (FolderNotSynced, which says so). A folder at the target is refused ("Is
// a directory"), as is anything else that is neither a regular file nor a
// link ("not a regular file").
WriteOutcome WriteWholeFile(const std::filesystem::path& target, std::string_view content, ExistingTarget existing);

// The same, answering whether it was written; the note is dropped.
bool WriteWholeFile(const std::filesystem::path& target, std::string_view content, ExistingTarget existing,
                    std::error_code& error);

// WriteWholeFile with ExistingTarget::kReplace.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view content,
                           std::error_code& error);
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view content);

// The reason "not a regular file", for a target or a source that is a
// FIFO, a device or a socket.
using platform::NotARegularFile;

// FolderNotSynced(why): the reason of a write whose new content is in place
// but whose folder could not be synced; NewContentInPlace(why) tells it.
using platform::FolderNotSynced;
using platform::NewContentInPlace;

// A name for a new temporary of `target`, beside it: hidden, the target's
// name (cut to 200 bytes of UTF-8 where it is longer, so that the whole
// name fits 255 bytes of UTF-8 and 255 UTF-16 units) and ".tmp-", a random tag
// of 16 lowercase hexadecimal digits, "-", and 8 more that check the name
// and the tag: ".Rig.shortcut.tmp-0123456789abcdef-89abcdef".
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target);

// Whether `fileName` (UTF-8) is a temporary's name, its check included, so
// that a hidden file a person named alike (".my notes.tmp-0123456789abcdef")
// is none. The names of earlier builds (".<name>.tmp-<16 digits>" without
// a check, ".<name>.copy-<n>.tmp") are not recognised: they cannot be told
// from a person's file.
bool IsWritersTemporaryName(std::string_view fileName);

// How long ago a temporary must have been written last before a cleanup
// may take it: longer than any write takes and than two machines' clocks
// differ, so that a live writer whose lock this host cannot see (a Linux
// host beside one under Wine, which do not see each other's locks) never
// loses its temporary.
inline constexpr std::chrono::seconds kLeftoverTemporaryAge = std::chrono::hours(1);

// Removes from `folder` (not below it) the temporaries that a writer killed
// before it finished left behind: regular files with a temporary's name
// (IsWritersTemporaryName), last written longer ago than
// kLeftoverTemporaryAge, that no writer holds (POSIX: its flock is free;
// Windows: nothing has it open). Links, folders and everything else are left
// alone. Answers how many were removed; a missing folder has none.
std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder);

}  // namespace hostkit
