// The stand-in's platform interface (platform.h) on Windows.
#include "keyfold-host/platform.h"

#include "hostkit/windows_headers.h"
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "hostkit/path_rules.h"
#include "hostkit/platform.h"
#include "hostkit/utf16.h"
#include "keyfold-host/nul_ended_list.h"
#include "keyfold-host/session_signals.h"

namespace keyfold_host {
namespace fs = std::filesystem;
using hostkit::ToUtf16;
using hostkit::ToUtf8;

// ---- console and command line ------------------------------------------------------

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

// Console input read as UTF-16 and handed on as UTF-8. Reading bytes instead
// would give UTF-8 only where the console's input code page is UTF-8 and its
// host converts multi-byte letters correctly, which older consoles do not.
// The console's own line editing stays: it is read in its cooked mode.
class ConsoleInput : public std::streambuf {
 public:
  explicit ConsoleInput(HANDLE console) : console_(console) {}

 protected:
  int_type underflow() override {
    while (gptr() == egptr()) {
      wchar_t wide[1024];
      // A high surrogate at the end of the last read waits for its partner.
      DWORD kept = 0;
      if (pendingHigh_) {
        wide[0] = pendingHigh_;
        pendingHigh_ = 0;
        kept = 1;
      }
      DWORD read = 0;
      SetLastError(ERROR_SUCCESS);
      const BOOL readOk = ReadConsoleW(console_, wide + kept, DWORD(std::size(wide) - kept), &read, nullptr);
      // Ctrl+C breaks the read off; the reader that gets the end of input
      // learns why from the note, which the control handler, running on
      // another thread, may not have made yet.
      if (GetLastError() == ERROR_OPERATION_ABORTED) NoteInterrupt();
      if (!readOk || read == 0) return traits_type::eof();
      // Ctrl+Z at the start of a line ends the input, as it does for every
      // console program.
      if (atLineStart_ && wide[kept] == 0x1a) return traits_type::eof();
      DWORD count = kept + read;
      if (count > 0 && IS_HIGH_SURROGATE(wide[count - 1])) pendingHigh_ = wide[--count];
      line_.clear();
      for (char c : ToUtf8(std::wstring_view(wide, count))) {
        if (c != '\r') line_ += c;
      }
      if (!line_.empty()) atLineStart_ = line_.back() == '\n';
      setg(line_.data(), line_.data(), line_.data() + line_.size());
    }
    return traits_type::to_int_type(*gptr());
  }

 private:
  HANDLE console_;
  std::string line_;
  wchar_t pendingHigh_ = 0;
  bool atLineStart_ = true;
};

// Console output taken as UTF-8 and written as UTF-16, whatever the
// console's output code page. A letter split between two writes is kept
// until its last byte arrives.
class ConsoleOutput : public std::streambuf {
 public:
  explicit ConsoleOutput(HANDLE console) : console_(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      pending_ += traits_type::to_char_type(c);
      if (pending_.size() >= 4096) WriteComplete();
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, size_t(n));
    if (pending_.size() >= 4096) WriteComplete();
    return n;
  }
  int sync() override {
    WriteComplete();
    return 0;
  }

 private:
  // Writes every whole UTF-8 sequence of the pending bytes.
  void WriteComplete() {
    size_t end = pending_.size();
    // Back over at most three continuation bytes to the last lead byte; if
    // its sequence is longer than what follows it, it waits.
    for (size_t back = 1; back <= 4 && back <= pending_.size(); ++back) {
      const unsigned char c = static_cast<unsigned char>(pending_[pending_.size() - back]);
      if ((c & 0xc0) == 0x80) continue;
      const size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
      if (length > back) end = pending_.size() - back;
      break;
    }
    if (end == 0) return;
    const std::wstring wide = ToUtf16(std::string_view(pending_).substr(0, end));
    DWORD written = 0;
    WriteConsoleW(console_, wide.data(), DWORD(wide.size()), &written, nullptr);
    pending_.erase(0, end);
  }

  HANDLE console_;
  std::string pending_;
};

// A stream on a console gets the converting buffer; one on a pipe or file is
// switched to binary, so that the C runtime neither adds a CR before each LF
// written nor takes one away when reading.
void Prepare(DWORD which, int descriptor, std::ios& stream, bool input) {
  const HANDLE handle = GetStdHandle(which);
  if (IsConsole(handle)) {
    // Never freed: the standard streams are flushed after every static
    // object is gone.
    if (input) {
      stream.rdbuf(new ConsoleInput(handle));
    } else {
      stream.rdbuf(new ConsoleOutput(handle));
    }
  } else {
    _setmode(descriptor, _O_BINARY);
  }
}

}  // namespace

void PrepareConsole() {
  // For anything else that writes to the console in bytes.
  SetConsoleCP(CP_UTF8);
  SetConsoleOutputCP(CP_UTF8);
  Prepare(STD_INPUT_HANDLE, _fileno(stdin), std::cin, true);
  Prepare(STD_OUTPUT_HANDLE, _fileno(stdout), std::cout, false);
  Prepare(STD_ERROR_HANDLE, _fileno(stderr), std::cerr, false);
}

bool StandardInputIsTerminal() { return IsConsole(GetStdHandle(STD_INPUT_HANDLE)); }

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(ToUtf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

// cmd.exe undoes no escapes, and a Windows path holds no double quote, so
// the path stands in double quotes as it is.
std::string CommandLineWord(const fs::path& path) { return "\"" + hostkit::paths::FromFileSystem(path) + "\""; }

// ---- requests from outside the input -----------------------------------------------

namespace {

void (*noteRequest)(SessionRequest) = nullptr;

// Set at exit, once the session has ended and the table is written: the
// console's close handler waits for it, as Windows ends the process when the
// handler returns.
HANDLE sessionOver = nullptr;

// Windows gives a close handler 5 seconds before it ends the process anyway.
constexpr DWORD kCloseWaitMs = 4500;

BOOL WINAPI OnConsoleControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      noteRequest(SessionRequest::kInterrupt);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      noteRequest(SessionRequest::kConsoleClosed);
      WaitForSingleObject(sessionOver, kCloseWaitMs);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void InstallSessionHandlers(void (*note)(SessionRequest)) {
  noteRequest = note;
  sessionOver = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atexit([] { SetEvent(sessionOver); });
  SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
}

// ---- the user's language -----------------------------------------------------------

UserLanguages PreferredUserLanguages() {
  UserLanguages languages;
  ULONG count = 0, size = 0;
  if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
    // Names, each ended by a NUL, and one more NUL after the last.
    std::wstring names(size, L'\0');
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
      names.resize(std::min<std::size_t>(size, names.size()));
      for (const std::wstring& name : NamesOfNulEndedList(names)) {
        languages.names.push_back(ToUtf8(name));
      }
    }
  }
  if (languages.names.empty()) return {{}, "Windows names no interface language for the user"};
  languages.source = "the user's interface languages";
  for (const std::string& name : languages.names) languages.source += " " + name;
  return languages;
}

const char* UserLanguageUsage() {
  return "                     (the first of Windows' display languages it has),\n";
}

// ---- folders -----------------------------------------------------------------------

fs::path RunningProgram() {
  std::wstring file(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, file.data(), DWORD(file.size()));
    if (length == 0) return {};
    if (length < file.size()) return fs::path(file.substr(0, length));
    file.resize(file.size() * 2);
  }
}

fs::path UserDataFolder() {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  return appData && *appData ? fs::path(appData) : fs::path();
}

const char* DefaultUserFolderUsage() {
  return "                     user's %APPDATA% folder, or for a build tree the\n"
         "                     checkout's sandbox\\.\n";
}

std::string HomeFolder() {
  const wchar_t* home = _wgetenv(L"USERPROFILE");
  return home != nullptr ? ToUtf8(home) : "";
}

// Windows tells at the write.
std::string FolderWriteRefusal(const fs::path&) { return {}; }

std::optional<FoundFile> FindFile(const fs::path& path) {
  // No access asked: the handle only reads what the file is, so a file
  // another process holds open is found too. Backup semantics open a
  // folder; a device name (NUL, CON) opens the device, which is no file.
  const HANDLE handle = CreateFileW(hostkit::platform::ExtendedLengthForm(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  FoundFile file;
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information)) {
    file.identity = {information.dwVolumeSerialNumber,
                     (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    file.kind = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FoundFile::Kind::kFolder
                                                                          : FoundFile::Kind::kRegular;
  }
  CloseHandle(handle);
  return file;
}

// ---- time --------------------------------------------------------------------------

std::tm LocalTime(std::time_t moment) {
  std::tm local{};
  localtime_s(&local, &moment);
  return local;
}

}  // namespace keyfold_host
