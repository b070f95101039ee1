#include "hostkit/command_registry.h"

#include <stdexcept>

namespace hostkit {

namespace {
constexpr std::string_view kCheckMark = KF_MENU_CHECK_MARK;
}  // namespace

bool MenuEntry::Checked() const {
  return label.size() >= kCheckMark.size() &&
         std::string_view(label).substr(label.size() - kCheckMark.size()) == kCheckMark;
}

std::string MenuEntry::Text() const {
  return Checked() ? label.substr(0, label.size() - kCheckMark.size()) : label;
}

std::vector<RegisteredCommand> CommandRegistry::Commands() const {
  std::vector<RegisteredCommand> commands;
  for (const Entry& entry : entries_) commands.push_back(entry.command);
  return commands;
}

const RegisteredCommand* CommandRegistry::Find(int32_t id) const {
  for (const Entry& entry : entries_) {
    if (entry.command.id == id) return &entry.command;
  }
  return nullptr;
}

const CommandRegistry::Entry& CommandRegistry::EntryFor(int32_t commandId) const {
  for (const Entry& entry : entries_) {
    if (entry.command.id == commandId) return entry;
  }
  throw std::out_of_range("no command " + std::to_string(commandId) + " is registered");
}

bool CommandRegistry::Add(RegisteredCommand command, void* object, const KfCommandHooks* hooks) {
  if (Find(command.id) != nullptr) return false;
  entries_.push_back(Entry{std::move(command), object, hooks});
  return true;
}

}  // namespace hostkit
