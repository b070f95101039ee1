// Every row of hostkit's system-call table (hostkit/system_calls.h) seen
// and steered from a test: each call is journalled with its arguments and
// answer, and a plan may make any call fail with a given error or stop the
// process right there, before the call is made.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/system_calls.h"

namespace keyfold_test {

// One call made through a row.
struct SystemCall {
  struct Argument {
    bool isText = false;
    std::int64_t number = 0;  // integers, flags, descriptors, handles, pointers
    std::string text;         // paths, as UTF-8
  };
  std::string row;
  std::vector<Argument> arguments;
  std::int64_t result = 0;  // pointers and handles as their value
  bool failed = false;      // answered the row's failure value
  int error = 0;            // errno or the last error, when failed
  bool planned = false;     // failed by the plan, not by the system
  std::string bytes;        // what a write (WriteFile) wrote

  std::int64_t Number(std::size_t index) const { return arguments.at(index).number; }
  const std::string& Text(std::size_t index) const { return arguments.at(index).text; }
};

// What the plan makes of the call with this ordinal (0 first).
struct Step {
  enum Kind { kCall, kFail, kStop };
  Kind kind = kCall;
  int error = 0;  // errno or a Windows error code, for kFail

  static Step Call() { return {}; }
  static Step Fail(int error) { return {kFail, error}; }
  static Step Stop() { return {kStop, 0}; }
};

using CallPlan = std::function<Step(std::string_view row, std::size_t ordinal)>;

// Puts its hooks in every row for its lifetime; what the rows held before
// (the system's own, or a test's clock) is what a hook calls on. One at a
// time, on the thread that runs the calls.
class SystemCallSpy {
 public:
  explicit SystemCallSpy(CallPlan plan = {});
  ~SystemCallSpy();
  SystemCallSpy(const SystemCallSpy&) = delete;
  SystemCallSpy& operator=(const SystemCallSpy&) = delete;

  const std::vector<SystemCall>& Journal() const { return journal_; }
  // The rows called, in order: "open fstat write ...".
  std::string RowNames() const;

  // For the hooks.
  static SystemCallSpy& Active();
  Step Plan(std::string_view row);
  void Record(SystemCall call) { journal_.push_back(std::move(call)); }
  const hostkit::os::SystemCalls& Before() const { return before_; }

 private:
  CallPlan plan_;
  hostkit::os::SystemCalls before_;
  std::vector<SystemCall> journal_;
};

// A plan that fails the call `ordinal` with `error` and lets every other
// call through.
CallPlan FailAt(std::size_t ordinal, int error);
// The exit status of a process stopped by a plan.
inline constexpr int kStoppedStatus = 86;

// A plan that stops the process before the call `ordinal` is made, as a
// crash there would: it ends at once with kStoppedStatus, and the system
// closes what it had open.
CallPlan StopAt(std::size_t ordinal);

// The system's clock, as the writer's cleanup reads it through its row,
// `ahead` later for the lifetime of this object: every file then looks that
// much older. Not with a SystemCallSpy made before it.
class ClockAhead {
 public:
  explicit ClockAhead(std::chrono::seconds ahead);
  ~ClockAhead();
  ClockAhead(const ClockAhead&) = delete;
  ClockAhead& operator=(const ClockAhead&) = delete;

 private:
  hostkit::os::SystemCalls before_;
};

// The error of the last failed call of the system: errno, or on Windows
// GetLastError().
int LastSystemError();

}  // namespace keyfold_test
