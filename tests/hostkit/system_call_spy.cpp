/*
 * Routes the rows of the system-call table through one template, Spied, which asks the plan, makes
 * or withholds the call, journals it and leaves the system error as the caller should find it. The
 * table holds plain function pointers, so hooks have no object of their own and reach the spy
 * through a file-level pointer; the shifted clock keeps its offset the same way. Spy and clock
 * each copy the whole table when made and write it back when destroyed, so where they overlap they
 * must end in reverse order.
 */
#include "tests/hostkit/system_call_spy.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <type_traits>

#include "hostkit/path_rules.h"

namespace keyfold_test {
namespace os = hostkit::os;

namespace {

SystemCallSpy* active = nullptr;

// What a row answers when it fails: the system's own convention per type.
template <typename Result>
Result FailureValue() {
  if constexpr (std::is_pointer_v<Result>) {
#ifdef _WIN32
    return static_cast<Result>(INVALID_HANDLE_VALUE);  // the only rows that answer a pointer answer a HANDLE
#else
    return nullptr;
#endif
  } else {
#ifdef _WIN32
    // DWORD and BOOL are distinct types, so the type alone tells a row that answers file
    // attributes from one that answers FALSE.
    if constexpr (std::is_same_v<Result, DWORD>) return INVALID_FILE_ATTRIBUTES;
    return Result(0);  // FALSE
#else
    return Result(-1);
#endif
  }
}

void SetSystemError(int error) {
#ifdef _WIN32
  SetLastError(static_cast<DWORD>(error));
#else
  errno = error;
#endif
}

[[noreturn]] void StopProcess() {
#ifdef _WIN32
  TerminateProcess(GetCurrentProcess(), kStoppedStatus);
#endif
  // _Exit runs no destructors or exit handlers, so no cleanup in the code under test can tidy up
  // what a crash would have left.
  std::_Exit(kStoppedStatus);
}

template <typename T>
SystemCall::Argument Captured(T value) {
  SystemCall::Argument argument;
  // Text types are tested before pointers in general, otherwise a path would be journalled as an
  // address. A null text is still marked as text, with an empty value.
  if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    argument.isText = true;
    argument.text = value != nullptr ? value : "";
  } else if constexpr (std::is_same_v<T, const wchar_t*> || std::is_same_v<T, wchar_t*>) {
    argument.isText = true;
    argument.text = value != nullptr ? hostkit::paths::FromFileSystem(std::filesystem::path(value)) : "";
  } else if constexpr (std::is_pointer_v<T>) {
    argument.number = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(value));
  } else {
    argument.number = static_cast<std::int64_t>(value);
  }
  return argument;
}

template <typename Result>
std::int64_t ResultNumber(Result result) {
  if constexpr (std::is_pointer_v<Result>) {
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(result));
  } else {
    return static_cast<std::int64_t>(result);
  }
}

// Whether the row `Member` is the row `Other`.
template <auto Member, auto Other>
constexpr bool kIsRow = [] {
  // Member pointers of unrelated types cannot be compared at all, so the types are checked first
  // and the comparison is compiled only where they agree.
  if constexpr (std::is_same_v<decltype(Member), decltype(Other)>) {
    return Member == Other;
  } else {
    return false;
  }
}();

// Whether the row `Member` gives back what another row handed out, which
// is gone whatever it answers (a descriptor on Linux; an open handle on
// Windows always closes).
template <auto Member>
constexpr bool kGivesBack =
#ifdef _WIN32
    kIsRow<Member, &os::SystemCalls::CloseHandle> || kIsRow<Member, &os::SystemCalls::FindClose>;
#else
    kIsRow<Member, &os::SystemCalls::close> || kIsRow<Member, &os::SystemCalls::closedir>;
#endif

// The hook of the row `Member`: planned, journalled, then passed on.
template <auto Member, typename... Arguments>
auto Spied(Arguments... arguments) {
  SystemCallSpy& spy = SystemCallSpy::Active();
  const auto& row = os::Calls().*Member;
  const auto& before = spy.Before().*Member;
  using Result = decltype(before.current(arguments...));
  SystemCall call;
  call.row = row.name;
  (call.arguments.push_back(Captured(arguments)), ...);
  // Planned before anything is recorded, so the ordinal is the number of calls already journalled
  // and the call at hand is not counted.
  const Step step = spy.Plan(row.name);
  if (step.kind == Step::kStop) StopProcess();
  if constexpr (std::is_void_v<Result>) {
    before.current(arguments...);  // nothing to fail
    spy.Record(std::move(call));
  } else {
    if (step.kind == Step::kFail) {
      // A planned failure to close still closes for real. The caller treats the descriptor or
      // handle as gone, so skipping the call would leak it in the test process.
      if constexpr (kGivesBack<Member>) before.current(arguments...);
      call.failed = call.planned = true;
      call.error = step.error;
      call.result = ResultNumber(FailureValue<Result>());
      spy.Record(std::move(call));
      // Set after the record is stored, because the allocations of journalling may change the
      // error.
      SetSystemError(step.error);
      return FailureValue<Result>();
    }
    const Result result = before.current(arguments...);
    // Read straight after the call, before the journal entry can disturb it, and put back just
    // before returning.
    const int error = LastSystemError();
    call.result = ResultNumber(result);
    call.failed = result == FailureValue<Result>();
    if (call.failed) call.error = error;
#ifdef _WIN32
    if constexpr (kIsRow<Member, &os::SystemCalls::WriteFile>) {
      const auto given = std::tuple(arguments...);
      const LPDWORD written = std::get<3>(given);
      if (result && written != nullptr) call.bytes.assign(static_cast<const char*>(std::get<1>(given)), *written);
    }
#else
    if constexpr (kIsRow<Member, &os::SystemCalls::write>) {
      const auto given = std::tuple(arguments...);
      // Only the part the system took is kept: if write is given 300 bytes and answers 100, the
      // journal holds the first 100.
      if (result > 0) call.bytes.assign(static_cast<const char*>(std::get<1>(given)), static_cast<std::size_t>(result));
    }
#endif
    spy.Record(std::move(call));
    SetSystemError(error);
    return result;
  }
}

// `arguments` brings its own parentheses and so completes the call. One function per row gives
// each an address of exactly the type its `current` holds.
#define KEYFOLD_SPY_HOOK(name, result, parameters, arguments) \
  result Hook_##name parameters { return Spied<&os::SystemCalls::name> arguments; }
HOSTKIT_SYSTEM_CALLS(KEYFOLD_SPY_HOOK)
#undef KEYFOLD_SPY_HOOK

}  // namespace

SystemCallSpy::SystemCallSpy(CallPlan plan) : plan_(std::move(plan)), before_(os::Calls()) {
  // Thrown before the table is touched. The destructor does not run for an object whose
  // constructor threw, so the first spy stays in place.
  if (active != nullptr) throw std::logic_error("one SystemCallSpy at a time");
  active = this;
  os::SystemCalls& table = os::Calls();
#define KEYFOLD_SPY_INSTALL(name, result, parameters, arguments) table.name.current = &Hook_##name;
  HOSTKIT_SYSTEM_CALLS(KEYFOLD_SPY_INSTALL)
#undef KEYFOLD_SPY_INSTALL
}

SystemCallSpy::~SystemCallSpy() {
  // Puts back the whole table, including rows that someone else changed during the spy's lifetime.
  os::Calls() = before_;
  active = nullptr;
}

SystemCallSpy& SystemCallSpy::Active() { return *active; }

// Without a plan every call goes through and is only journalled.
Step SystemCallSpy::Plan(std::string_view row) { return plan_ ? plan_(row, journal_.size()) : Step::Call(); }

std::string SystemCallSpy::RowNames() const {
  std::string names;
  for (const SystemCall& call : journal_) names += (names.empty() ? "" : " ") + call.row;
  return names;
}

CallPlan FailAt(std::size_t ordinal, int error) {
  return [ordinal, error](std::string_view, std::size_t at) { return at == ordinal ? Step::Fail(error) : Step::Call(); };
}

CallPlan StopAt(std::size_t ordinal) {
  return [ordinal](std::string_view, std::size_t at) { return at == ordinal ? Step::Stop() : Step::Call(); };
}

namespace {

std::chrono::seconds clockAhead{0};

#ifdef _WIN32
void ClockAheadNow(LPFILETIME now) {
  // Asks the system's own function, since `current` is this very hook and would call itself
  // without end.
  os::Calls().GetSystemTimeAsFileTime.system(now);
  ULARGE_INTEGER time{{now->dwLowDateTime, now->dwHighDateTime}};
  // A FILETIME counts units of 100 nanoseconds, 10,000,000 to the second, so 2 seconds ahead adds
  // 20,000,000.
  time.QuadPart += static_cast<ULONGLONG>(clockAhead.count()) * 10'000'000;
  *now = FILETIME{time.LowPart, time.HighPart};
}
#else
int ClockAheadNow(clockid_t clock, struct timespec* now) {
  const int result = os::Calls().clock_gettime.system(clock, now);
  now->tv_sec += clockAhead.count();
  return result;
}
#endif

}  // namespace

ClockAhead::ClockAhead(std::chrono::seconds ahead) : before_(os::Calls()) {
  clockAhead = ahead;
#ifdef _WIN32
  os::Calls().GetSystemTimeAsFileTime.current = &ClockAheadNow;
#else
  os::Calls().clock_gettime.current = &ClockAheadNow;
#endif
}

ClockAhead::~ClockAhead() { os::Calls() = before_; }

int LastSystemError() {
#ifdef _WIN32
  return static_cast<int>(GetLastError());
#else
  return errno;
#endif
}

}  // namespace keyfold_test
