// CommandRegistry's calls into the plug-in's command hooks. They are the
// table's work, not the registry's: each call is recorded in the current
// host's log, and a sub-menu's container is one of its values.
#include "hostkit/command_registry.h"

#include "hostkit/tables/host_values.h"
#include "hostkit/tables/plugin_calls.h"

namespace hostkit {

using detail::Bool;
using detail::CallPlugin;
using detail::Number;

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

}  // namespace hostkit
