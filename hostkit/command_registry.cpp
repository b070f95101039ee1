#include "hostkit/command_registry.h"

#include <stdexcept>

#include "hostkit/tables/host_state.h"
#include "hostkit/tables/host_values.h"
#include "hostkit/tables/service.h"

namespace hostkit {

using detail::Bool;
using detail::CallPlugin;
using detail::Number;

bool MenuEntry::Checked() const {
  return label.size() >= kCheckMarker.size() &&
         std::string_view(label).substr(label.size() - kCheckMarker.size()) == kCheckMarker;
}

std::string MenuEntry::Text() const {
  return Checked() ? label.substr(0, label.size() - kCheckMarker.size()) : label;
}

std::vector<RegisteredCommand> CommandRegistry::Commands() const {
  std::vector<RegisteredCommand> commands;
  for (const Entry& entry : entries_) commands.push_back(entry.command);
  return commands;
}

// The pointer leads into entries_: an Add that grows the vector or a DestroyAll makes it invalid.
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
  KfContainer* container = detail::NewValue<KfContainer>(host_, ValueKind::kContainer);
  try {
    // Room for as many entries as last time, in one block: the menu takes
    // the entries over below, block and all.
    container->entries.reserve(lastMenuSize_);
    menu.built = CallPlugin(
        host_, "BuildSubMenu", {Number(commandId), detail::HandleName(ValueKind::kContainer, container->serial)},
        [&] { return entry.hooks->BuildSubMenu(entry.object, nullptr, container) != 0; },
        [](bool built) { return Bool(built); });
    // The container dies below: its entries move rather than copy.
    menu.entries = std::move(container->entries);
    lastMenuSize_ = menu.entries.size();
  } catch (...) {
    detail::DeleteValue(host_, ValueKind::kContainer, container);
    throw;
  }
  detail::DeleteValue(host_, ValueKind::kContainer, container);
  return menu;
}

KfBool CommandRegistry::RunSubCommand(int32_t commandId, int32_t entryId) {
  const Entry entry = EntryFor(commandId);
  if (entry.hooks->RunSubCommand == nullptr) return 0;
  return CallPlugin(
      host_, "RunSubCommand", {Number(commandId), Number(entryId)},
      [&] { return entry.hooks->RunSubCommand(entry.object, nullptr, entryId); }, Bool);
}

void CommandRegistry::DestroyAll() {
  // Forget first: a Destroy hook may call back into the host.
  std::vector<Entry> entries;
  entries.swap(entries_);
  for (const Entry& entry : entries) {
    ++destroyed_;
    if (entry.hooks->Destroy == nullptr) continue;
    CallPlugin(host_, "Destroy", {Number(entry.command.id)},
               [&] { entry.hooks->Destroy(entry.object); }, [] { return std::string(); });
  }
}

bool CommandRegistry::Add(RegisteredCommand command, void* object, const KfCommandHooks* hooks) {
  if (Find(command.id) != nullptr) return false;
  // The hooks are kept by pointer, so the caller's table must outlive the registration.
  entries_.push_back(Entry{std::move(command), object, hooks});
  return true;
}

}  // namespace hostkit
