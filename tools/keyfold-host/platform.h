// What the stand-in host asks of the operating system, and the one place
// that knows how: platform_posix.cpp and platform_windows.cpp each define
// everything declared here, and the build takes the one for its target. No
// other file of the stand-in holds code for one platform alone.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace keyfold_host {

// ---- console and command line ------------------------------------------------------
// So that names in any script reach the plug-in unchanged.

// Sets standard input and output up for UTF-8 text. On Windows: a console is
// read and written in UTF-16 and converted, so any letters typed or shown
// survive whatever the console's code page; pipes and files pass bytes
// unchanged (no CR added before LF, none taken away), so a transcript is the
// same bytes as on Linux. On Linux: the character type is taken from the
// environment (LANG, LC_ALL, LC_CTYPE), as the line editor reads letters by
// it; one that is not UTF-8 (unset, "C", a legacy code page) is replaced by
// C.UTF-8, as the host's names are UTF-8 whatever the environment says.
// Only the character type changes: numbers print as before. A standard
// stream that is closed (POSIX) is held by a descriptor that refuses writes
// and reads nothing, so that no file opened later takes its place, and a
// write to a pipe whose reader has gone fails (EPIPE) instead of ending the
// process.
// Call once, before anything is read or written.
void PrepareConsole();

// Whether standard input is a terminal or console, which shows what is typed.
bool StandardInputIsTerminal();

// The program's arguments after its name, as UTF-8 texts. On Windows they are
// taken from the UTF-16 command line, not from `argv`, whose texts are in the
// system's ANSI code page and lose every letter outside it.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// `path` as one word of a command line the person can copy into the
// platform's own shell.
std::string CommandLineWord(const std::filesystem::path& path);

// ---- requests from outside the input (session_signals.cpp) -------------------------

enum class SessionRequest {
  kInterrupt,      // Ctrl+C
  kTerminate,      // SIGTERM
  kHangUp,         // SIGHUP
  kConsoleClosed,  // the Windows console closing, the user logging off
};

// Installs the handlers, which pass each request to `note`. `note` runs in a
// signal handler or on the console's control thread, so it may only store
// to lock-free atomics. On Linux the handlers do not restart an interrupted
// read, so a blocked read returns to its caller. On Windows the console's
// control handler keeps a closed console's process alive until the program
// has ended its session (at exit). Call once.
void InstallSessionHandlers(void (*note)(SessionRequest));

// ---- the user's language -----------------------------------------------------------

// The languages the user wants programs to speak, most wanted first, as the
// system names them.
struct UserLanguages {
  std::vector<std::string> names;  // locale names: "de_DE.UTF-8" (POSIX), "de-DE" (Windows)
  // With names, where they come from, for the host's line ("LANG=de_DE.UTF-8",
  // "the user's interface languages de-DE en-US"); without, why there are none.
  std::string source;
};
// On Windows the user's preferred interface languages
// (GetUserPreferredUILanguages, by name); elsewhere the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty, as gettext takes them.
UserLanguages PreferredUserLanguages();
// The usage's words for where the user's language comes from, one line of
// the usage text.
const char* UserLanguageUsage();

// ---- folders -----------------------------------------------------------------------

// The file of the running program; empty when the system does not say.
std::filesystem::path RunningProgram();
// The user's data folder: %APPDATA% on Windows, $XDG_DATA_HOME or
// ~/.local/share on Linux; empty when the environment names none.
std::filesystem::path UserDataFolder();
// The usage's words for the default user folder, two lines of the usage text.
const char* DefaultUserFolderUsage();
// The person's home folder (HOME, on Windows USERPROFILE) as UTF-8; empty
// when none is known.
std::string HomeFolder();

// What a file or folder is, whatever the path that names it: its device and
// inode on POSIX, its volume's serial number and file index on Windows. Two
// spellings of one file (a link, a bind mount, "a/../b", "\\?\C:\..."
// or "\\.\C:\..." on Windows) give the same identity.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What the system has at `path`, links followed: its identity, and whether
// it is a folder, a regular file or something else (a device, a FIFO, a
// socket; on Windows a name such as NUL that opens a device).
struct FoundFile {
  enum class Kind { kFolder, kRegular, kOther };
  FileIdentity identity;
  Kind kind = Kind::kOther;
};
// Nothing when nothing is there or the system does not say (no permission
// to reach it). Opens nothing that could block or change the file.
std::optional<FoundFile> FindFile(const std::filesystem::path& path);

// Why a file cannot be made in the existing `folder`, in the system's words,
// where the system tells before a write; empty otherwise.
std::string FolderWriteRefusal(const std::filesystem::path& folder);

// ---- time --------------------------------------------------------------------------

// `moment` in the local time zone, as the person's clock shows it.
std::tm LocalTime(std::time_t moment);

}  // namespace keyfold_host
