// One binding of the host's shortcut table, and the rules its two parts
// keep: a key chord and the name of the command it runs. The set-file format
// and the table both hold bindings; neither is needed to make one.
// Pure functions, safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hostkit {

struct Shortcut {
  std::string chord;    // e.g. "Ctrl+Shift+S", always in canonical form
  std::string command;  // e.g. "Save Scene As"

  friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// A chord is zero or more modifiers and one key, joined by '+': "Ctrl+Z",
// "Shift+F2", "Space". The modifiers are Ctrl, Alt, Shift and Meta, each at
// most once; the key is a run of printable ASCII characters without '+' or
// blanks ("Z", "F5", "Delete", "Plus", ","). Input is read without regard to
// letter case; the canonical form spells the modifiers as above, in that
// order, and a one-letter key in upper case. Answers nothing for text that is
// no chord.
std::optional<std::string> NormalizeChord(std::string_view text);

// A command name is 1 to 200 bytes of UTF-8 without control characters (as
// IsControlCharacter in utf8.h counts them: C1 and bidirectional controls
// among them) and without blanks at either end.
bool IsValidCommandName(std::string_view name);

}  // namespace hostkit
