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

namespace hostkit {

struct Shortcut {
  std::string chord;    // e.g. "Ctrl+Shift+S", always in canonical form
  std::string command;  // e.g. "Save Scene As"

  friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// Why a set file was not loaded or saved: the line at fault when one line
// is (a set file's content), else none (the file as a whole, or the system's
// reason: "No such file or directory", "Permission denied").
struct SetFileFault {
  std::optional<int> line;
  std::string what;
  // "line 3: expected ..." or just `what`.
  std::string Text() const;
  friend bool operator==(const SetFileFault&, const SetFileFault&) = default;
};

// What a load or a save of a set file came to: done, or its fault.
struct SetFileOutcome {
  std::optional<SetFileFault> fault;
  std::size_t bindings = 0;  // without a fault: how many were read or written
  std::string note;          // of a save: the writer's note (WriteOutcome::note)
  explicit operator bool() const { return !fault.has_value(); }
};

// The groups of the host's commands, as its menus show them.
struct CommandGroup {
  std::string name;                   // "File", "Edit", ...
  std::vector<std::string> commands;  // in menu order
};

// A chord is zero or more modifiers and one key, joined by '+': "Ctrl+Z",
// "Shift+F2", "Space". The modifiers are Ctrl, Alt, Shift and Meta, each at
// most once; the key is a run of printable ASCII characters without '+' or
// blanks ("Z", "F5", "Delete", "Plus", ","). Input is read without regard to
// letter case; the canonical form spells the modifiers as above, in that
// order, and a one-letter key in upper case. Answers nothing for text that is
// no chord.
std::optional<std::string> NormalizeChord(std::string_view text);

// A command name is 1 to 200 bytes of UTF-8 without control characters and
// without blanks at either end.
bool IsValidCommandName(std::string_view name);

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
  // whole or left untouched, and no temporary file stays behind. A failure
  // carries the system's reason.
  SetFileOutcome SaveFile(const std::filesystem::path& file) const;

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
