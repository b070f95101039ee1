#include "hostkit/command_registry.h"

#include <stdexcept>

#include "hostkit/tables/host_values.h"
#include "hostkit/tables/plugin_calls.h"

namespace hostkit {

using detail::Bool;
using detail::CallPlugin;
using detail::Number;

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

SubMenu CommandRegistry::BuildSubMenu(int32_t commandId) {
  const Entry entry = EntryFor(commandId);
  SubMenu menu;
  if (entry.hooks->BuildSubMenu == nullptr) return menu;
  const detail::LentValue<KfContainer> container;
  // Room for as many entries as last time, in one block: the menu takes
  // the entries over below, block and all.
  container.get()->entries.reserve(lastMenuSize_);
  menu.built = CallPlugin(
      "BuildSubMenu", {Number(commandId), container.Name()},
      [&] { return entry.hooks->BuildSubMenu(entry.object, nullptr, container.get()) != 0; },
      [](bool built) { return Bool(built); });
  // The container goes when this returns: its entries move rather than copy.
  menu.entries = std::move(container.get()->entries);
  lastMenuSize_ = menu.entries.size();
  return menu;
}

KfBool CommandRegistry::RunSubCommand(int32_t commandId, int32_t entryId) {
  const Entry entry = EntryFor(commandId);
  if (entry.hooks->RunSubCommand == nullptr) return 0;
  return CallPlugin(
      "RunSubCommand", {Number(commandId), Number(entryId)},
      [&] { return entry.hooks->RunSubCommand(entry.object, nullptr, entryId); }, Bool);
}

void CommandRegistry::DestroyAll() {
  // Forget first: a Destroy hook may call back into the host.
  std::vector<Entry> entries;
  entries.swap(entries_);
  for (const Entry& entry : entries) {
    ++destroyed_;
    if (entry.hooks->Destroy == nullptr) continue;
    CallPlugin("Destroy", {Number(entry.command.id)},
               [&] { entry.hooks->Destroy(entry.object); }, [] { return std::string(); });
  }
}

bool CommandRegistry::Add(RegisteredCommand command, void* object, const KfCommandHooks* hooks) {
  if (Find(command.id) != nullptr) return false;
  entries_.push_back(Entry{std::move(command), object, hooks});
  return true;
}

}  // namespace hostkit
