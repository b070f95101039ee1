// How every C function of the host's table runs: it finds the current host,
// counts and records the call, applies a planned refusal, runs the body, and
// turns anything thrown into the empty answer of its type, so that no
// exception reaches the plug-in.
#pragma once

#include "hostkit/tables/internal.h"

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
#include "hostkit/tables/record_text.h"
#include "hostkit/tables/tables.h"
#include "hostkit/text_quote.h"

namespace hostkit::detail {

// The plug-in broke a rule of the interface (a null or dead handle, say).
class Violation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};


// ---- formatting of arguments and answers ------------------------------------
// (Bool and Number: record_text.h.)
std::string HandleName(ValueKind kind, int64_t serial);
// A path or text argument in full, or "NULL", or "<dead path>".
template <typename T>
  requires std::is_base_of_v<TextValue, T>
std::string Describe(const HostState& host, const T* value);
// A handle argument by its name, or "NULL", or "<dead dialog>".
template <typename T>
std::string DescribeHandle(const HostState& host, const T* value);

// ---- handles -----------------------------------------------------------------
// The kind of value behind a handle type, from HOSTKIT_VALUE_KINDS: a type
// without its row there has no HandleKind, and serving it fails to compile.
template <typename T>
struct HandleKind;
#define HOSTKIT_HANDLE_KIND(kind, name, handle)          \
  template <>                                           \
  struct HandleKind<handle> {                           \
    static constexpr ValueKind kKind = ValueKind::kind; \
  };
HOSTKIT_VALUE_KINDS(HOSTKIT_HANDLE_KIND)
#undef HOSTKIT_HANDLE_KIND

template <typename T>
constexpr ValueKind KindOf() {
  return HandleKind<std::remove_cv_t<T>>::kKind;
}

template <typename T>
ValuePool<T>& PoolOf(HostState& host) {
  if constexpr (std::is_same_v<T, KfPath>) return host.paths; else return host.strings;
}
template <typename T>
const ValuePool<T>& PoolOf(const HostState& host) {
  return PoolOf<T>(const_cast<HostState&>(host));
}

template <typename T>
bool IsLive(const HostState& host, const T* value) {
  if constexpr (kPooled<T>) return PoolOf<T>(host).IsLive(value);
  else return host.accounts.IsLive(KindOf<T>(), value);
}

template <typename T>
std::string DescribeHandle(const HostState& host, const T* value) {
  if (value == nullptr) return "NULL";
  if (!IsLive(host, value)) return std::string("<dead ") + ValueKindName(KindOf<T>()) + ">";
  return HandleName(KindOf<T>(), value->serial);
}

template <typename T>
  requires std::is_base_of_v<TextValue, T>
std::string Describe(const HostState& host, const T* value) {
  if (value == nullptr) return "NULL";
  if (!IsLive(host, value)) return std::string("<dead ") + ValueKindName(KindOf<T>()) + ">";
  return Quoted(value->text);
}

// Throws the Violation for a null or dead handle; kept out of line so that
// the checks of every call stay small.
[[noreturn]] void ThrowNotLive(ValueKind kind, const void* value);

// The value behind a handle argument; throws Violation for null or dead ones.
template <typename T>
inline T& Live(const HostState& host, T* value) {
  // Null is never live: no separate test.
  if (!IsLive(host, value)) [[unlikely]] {
    ThrowNotLive(KindOf<T>(), value);
  }
  return *value;
}

// A new value, registered; `fill` sets it up before it counts as live.
template <typename T, typename Fill>
T* NewValue(HostState& host, Fill&& fill) {
  constexpr ValueKind kind = KindOf<T>();
  if constexpr (kPooled<T>) {
    ValuePool<T>& pool = PoolOf<T>(host);
    T* value = pool.Take();
    try {
      fill(*value);
    } catch (...) {
      pool.GiveBack(value);
      throw;
    }
    value->live = true;
    value->serial = host.accounts.CountCreated(kind);
    return value;
  } else {
    auto value = std::make_unique<T>();
    fill(*value);
    value->serial = host.accounts.Created(kind, value.get());
    return value.release();
  }
}

template <typename T>
T* NewValue(HostState& host) {
  return NewValue<T>(host, [](T&) {});
}

// Sets `target` to `text`, which must not be a view into `target`. Clearing
// and appending copies into the buffer kept; assign() takes the general
// replace path, which costs a sub-menu build as much again.
inline void SetText(std::string& target, std::string_view text) {
  target.clear();
  target.append(text);
}

// A new path or text holding `text`, which must not be a view into a value
// that is not live.
template <typename T>
T* NewText(HostState& host, std::string_view text) {
  return NewValue<T>(host, [&](T& value) { SetText(value.text, text); });
}

// Gives back a value; null is ignored.
template <typename T>
void DeleteValue(HostState& host, T* value) {
  constexpr ValueKind kind = KindOf<T>();
  if (value == nullptr) return;
  if constexpr (kPooled<T>) {
    if (!PoolOf<T>(host).IsLive(value)) {
      throw Violation(std::string("destroying what is not a live ") + ValueKindName(kind));
    }
    host.accounts.CountDestroyed(kind);
    PoolOf<T>(host).GiveBack(value);
  } else {
    if (!host.accounts.Destroyed(kind, value)) {
      throw Violation(std::string("destroying what is not a live ") + ValueKindName(kind));
    }
    delete value;
  }
}

// ---- the call ------------------------------------------------------------------
// The counter of a table function in every CallLog: the function's place in
// the list (CallLog::CounterOf gives the table's names their places first).
constexpr std::size_t CounterOf(Fn id) { return static_cast<std::size_t>(id); }

class RecordedCall {
 public:
  // Unrecorded calls, nearly all of them in normal use, stay inline.
  RecordedCall(HostState& host, const char* name, CallRecord::Direction direction,
               bool recorded, const std::vector<std::string>& args)
      : host_(host) {
    if (recorded) Open(name, direction, args);
  }
  ~RecordedCall() {
    if (index_) Abandon();
  }
  RecordedCall(const RecordedCall&) = delete;
  RecordedCall& operator=(const RecordedCall&) = delete;
  void Refused();
  void Finish(std::string answer);
  // Whether a record is open: the answer needs formatting only then.
  bool Recorded() const { return index_.has_value(); }

 private:
  void Open(const char* name, CallRecord::Direction direction, const std::vector<std::string>& args);
  void Abandon();

  HostState& host_;
  std::optional<std::size_t> index_;
  bool refused_ = false;
};

void ReportProblem(HostState& host, std::string_view function, std::string_view what);

// Reports what the body of `name` threw; called from its catch block, with
// the exception in flight. What the reporting itself throws (no memory) is
// swallowed: the call answers empty all the same.
void ReportThrown(const char* name) noexcept;

// Runs `body` and turns what it throws into the empty answer, reporting it.
template <typename R, typename BodyFn>
[[gnu::always_inline]] inline R RunBody(const char* name, BodyFn& body) {
  try {
    return body(*CurrentHost());
  } catch (...) {
    ReportThrown(name);
  }
  if constexpr (!std::is_void_v<R>) return R{};
}

// What a call notes on its open record as values (CallLog::NoteSetFile),
// besides the text of its arguments: most note nothing.
struct NoNote {
  void operator()(HostState&) const {}
};

// Every call but the common one: no host, a call to record or to refuse.
// Out of line, and given the functions by value, so that the common case
// sets up nothing for it.
template <typename R, typename ArgsFn, typename BodyFn, typename AnswerFn, typename NoteFn>
[[gnu::noinline]] R ServeSlowly(Fn id, ArgsFn args, BodyFn body, AnswerFn answer, NoteFn note) noexcept {
  const TableFunction& function = InfoOf(id);
  const char* name = function.name.data();  // made from a literal: NUL-terminated
  HostState* host = CurrentHost();
  if (host == nullptr) {
    if constexpr (std::is_void_v<R>) return; else return R{};
  }
  try {
    host->calls.CountCall(CounterOf(id), CallRecord::Direction::kToHost);
    const bool recorded = host->calls.Recording() && (function.calls != FunctionCalls::kValue ||
                                                      host->calls.RecordsValueOperations());
    // No plan is ever made for a Destroy or Free (FaultPlan refuses them).
    const bool refused = host->faults.Refuse(name);
    if (!recorded && !refused) return RunBody<R>(name, body);
    RecordedCall call(*host, name, CallRecord::Direction::kToHost, recorded,
                      recorded ? args() : std::vector<std::string>{});
    if (call.Recorded()) note(*host);
    // The answer as text, formatted only for a call that is recorded.
    auto finishEmpty = [&] {
      if (!call.Recorded()) return;
      if constexpr (std::is_void_v<R>) call.Finish(""); else call.Finish(answer(R{}));
    };
    if (refused) {
      call.Refused();
      finishEmpty();
      if constexpr (std::is_void_v<R>) return; else return R{};
    }
    try {
      if constexpr (std::is_void_v<R>) {
        body(*host);
        if (call.Recorded()) call.Finish(answer());
        return;
      } else {
        R result = body(*host);
        if (call.Recorded()) call.Finish(answer(result));
        return result;
      }
    } catch (...) {
      ReportThrown(name);
    }
    finishEmpty();
  } catch (...) {
    // Even recording or reporting failed (no memory): answer empty all the same.
  }
  if constexpr (!std::is_void_v<R>) return R{};
}

// `args()` gives the arguments as text, `body(host)` does the work and
// answers, `answer(result)` gives the answer as text (`answer()` for a
// function that answers nothing, e.g. the text it put into an out value),
// and `note(host)` notes values on a recorded call's record before the body
// runs or a refusal answers.
// Nearly every call in normal use is neither recorded nor refused: it is
// counted and runs its body inline, and nothing else. Worth it against every
// call taking ServeSlowly, by the sub-menu benchmark (tools/bench/README.md
// has its figures).
template <typename R, typename ArgsFn, typename BodyFn, typename AnswerFn, typename NoteFn = NoNote>
R Serve(Fn id, ArgsFn&& args, BodyFn&& body, AnswerFn&& answer, NoteFn&& note = NoteFn{}) {
  HostState* host = CurrentHost();
  if (host != nullptr && !host->calls.Recording() && !host->faults.Planned()) [[likely]] {
    host->calls.CountCall(CounterOf(id), CallRecord::Direction::kToHost);
    return RunBody<R>(InfoOf(id).name.data(), body);
  }
  return ServeSlowly<R>(id, args, body, answer, note);
}

}  // namespace hostkit::detail
