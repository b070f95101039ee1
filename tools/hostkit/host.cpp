/*
 * Owns one HostState and publishes it through a process-wide pointer, which is how the table's C
 * functions find it. A Host's constructor builds the state, then makes it current; at the end the
 * state deletes the values still live. References the accessors give into that state must not
 * outlive the Host.
 */
#include "hostkit/host.h"

#include <stdexcept>
#include <utility>

#include "hostkit/tables/host_state.h"
#include "hostkit/tables/host_values.h"

namespace hostkit {

namespace detail {

// The table's C functions carry no context; they reach the host through this.
HostState* currentHost = nullptr;

// `table` is built from the member `options`, not the moved-from parameter, so HostState must
// declare `options` before `table`.
HostState::HostState(std::filesystem::path userFolderIn, std::filesystem::path pluginFolderIn,
                     User& userIn, HostOptions optionsIn)
    : userFolder(std::move(userFolderIn)),
      pluginFolder(std::move(pluginFolderIn)),
      user(userIn),
      options(std::move(optionsIn)),
      table(MakeInterfaceTable(options.version)) {}

HostState::~HostState() {
  // The pools own the paths and texts; every other value is the host's to delete.
  for (auto [value, kind] : accounts.LiveValues()) {
    // Each value is cast back to its own handle type before the delete, so that the right
    // destructor runs; for a pooled kind the case does nothing.
    void* owned = const_cast<void*>(value);
    switch (kind) {
#define HOSTKIT_DELETE_VALUE(kind, name, handle)                       \
  case ValueKind::kind:                                                \
    if constexpr (!kPooled<handle>) delete static_cast<handle*>(owned); \
    break;
      HOSTKIT_VALUE_KINDS(HOSTKIT_DELETE_VALUE)
#undef HOSTKIT_DELETE_VALUE
    }
  }
}

}  // namespace detail

Host::Host(std::filesystem::path userFolder, std::filesystem::path pluginFolder, User& user,
           HostOptions options) {
  // Checked before anything is built, so a refused second Host leaves the first one current.
  if (detail::CurrentHost() != nullptr) {
    throw std::logic_error("another Host is current; one host per process at a time");
  }
  state_ = std::make_unique<detail::HostState>(std::move(userFolder), std::move(pluginFolder), user,
                                               std::move(options));
  detail::SetCurrentHost(state_.get());
}

// This body runs before `state_` is destroyed, so no host is current while the leftover values are
// deleted.
Host::~Host() { detail::SetCurrentHost(nullptr); }

const KfHostInterface* Host::Interface() const { return &state_->table; }
const std::filesystem::path& Host::UserFolder() const { return state_->userFolder; }
const std::filesystem::path& Host::PluginFolder() const { return state_->pluginFolder; }
const std::string& Host::Language() const { return state_->options.language; }
User& Host::CurrentUser() const { return state_->user; }
ShortcutTable& Host::Shortcuts() { return state_->shortcuts; }
int Host::PostUpdates() const { return state_->postUpdates; }
Accounting& Host::Accounts() { return state_->accounts; }
CallLog& Host::Calls() { return state_->calls; }
FaultPlan& Host::Faults() { return state_->faults; }
CommandRegistry& Host::Commands() { return state_->commands; }
const std::optional<RefusedRequest>& Host::LastRefusedRequest() const { return state_->lastRefused; }
const std::vector<std::string>& Host::Problems() const { return state_->problems; }

}  // namespace hostkit
