/*
 * Runs part of a test in a second process that a SystemCallSpy ends before a chosen call, and
 * tells from the exit status whether it got that far. On POSIX the forked child already holds the
 * closure and runs it directly. On Windows RunStoppedAt passes ordinal and order in an environment
 * variable to a new start of the program, where RunAsStoppedProcessIfTold must come before the
 * test's own RunStoppedAt, or each start would launch another.
 */
#include "tests/hostkit/stopped_process.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "hostkit/windows_headers.h"
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "hostkit/path_rules.h"
#include "tests/hostkit/system_call_spy.h"

namespace keyfold_test {

namespace {

void RunStopped(std::size_t ordinal, const std::string& order, const StoppedRun& run) {
  const SystemCallSpy spy(StopAt(ordinal));
  run(order);
}

}  // namespace

#ifdef _WIN32

namespace {

// Holds "<ordinal> <order>" for the program started again.
constexpr const wchar_t* kOrderVariable = L"KEYFOLD_STOPPED_AT";

}  // namespace

bool RunStoppedAt(std::size_t ordinal, const std::string& order, const StoppedRun&) {
  wchar_t program[MAX_PATH];
  if (GetModuleFileNameW(nullptr, program, MAX_PATH) == 0) return false;
  const std::wstring told = std::to_wstring(ordinal) + L" " + hostkit::paths::ToFileSystem(order).native();
  SetEnvironmentVariableW(kOrderVariable, told.c_str());
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_filter=" +
                         hostkit::paths::ToFileSystem(std::string(test->test_suite_name()) + "." + test->name()).native();
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE quiet = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                   OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = quiet;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, hence the mutable buffer.
  const bool started = CreateProcessW(program, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                      &process);
  // The child has its own copy by now. Left set, the variable would make this process take itself
  // for the one told to run.
  SetEnvironmentVariableW(kOrderVariable, nullptr);
  CloseHandle(quiet);
  if (!started) return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status == kStoppedStatus;
}

void RunAsStoppedProcessIfTold(const StoppedRun& run) {
  const DWORD size = GetEnvironmentVariableW(kOrderVariable, nullptr, 0);
  if (size == 0) return;
  // The first call counts the terminating null and the second does not, so the resize drops it.
  std::wstring told(size, L'\0');
  told.resize(GetEnvironmentVariableW(kOrderVariable, told.data(), size));
  const std::size_t space = told.find(L' ');
  const std::size_t ordinal = std::stoul(told.substr(0, space));
  RunStopped(ordinal, hostkit::paths::FromFileSystem(std::filesystem::path(told.substr(space + 1))), run);
  // Reached only when the run ended before the stop; status 0 tells the parent so.
  ExitProcess(0);
}

#else

bool RunStoppedAt(std::size_t ordinal, const std::string& order, const StoppedRun& run) {
  const pid_t child = ::fork();
  if (child == 0) {
    RunStopped(ordinal, order, run);
    ::_exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
  // The exit status means something only after a normal exit, so a child killed by a signal counts
  // as not stopped.
  return WIFEXITED(status) && WEXITSTATUS(status) == kStoppedStatus;
}

void RunAsStoppedProcessIfTold(const StoppedRun&) {}

#endif

}  // namespace keyfold_test
