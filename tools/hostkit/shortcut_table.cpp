/*
 * Holds the shortcut table as a list with at most one entry per canonical chord, searched from the
 * front; one command may have several chords. The factory table, the command list and the menu
 * groups all derive from one constant array, each built on first use and then kept. Bind, Unbind
 * and CommandFor normalise the chord they are given before comparing. Loading and saving go
 * through the set-file format, and a failed load leaves the table as it was.
 */
#include "hostkit/shortcut_table.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "hostkit/file_writer.h"
#include "hostkit/set_file_format.h"

namespace hostkit {

namespace {

// Why a save that was to keep an existing file failed because one is there.
constexpr std::string_view kMadeMeanwhile =
    "a file was made at this name after it was found missing (by another host or program); it is kept as "
    "it is, and this table was not saved over it";

// Whether a write that keeps an existing file failed because a file (or a
// link) is at its name; a folder in the way has its own reason.
bool FileTaken(const std::filesystem::path& file, const std::error_code& why) {
  // This error settles it. Otherwise the name itself is looked at, without following a link, so a
  // link whose target is missing still counts as taken. If the status cannot be read, it is
  // neither a file nor a link and the answer is false.
  if (why == std::errc::file_exists) return true;
  std::error_code error;
  const auto status = std::filesystem::symlink_status(file, error);
  return std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status);
}

// Every command the host offers: its menu group and the chord a new
// installation binds it to (none for the few it leaves unbound). In the
// factory table's order, the unbound ones last; a group's commands, and the
// groups, come in the order they first appear here.
struct FactoryCommand {
  std::string_view group;
  std::string_view command;
  std::string_view chord;  // empty: unbound in a new installation
};

// A chord here must be valid and appear once. Factory ignores what Bind answers, so a misspelt
// chord would silently leave its command unbound, and a repeated one would go to the later row's
// command.
constexpr FactoryCommand kFactoryCommands[] = {
    {"File", "New Scene", "Ctrl+N"},
    {"File", "Open Scene", "Ctrl+O"},
    {"File", "Save Scene", "Ctrl+S"},
    {"File", "Save Scene As", "Ctrl+Shift+S"},
    {"File", "Merge Scene", "Ctrl+Shift+O"},
    {"File", "Close Scene", "Ctrl+F4"},
    {"Edit", "Undo", "Ctrl+Z"},
    {"Edit", "Redo", "Ctrl+Y"},
    {"Edit", "Cut", "Ctrl+X"},
    {"Edit", "Copy", "Ctrl+C"},
    {"Edit", "Paste", "Ctrl+V"},
    {"Edit", "Delete", "Delete"},
    {"Selection", "Select All", "Ctrl+A"},
    {"Selection", "Deselect All", "Ctrl+Shift+A"},
    {"Selection", "Invert Selection", "U"},
    {"Tools", "Move", "E"},
    {"Tools", "Rotate", "R"},
    {"Tools", "Scale", "T"},
    {"Selection", "Live Selection", "9"},
    {"Selection", "Rectangle Selection", "0"},
    {"Objects", "Group Objects", "Alt+G"},
    {"Objects", "Ungroup Objects", "Shift+G"},
    {"Objects", "Make Editable", "C"},
    {"Settings", "Project Settings", "Ctrl+D"},
    {"Settings", "Preferences", "Ctrl+E"},
    {"Render", "Render View", "Ctrl+R"},
    {"Render", "Render to Picture Viewer", "Shift+R"},
    {"Render", "Render Settings", "Ctrl+B"},
    {"Windows", "Material Manager", "Shift+F2"},
    {"Windows", "Picture Viewer", "Shift+F6"},
    {"View", "Frame Scene", "H"},
    {"View", "Frame Selected Objects", "O"},
    {"View", "Perspective View", "F1"},
    {"View", "Top View", "F2"},
    {"View", "Right View", "F3"},
    {"View", "Front View", "F4"},
    {"View", "All Views", "F5"},
    {"Animation", "Play Backwards", "F6"},
    {"Animation", "Stop", "F7"},
    {"Animation", "Play Forwards", "F8"},
    {"Animation", "Record Active Objects", "F9"},
    {"Animation", "Go to Start", "Shift+F"},
    {"Animation", "Go to End", ""},
    {"Tools", "Extrude", ""},
    {"Tools", "Bevel", ""},
    {"Tools", "Knife", ""},
    {"Selection", "Loop Selection", ""},
    {"File", "Quit", ""},
};

}  // namespace

ShortcutTable ShortcutTable::Factory() {
  // Bound once and copied: every host starts from this table, and binding
  // parses each chord, which costs more than the copy.
  static const ShortcutTable kFactory = [] {
    ShortcutTable table;
    for (const FactoryCommand& entry : kFactoryCommands) {
      if (!entry.chord.empty()) table.Bind(std::string(entry.chord), std::string(entry.command));
    }
    return table;
  }();
  return kFactory;
}

const std::vector<std::string>& ShortcutTable::KnownCommands() {
  // Unbound commands are included, in array order. The list lives until the program ends, so
  // callers may keep the reference.
  static const std::vector<std::string> kCommands = [] {
    std::vector<std::string> commands;
    for (const FactoryCommand& entry : kFactoryCommands) commands.emplace_back(entry.command);
    return commands;
  }();
  return kCommands;
}

const std::vector<CommandGroup>& ShortcutTable::FactoryGroups() {
  static const std::vector<CommandGroup> kGroups = [] {
    std::vector<CommandGroup> groups;
    for (const FactoryCommand& entry : kFactoryCommands) {
      // Searched by name because a group's rows are not all adjacent: "Live Selection" comes after
      // the Tools rows, yet joins the group that "Select All" opened.
      auto group = std::find_if(groups.begin(), groups.end(),
                                [&](const CommandGroup& g) { return g.name == entry.group; });
      // Inserting may move the vector's storage, so the iterator is replaced by the one insert
      // returns.
      if (group == groups.end()) group = groups.insert(groups.end(), CommandGroup{std::string(entry.group), {}});
      group->commands.emplace_back(entry.command);
    }
    return groups;
  }();
  return kGroups;
}

SetFileOutcome ShortcutTable::LoadFile(const std::filesystem::path& file, bool add) {
  SetFileRead read = ReadSetFile(file);
  if (!read.bindings) return SetFileOutcome{std::move(read.fault), 0, {}};
  // Taken before the bindings are moved out below. It counts what the file held, not what the
  // table ends up with: adding 5 bindings, 3 of them on chords already bound, reports 5 while the
  // table grows by 2.
  const std::size_t count = read.bindings->size();
  if (!add) {
    // Bind is not needed here: the parser has already normalised the chords, checked the names and
    // refused duplicates.
    bindings_ = std::move(*read.bindings);
    return SetFileOutcome{std::nullopt, count, {}};
  }
  // Merging into a copy keeps this table whole if an allocation throws partway. On a shared chord
  // the file's command wins.
  ShortcutTable merged = *this;
  for (const Shortcut& binding : *read.bindings) merged.Bind(binding.chord, binding.command);
  *this = std::move(merged);
  return SetFileOutcome{std::nullopt, count, {}};
}

SetFileOutcome ShortcutTable::SaveFile(const std::filesystem::path& file, ExistingTarget existing) const {
  WriteOutcome written = WriteWholeFile(file, FormatSetFile(bindings_), existing);
  if (written.written) return SetFileOutcome{std::nullopt, bindings_.size(), std::move(written.note)};
  // The special text is used only when an existing file was to be kept, NewContentInPlace does not
  // claim the error, and a file or link is found at the name. Other failures report the system's
  // own message.
  if (existing == ExistingTarget::kKeep && !NewContentInPlace(written.error) && FileTaken(file, written.error)) {
    return SetFileOutcome{SetFileFault{std::nullopt, std::string(kMadeMeanwhile)}, 0, {}};
  }
  return SetFileOutcome{SetFileFault{std::nullopt, written.error.message()}, 0, {}};
}

std::optional<std::string> ShortcutTable::CommandFor(std::string_view chord) const {
  // Lets "ctrl+z" find "Ctrl+Z". Text that is no chord gets the same answer as an unbound chord.
  const auto canonical = NormalizeChord(chord);
  if (!canonical) return std::nullopt;
  for (const Shortcut& binding : bindings_) {
    if (binding.chord == *canonical) return binding.command;
  }
  return std::nullopt;
}

bool ShortcutTable::Bind(const std::string& chord, const std::string& command) {
  auto canonical = NormalizeChord(chord);
  // Both parts are checked before anything changes, so a false answer means the table is
  // untouched. The command need not be one of KnownCommands.
  if (!canonical || !IsValidCommandName(command)) return false;
  for (Shortcut& binding : bindings_) {
    if (binding.chord == *canonical) {
      // Rebinding keeps the entry's place, so a saved file lists it on the same line as before; a
      // new chord goes to the end.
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
  // False covers both text that is no chord and a chord that is not bound.
  if (found == bindings_.end()) return false;
  // Erasing keeps the order of the remaining bindings, which is the order SaveFile writes.
  bindings_.erase(found);
  return true;
}

}  // namespace hostkit
