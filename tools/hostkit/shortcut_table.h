// The host's keyboard-shortcut table: which key chord runs which command.
// It lives in the host alone; the plug-in only asks the host to load it from
// or save it to a set file (the format is in set_file_format.h).
//
// A ShortcutTable is a plain value: copy it freely. It is not thread-safe;
// the host uses it from its user-interface thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/platform.h"
#include "hostkit/set_file_format.h"
#include "hostkit/shortcut.h"

namespace hostkit {

// The groups of the host's commands, as its menus show them.
struct CommandGroup {
  std::string name;                   // "File", "Edit", ...
  std::vector<std::string> commands;  // in menu order
};

class ShortcutTable {
 public:
  // The table a new installation of the host starts with.
  static ShortcutTable Factory();
  // Every command the host offers, bound or not, in menu order. The factory
  // table binds most of them; a table loaded from a file may also name
  // commands of other plug-ins, which the host keeps as they are.
  static const std::vector<std::string>& KnownCommands();
  // KnownCommands() by group, in menu order: every known command is in
  // exactly one group.
  static const std::vector<CommandGroup>& FactoryGroups();

  // Reads a set file. The whole file is checked before anything changes: a
  // missing, empty, truncated, malformed or foreign file is refused with its
  // first fault and leaves the table as it was. add=false replaces the
  // table, add=true merges the file's bindings into it (a chord the file
  // binds takes the file's command; every other binding stays).
  SetFileOutcome LoadFile(const std::filesystem::path& file, bool add);

  // Writes the table as a set file: to a temporary file in the same folder,
  // renamed into place, so an earlier file of that name is either replaced
  // whole or left untouched, and no temporary file stays behind. With
  // ExistingTarget::kKeep a file at that name, made even a moment before
  // the rename, stays and the save fails ("File exists"). A failure
  // carries the system's reason.
  SetFileOutcome SaveFile(const std::filesystem::path& file,
                          platform::ExistingTarget existing = platform::ExistingTarget::kReplace) const;

  // Bindings in the order they were made; each chord at most once.
  const std::vector<Shortcut>& Bindings() const { return bindings_; }
  // The command bound to `chord` (any spelling NormalizeChord accepts).
  std::optional<std::string> CommandFor(std::string_view chord) const;

  // Binds `chord` to `command`, replacing what the chord ran before (in
  // place; a new chord goes to the end). False, and no change, when the
  // chord or the command name is not valid.
  bool Bind(const std::string& chord, const std::string& command);
  // Removes the chord's binding; false when it had none.
  bool Unbind(std::string_view chord);

  friend bool operator==(const ShortcutTable&, const ShortcutTable&) = default;

 private:
  std::vector<Shortcut> bindings_;
};

}  // namespace hostkit
