#include "hostkit/tables/plugin_calls.h"

#include <stdexcept>

#include "hostkit/tables/service.h"

namespace hostkit::detail {

HostState& CurrentHostOrThrow() {
  HostState* host = CurrentHost();
  if (host == nullptr) throw std::logic_error("no Host is current");
  return *host;
}

PluginCall::PluginCall(HostState& host, const char* name, const std::vector<std::string>& args)
    : host_(host) {
  if (host.pluginCallDepth++ == 0) host.filesFoundThere.clear();
  host.calls.CountCall(name, CallRecord::Direction::kToPlugin);
  if (!host.calls.Recording()) return;
  CallRecord record;
  record.direction = CallRecord::Direction::kToPlugin;
  record.name = name;
  record.args = args;
  index_ = host.calls.Begin(std::move(record));
  open_ = true;
}

// Only reached unfinished when the call was left by an exception.
PluginCall::~PluginCall() {
  if (open_) host_.calls.Finish(index_, "(failed)");
  --host_.pluginCallDepth;
}

void PluginCall::Finish(std::string answer) {
  if (!open_) return;
  host_.calls.Finish(index_, std::move(answer));
  open_ = false;
}

template <typename T>
LentValue<T>::LentValue() : host_(CurrentHostOrThrow()), value_(NewValue<T>(host_)) {}

template <typename T>
LentValue<T>::LentValue(std::string_view text)
  requires std::is_same_v<T, KfPath>
    : host_(CurrentHostOrThrow()), value_(NewText<T>(host_, text)) {}

// The value is live (the plug-in only borrowed it), so giving it back
// cannot fail.
template <typename T>
LentValue<T>::~LentValue() {
  DeleteValue(host_, value_);
}

template <typename T>
std::string LentValue<T>::Name() const {
  if constexpr (std::is_same_v<T, KfPath>) {
    return DescribeArgument(value_);
  } else {
    return HandleName(KindOf<T>(), value_->serial);
  }
}

template class LentValue<KfPath>;
// Member by member: a container holds no text to be made from.
template LentValue<KfContainer>::LentValue();
template LentValue<KfContainer>::~LentValue();
template std::string LentValue<KfContainer>::Name() const;

std::string DescribeArgument(const KfPath* path) { return Describe(CurrentHostOrThrow(), path); }

}  // namespace hostkit::detail
