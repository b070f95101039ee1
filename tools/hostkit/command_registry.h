// The commands a plug-in registered with the host (KfCommandTable), and the
// host's side of using them: building a command's sub-menu, picking one of
// its entries, and destroying the commands at shutdown.
//
// Calls into the plug-in are made on the calling thread, which must be the
// host's user-interface thread, with the owning Host current: they are
// recorded in its CallLog, and a sub-menu's container is one of its values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_interface.h"

namespace hostkit {

struct RegisteredCommand {
  int32_t id = 0;
  std::string name;
  int32_t info = 0;
  std::string help;
  bool hasIcon = false;  // a bitmap holding a decoded image came with it
};

struct MenuEntry {
  int32_t id = 0;
  std::string label;  // as stored, marker included

  // The host shows a label that ends in KF_MENU_CHECK_MARK with a check mark.
  bool Checked() const;
  // The label as shown, without the marker.
  std::string Text() const;
  bool IsSeparator() const { return id == 0 && label.empty(); }

  friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

struct SubMenu {
  bool built = false;  // the hook answered TRUE
  std::vector<MenuEntry> entries;  // in the order first stored
};

class CommandRegistry {
 public:
  CommandRegistry() = default;
  CommandRegistry(const CommandRegistry&) = delete;
  CommandRegistry& operator=(const CommandRegistry&) = delete;

  // The live commands, in the order they were registered.
  std::vector<RegisteredCommand> Commands() const;
  // Null when no live command has that id.
  const RegisteredCommand* Find(int32_t id) const;
  // How many registered objects the host has destroyed so far.
  int Destroyed() const { return destroyed_; }

  // Calls the command's BuildSubMenu hook with a fresh container and answers
  // what the hook stored. Throws std::out_of_range for an unknown command.
  SubMenu BuildSubMenu(int32_t commandId);
  // Calls the command's RunSubCommand hook with `entryId` and answers the
  // hook's answer. Throws std::out_of_range for an unknown command.
  KfBool RunSubCommand(int32_t commandId, int32_t entryId);
  // Calls every live command's Destroy hook once, in the order of
  // registration, and forgets the commands.
  void DestroyAll();

  // ---- host side -------------------------------------------------------
  // False, keeping nothing, when a live command already has that id.
  bool Add(RegisteredCommand command, void* object, const KfCommandHooks* hooks);

 private:
  struct Entry {
    RegisteredCommand command;
    void* object = nullptr;
    const KfCommandHooks* hooks = nullptr;
  };
  const Entry& EntryFor(int32_t commandId) const;

  std::vector<Entry> entries_;
  int destroyed_ = 0;
  std::size_t lastMenuSize_ = 0;  // entries of the last sub-menu built
};

}  // namespace hostkit
