// What the host's own classes (Session, CommandRegistry) need of the table's
// implementation when they call the plug-in: the call recorded in the
// current host's log, and the host values lent to the plug-in for one call.
#pragma once

#include "hostkit/tables/internal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <string_view>
#include <utility>
#include <vector>

#include "host/host_interface.h"
#include "hostkit/call_log.h"
#include "hostkit/tables/record_text.h"

namespace hostkit::detail {

struct HostState;
// The current host; throws std::logic_error when there is none.
HostState& CurrentHostOrThrow();

class PluginCall {
 public:
  // Opens the record of a call of the plug-in's `name` with `args`.
  PluginCall(HostState& host, const char* name, const std::vector<std::string>& args);
  ~PluginCall();  // an unfinished record ends as "(failed)"
  PluginCall(const PluginCall&) = delete;
  PluginCall& operator=(const PluginCall&) = delete;
  void Finish(std::string answer);

 private:
  HostState& host_;
  std::size_t index_ = 0;
  bool open_ = false;
};

// Calls the plug-in through `call()`, recorded in `host`'s log as
// `=> name(args) -> answer(result)`.
template <typename Fn, typename AnswerFn>
auto CallPlugin(HostState& host, const char* name, const std::vector<std::string>& args, Fn&& call,
                AnswerFn&& answer) {
  PluginCall recorded(host, name, args);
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

// The same in the current host; throws std::logic_error when there is none.
template <typename Fn, typename AnswerFn>
auto CallPlugin(const char* name, const std::vector<std::string>& args, Fn&& call,
                AnswerFn&& answer) {
  return CallPlugin(CurrentHostOrThrow(), name, args, std::forward<Fn>(call),
                    std::forward<AnswerFn>(answer));
}

// A host value made for one call into the plug-in and given back when the
// call is over (a path naming the library for KF_ACTION_INIT, the container
// of a sub-menu build).
template <typename T>
class LentValue {
 public:
  LentValue();
  explicit LentValue(std::string_view text)
    requires std::is_same_v<T, KfPath>;
  ~LentValue();
  LentValue(const LentValue&) = delete;
  LentValue& operator=(const LentValue&) = delete;
  T* get() const { return value_; }
  // How a record of the call names it: `path#3`, or the path in quotes.
  std::string Name() const;

 private:
  HostState& host_;
  T* value_;
};
extern template class LentValue<KfPath>;
extern template class LentValue<KfContainer>;

// A path argument in full, or "NULL", or "<dead path>".
std::string DescribeArgument(const KfPath* path);

}  // namespace hostkit::detail
