// How every C function of the host's table runs: it finds the current host,
// counts and records the call, applies a planned refusal, runs the body, and
// turns anything thrown into the empty answer of its type, so that no
// exception reaches the plug-in.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "hostkit/tables/host_state.h"
#include "hostkit/tables/host_values.h"

namespace hostkit::detail {

// The plug-in broke a rule of the interface (a null or dead handle, say).
class Violation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class CallKind {
  kService,  // always recorded
  kValue,    // a value operation on a path, text or container: recorded only when asked
};

// ---- formatting of arguments and answers ------------------------------------
std::string Quote(std::string_view text);
std::string Bool(KfBool value);
std::string Number(int64_t value);
std::string HandleName(ValueKind kind, int64_t serial);
// A path or text argument in full, or "NULL", or "<dead path>".
std::string Describe(const HostState& host, const KfPath* path);
std::string Describe(const HostState& host, const KfString* text);
// A handle argument by its name, or "NULL", or "<dead dialog>".
template <typename T>
std::string Describe(const HostState& host, ValueKind kind, const T* value) {
  if (value == nullptr) return "NULL";
  if (!host.accounts.IsLive(kind, value)) return std::string("<dead ") + ValueKindName(kind) + ">";
  return HandleName(kind, value->serial);
}

// ---- handles -----------------------------------------------------------------
// The value behind a handle argument; throws Violation for null or dead ones.
template <typename T>
T& Live(const HostState& host, ValueKind kind, T* value) {
  if (value == nullptr) throw Violation(std::string("null ") + ValueKindName(kind) + " handle");
  if (!host.accounts.IsLive(kind, value)) {
    throw Violation(std::string("handle is not a live ") + ValueKindName(kind));
  }
  return *value;
}

// A new value, registered; `fill` sets it up before it counts as live.
template <typename T, typename Fill>
T* NewValue(HostState& host, ValueKind kind, Fill&& fill) {
  auto value = std::make_unique<T>();
  fill(*value);
  value->serial = host.accounts.Created(kind, value.get());
  return value.release();
}

template <typename T>
T* NewValue(HostState& host, ValueKind kind) {
  return NewValue<T>(host, kind, [](T&) {});
}

// A new path or text holding `text`.
template <typename T>
T* NewText(HostState& host, ValueKind kind, std::string text) {
  return NewValue<T>(host, kind, [&](T& value) { value.text = std::move(text); });
}

// Gives back a value; null is ignored.
template <typename T>
void DeleteValue(HostState& host, ValueKind kind, T* value) {
  if (value == nullptr) return;
  if (!host.accounts.Destroyed(kind, value)) {
    throw Violation(std::string("destroying what is not a live ") + ValueKindName(kind));
  }
  delete value;
}

// ---- the call ------------------------------------------------------------------
class RecordedCall {
 public:
  RecordedCall(HostState& host, const char* name, CallRecord::Direction direction,
               bool recorded, const std::vector<std::string>& args);
  ~RecordedCall();
  RecordedCall(const RecordedCall&) = delete;
  RecordedCall& operator=(const RecordedCall&) = delete;
  void Refused();
  void Finish(std::string answer);

 private:
  HostState& host_;
  std::optional<std::size_t> index_;
  bool refused_ = false;
};

void ReportProblem(HostState& host, std::string_view function, std::string_view what);

// `args()` gives the arguments as text, `body(host)` does the work and
// answers, `answer(result)` gives the answer as text (`answer()` for a
// function that answers nothing, e.g. the text it put into an out value).
template <typename R, typename ArgsFn, typename BodyFn, typename AnswerFn>
R Serve(const char* name, CallKind kind, ArgsFn&& args, BodyFn&& body, AnswerFn&& answer) {
  HostState* host = CurrentHost();
  if (host == nullptr) {
    if constexpr (std::is_void_v<R>) return; else return R{};
  }
  try {
    host->calls.CountCall(name, CallRecord::Direction::kToHost);
    bool recorded = kind != CallKind::kValue || host->calls.RecordsValueOperations();
    RecordedCall call(*host, name, CallRecord::Direction::kToHost, recorded,
                      recorded ? args() : std::vector<std::string>{});
    // No plan is ever made for a Destroy or Free (FaultPlan refuses them).
    if (host->faults.Refuse(name)) {
      call.Refused();
      if constexpr (std::is_void_v<R>) {
        call.Finish("");
        return;
      } else {
        call.Finish(answer(R{}));
        return R{};
      }
    }
    try {
      if constexpr (std::is_void_v<R>) {
        body(*host);
        call.Finish(answer());
      } else {
        R result = body(*host);
        call.Finish(answer(result));
        return result;
      }
    } catch (const Violation& violation) {
      ReportProblem(*host, name, violation.what());
      if constexpr (std::is_void_v<R>) call.Finish(""); else call.Finish(answer(R{}));
    } catch (const std::exception& failure) {
      ReportProblem(*host, name, std::string("host failure: ") + failure.what());
      if constexpr (std::is_void_v<R>) call.Finish(""); else call.Finish(answer(R{}));
    }
  } catch (...) {
    // Even recording failed (no memory): answer empty all the same.
  }
  if constexpr (!std::is_void_v<R>) return R{};
}

// Calls into the plug-in from the host, recorded as such. `call()` makes the
// call and answers; `answer(result)` gives the answer as text.
template <typename Fn, typename AnswerFn>
auto CallPlugin(HostState& host, const char* name, const std::vector<std::string>& args, Fn&& call,
                AnswerFn&& answer) {
  host.calls.CountCall(name, CallRecord::Direction::kToPlugin);
  RecordedCall recorded(host, name, CallRecord::Direction::kToPlugin, true, args);
  using R = decltype(call());
  if constexpr (std::is_void_v<R>) {
    call();
    recorded.Finish("");
  } else {
    R result = call();
    recorded.Finish(answer(result));
    return result;
  }
}

}  // namespace hostkit::detail
