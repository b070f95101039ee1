// The stand-in's platform interface (platform.h) on POSIX systems (Linux).
#include "keyfold-host/platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hostkit/path_rules.h"
#include "hostkit/text_quote.h"

namespace keyfold_host {
namespace fs = std::filesystem;

// ---- console and command line ------------------------------------------------------

void PrepareConsole() {
  if (std::setlocale(LC_CTYPE, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  // A standard stream that was closed gets a descriptor that reads nothing
  // and refuses every write, as the closed one did: otherwise the next file
  // opened (the trace, a writer's temporary) would take its number and
  // receive the transcript.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) ::open("/dev/null", O_RDONLY);
  }
  // A reader that goes away (`| head`) makes the writes fail instead of
  // ending the process, so that the session ends as at quit.
  ::signal(SIGPIPE, SIG_IGN);
}

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// In double quotes, with the escapes a POSIX shell undoes.
std::string CommandLineWord(const fs::path& path) { return hostkit::Quoted(hostkit::paths::FromFileSystem(path)); }

// ---- requests from outside the input -----------------------------------------------

namespace {

void (*noteRequest)(SessionRequest) = nullptr;

void OnSignal(int signal) {
  noteRequest(signal == SIGINT    ? SessionRequest::kInterrupt
              : signal == SIGHUP ? SessionRequest::kHangUp
                                 : SessionRequest::kTerminate);
}

}  // namespace

void InstallSessionHandlers(void (*note)(SessionRequest)) {
  noteRequest = note;
  struct sigaction action = {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read must return
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// ---- the user's language -----------------------------------------------------------

UserLanguages PreferredUserLanguages() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return {{value}, std::string(variable) + "=" + value};
  }
  return {{}, "none of LC_ALL, LC_MESSAGES and LANG is set"};
}

const char* UserLanguageUsage() {
  return "                     (LC_ALL, LC_MESSAGES or LANG, the first one set),\n";
}

// ---- folders -----------------------------------------------------------------------

fs::path RunningProgram() {
  std::error_code error;
  fs::path file = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : file;
}

fs::path UserDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome == '/') return hostkit::paths::ToFileSystem(dataHome);
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return hostkit::paths::ToFileSystem(home) / ".local" / "share";
  return {};
}

const char* DefaultUserFolderUsage() {
  return "                     user's data folder (~/.local/share), or for a build\n"
         "                     tree the checkout's sandbox/.\n";
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

std::string FolderWriteRefusal(const fs::path& folder) {
  if (::access(folder.c_str(), W_OK) != 0) return std::string(std::strerror(errno));
  return {};
}

std::optional<FoundFile> FindFile(const fs::path& path) {
  struct stat found {};
  // stat() opens nothing: a FIFO is not waited on, a device not touched.
  if (::stat(path.c_str(), &found) != 0) return std::nullopt;
  FoundFile file;
  file.identity = {static_cast<std::uint64_t>(found.st_dev), static_cast<std::uint64_t>(found.st_ino)};
  file.kind = S_ISDIR(found.st_mode)   ? FoundFile::Kind::kFolder
              : S_ISREG(found.st_mode) ? FoundFile::Kind::kRegular
                                       : FoundFile::Kind::kOther;
  return file;
}

// ---- time --------------------------------------------------------------------------

std::tm LocalTime(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return local;
}

}  // namespace keyfold_host
