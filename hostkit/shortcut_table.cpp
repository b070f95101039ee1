/*
 * Keeps the list of key chords and the commands they run, and loads and saves it as a set file.
 * Chords are compared as strings, which works because NormalizeChord gives the accepted spellings
 * of modifiers and named keys one canonical form. Bind, Unbind and CommandFor normalise what they
 * are given before they search. Bind replaces the command of a chord already present, so a chord
 * has one binding, while a command may have several chords.
 */
#include "hostkit/shortcut_table.h"

#include <algorithm>
#include <array>

#include "hostkit/set_file.h"
#include "hostkit/set_file_io.h"

namespace hostkit {
namespace {

// Folds ASCII letters only, independent of the locale; other bytes must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// In canonical order.
constexpr std::array<std::string_view, 4> kModifiers = {"Ctrl", "Alt", "Shift", "Meta"};

// The spelling here is the canonical one that NormalizeKey returns, whatever case was given. The
// '+' key can only be written as "Plus", since the sign itself separates the parts.
constexpr std::array<std::string_view, 18> kNamedKeys = {
    "Space", "Tab",    "Return", "Escape",   "Backspace", "Delete", "Insert", "Home",  "End",
    "PageUp", "PageDown", "Left", "Right", "Up", "Down", "Plus", "Minus", "Pause"};

// "F1" to "F24".
bool IsFunctionKey(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || (key[0] != 'F' && key[0] != 'f')) return false;
  int number = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  // A leading zero is refused, so "F05" does not become a second spelling of "F5".
  return key[1] != '0' && number >= 1 && number <= 24;
}

// The key without its modifiers, in canonical form: "s" gives "S", "f5" gives "F5" and "pageup"
// gives "PageUp". An empty key or an unknown name gives nothing.
std::optional<std::string> NormalizeKey(std::string_view key) {
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return std::string(1, char(c - 'a' + 'A'));
    // Printable ASCII but the blank and the separator itself.
    if (c > ' ' && c < 0x7F && c != '+') return std::string(1, c);
    return std::nullopt;
  }
  if (IsFunctionKey(key)) {
    std::string function = "F";
    function.append(key.substr(1));
    return function;
  }
  for (std::string_view named : kNamedKeys) {
    if (EqualIgnoringCase(key, named)) return std::string(named);
  }
  return std::nullopt;
}

}  // namespace

// Takes off the modifiers up to each '+' and treats the rest as the key. "shift+ctrl+s" marks
// Shift and Ctrl as held, leaves "s", and is rebuilt in the order of kModifiers as "Ctrl+Shift+S".
// A modifier alone, such as "Ctrl", fails because it is no key.
std::optional<std::string> NormalizeChord(std::string_view text) {
  std::array<bool, kModifiers.size()> held{};
  while (true) {
    const std::size_t plus = text.find('+');
    if (plus == std::string_view::npos) break;
    const std::string_view part = text.substr(0, plus);
    text.remove_prefix(plus + 1);
    const auto found = std::find_if(kModifiers.begin(), kModifiers.end(),
                                    [&](std::string_view m) { return EqualIgnoringCase(part, m); });
    // Also ends "Ctrl++": after "Ctrl" the next part is empty and matches no modifier.
    if (found == kModifiers.end()) return std::nullopt;
    bool& isHeld = held[std::size_t(found - kModifiers.begin())];
    // A modifier given twice is an error, not ignored.
    if (isHeld) return std::nullopt;
    isHeld = true;
  }
  auto key = NormalizeKey(text);
  if (!key) return std::nullopt;
  std::string chord;
  for (std::size_t i = 0; i < kModifiers.size(); ++i) {
    if (held[i]) chord += std::string(kModifiers[i]) + "+";
  }
  return chord + *key;
}

bool IsValidCommandName(std::string_view name) {
  // The limit is in bytes, not characters, so accented names reach it sooner.
  if (name.empty() || name.size() > 200 || !IsUtf8(name)) return false;
  if (name.front() == ' ' || name.back() == ' ') return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Tab and newline are the separators of a set file; a name holding either could not be read
    // back from one.
    return byte < 0x20 || byte == 0x7F;
  });
}

ShortcutTable ShortcutTable::Factory() {
  static const Shortcut kFactory[] = {
      {"Ctrl+N", "New Scene"},
      {"Ctrl+O", "Open Scene"},
      {"Ctrl+S", "Save Scene"},
      {"Ctrl+Shift+S", "Save Scene As"},
      {"Ctrl+Shift+O", "Merge Scene"},
      {"Ctrl+F4", "Close Scene"},
      {"Ctrl+Z", "Undo"},
      {"Ctrl+Y", "Redo"},
      {"Ctrl+X", "Cut"},
      {"Ctrl+C", "Copy"},
      {"Ctrl+V", "Paste"},
      {"Delete", "Delete"},
      {"Ctrl+A", "Select All"},
      {"Ctrl+Shift+A", "Deselect All"},
      {"U", "Invert Selection"},
      {"E", "Move"},
      {"R", "Rotate"},
      {"T", "Scale"},
      {"9", "Live Selection"},
      {"0", "Rectangle Selection"},
      {"Alt+G", "Group Objects"},
      {"Shift+G", "Ungroup Objects"},
      {"C", "Make Editable"},
      {"Ctrl+D", "Project Settings"},
      {"Ctrl+E", "Preferences"},
      {"Ctrl+R", "Render View"},
      {"Shift+R", "Render to Picture Viewer"},
      {"Ctrl+B", "Render Settings"},
      {"Shift+F2", "Material Manager"},
      {"Shift+F6", "Picture Viewer"},
      {"H", "Frame Scene"},
      {"O", "Frame Selected Objects"},
      {"F1", "Perspective View"},
      {"F2", "Top View"},
      {"F3", "Right View"},
      {"F4", "Front View"},
      {"F5", "All Views"},
      {"F6", "Play Backwards"},
      {"F7", "Stop"},
      {"F8", "Play Forwards"},
      {"F9", "Record Active Objects"},
      {"Shift+F", "Go to Start"},
  };
  ShortcutTable table;
  // Going through Bind keeps the built-in list under the same rules as any other binding. Its
  // result is not looked at, so an entry with a bad chord or name would be dropped without notice.
  for (const Shortcut& binding : kFactory) table.Bind(binding.chord, binding.command);
  return table;
}

// Built once, on the first call, from the factory table and not from the current bindings, so a
// command stays known after it is unbound.
const std::vector<std::string>& ShortcutTable::KnownCommands() {
  static const std::vector<std::string> kCommands = [] {
    std::vector<std::string> commands;
    const ShortcutTable factory = Factory();
    for (const Shortcut& binding : factory.Bindings()) commands.push_back(binding.command);
    // Offered by the host but bound to no key in a new installation.
    for (const char* unbound : {"Go to End", "Extrude", "Bevel", "Knife", "Loop Selection",
                                "Quit"}) {
      commands.push_back(unbound);
    }
    return commands;
  }();
  return kCommands;
}

// Replaces the bindings, or with `add` lays the file's over them. On false the table is unchanged,
// because reading and parsing finish before anything is assigned.
bool ShortcutTable::LoadFile(const std::filesystem::path& file, bool add) {
  const auto text = ReadWholeFile(file, kMaxSetFileBytes);
  if (!text) return false;
  auto loaded = ParseSetFile(*text);
  if (!loaded) return false;
  if (!add) {
    bindings_ = std::move(*loaded);
    return true;
  }
  // Merged in a copy that takes the table's place only when complete. Where both have a chord the
  // file's command wins and the binding keeps its position; new chords go to the end.
  ShortcutTable merged = *this;
  for (const Shortcut& binding : *loaded) merged.Bind(binding.chord, binding.command);
  *this = std::move(merged);
  return true;
}

bool ShortcutTable::SaveFile(const std::filesystem::path& file) const {
  return ReplaceFileAtomically(file, FormatSetFile(bindings_));
}

// A chord that cannot be normalised and one that is not bound both give nothing; the caller cannot
// tell them apart.
std::optional<std::string> ShortcutTable::CommandFor(std::string_view chord) const {
  const auto canonical = NormalizeChord(chord);
  if (!canonical) return std::nullopt;
  for (const Shortcut& binding : bindings_) {
    if (binding.chord == *canonical) return binding.command;
  }
  return std::nullopt;
}

// False means a malformed chord or command name and leaves the table as it was; replacing a
// command counts as success.
bool ShortcutTable::Bind(const std::string& chord, const std::string& command) {
  auto canonical = NormalizeChord(chord);
  if (!canonical || !IsValidCommandName(command)) return false;
  for (Shortcut& binding : bindings_) {
    if (binding.chord == *canonical) {
      binding.command = command;
      return true;
    }
  }
  bindings_.push_back(Shortcut{std::move(*canonical), command});
  return true;
}

bool ShortcutTable::Unbind(std::string_view chord) {
  const auto canonical = NormalizeChord(chord);
  if (!canonical) return false;
  const auto found = std::find_if(bindings_.begin(), bindings_.end(),
                                  [&](const Shortcut& b) { return b.chord == *canonical; });
  if (found == bindings_.end()) return false;
  // Erasing keeps the order of the rest, which is also the order SaveFile writes.
  bindings_.erase(found);
  return true;
}

}  // namespace hostkit
