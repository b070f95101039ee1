// The host's keyboard-shortcut table: which key chord runs which command.
// It lives in the host alone; the plug-in only asks the host to load it from
// or save it to a set file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hostkit {

struct Shortcut {
  std::string chord;    // e.g. "Ctrl+Shift+S"
  std::string command;  // e.g. "Save Scene As"
};

class ShortcutTable {
 public:
  // The table a new installation of the host starts with.
  static ShortcutTable Factory();

  // Reads a set file. The whole file is checked before anything changes: a
  // missing, empty, truncated, malformed or foreign file answers false and
  // leaves the table as it was. add=false replaces the table, add=true merges
  // the file's bindings into it.
  bool LoadFile(const std::filesystem::path& file, bool add);

  // Writes the table as a set file: to a temporary file in the same folder,
  // renamed into place, so an earlier file of that name is either replaced
  // whole or left untouched.
  bool SaveFile(const std::filesystem::path& file) const;

  const std::vector<Shortcut>& Bindings() const { return bindings_; }
  // Binds `chord` to `command`, replacing what the chord ran before.
  void Bind(const std::string& chord, const std::string& command);

 private:
  std::vector<Shortcut> bindings_;
};

}  // namespace hostkit
