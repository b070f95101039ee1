// Sets as a person reads them: bindings grouped by the kind of command, as
// the host's factory table groups them, and the differences between two sets.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "hostkit/shortcut_table.h"

namespace keyfold_host {

// The groups are the host's: ShortcutTable::FactoryGroups().
// The name of the group under which commands of no group (a set may bind
// commands of other installations) are shown.
inline constexpr const char* kOtherCommands = "Other commands";

struct GroupedBinding {
  std::string group;  // a group of the host's, or kOtherCommands
  hostkit::Shortcut binding;
};
// The bindings group after group, in the order of the host's groups and of
// the commands within each, then those of no group; bindings of one command
// keep their order.
std::vector<GroupedBinding> GroupBindings(const std::vector<hostkit::Shortcut>& bindings);

// One line a group name, then one indented line a binding (GroupBindings);
// "(no bindings)" for an empty set.
void WriteGrouped(std::ostream& out, const std::vector<hostkit::Shortcut>& bindings);

struct SetDifference {
  std::vector<hostkit::Shortcut> added;    // chords only the second set binds
  std::vector<hostkit::Shortcut> removed;  // chords only the first set binds
  struct Change {
    std::string chord, before, after;
  };
  std::vector<Change> changed;             // chords both bind, to other commands
  bool reordered = false;                  // the same bindings in another order
  bool Same() const { return added.empty() && removed.empty() && changed.empty(); }
};
SetDifference Compare(const std::vector<hostkit::Shortcut>& from, const std::vector<hostkit::Shortcut>& to);

// "diff A -> B: ..." and a line each change.
void WriteDifference(std::ostream& out, const std::string& fromLabel, const std::string& toLabel,
                     std::size_t toCount, const SetDifference& difference);

}  // namespace keyfold_host
