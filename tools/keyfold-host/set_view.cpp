/*
 * Turns lists of bindings into text a person can read. GroupBindings sorts a copy of a list by the
 * host's factory groups, and WriteGrouped prints the result with a heading wherever the group
 * changes. Compare matches two lists chord by chord, and WriteDifference prints what it found
 * together with the size of the second list. The lists passed in are left as they are, and no
 * state is held between calls.
 */
#include "keyfold-host/set_view.h"

#include <algorithm>
#include <map>

#include "hostkit/text_quote.h"
#include "keyfold-host/binding_count.h"

namespace keyfold_host {
using hostkit::Printable;
using hostkit::Shortcut;

namespace {

// Pads to 16 bytes, so Ctrl+R (6 bytes) gets 10 blanks. A chord of 16 bytes or more still gets one
// blank, which keeps it apart from the command that follows.
std::string Column(const std::string& chord) {
  constexpr std::size_t kWidth = 16;
  return chord + std::string(chord.size() < kWidth ? kWidth - chord.size() : 1, ' ');
}

}  // namespace

std::vector<GroupedBinding> GroupBindings(const std::vector<Shortcut>& bindings) {
  // Each command's place: its group, then its place in the group.
  std::map<std::string, std::pair<std::size_t, std::size_t>, std::less<>> place;
  const auto& groups = hostkit::ShortcutTable::FactoryGroups();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // emplace keeps the first place found, so a command listed in two groups is shown under the
    // earlier one.
    for (std::size_t c = 0; c < groups[g].commands.size(); ++c) place.emplace(groups[g].commands[c], std::pair(g, c));
  }
  // A command of no group gets the index one past the last group: with 5 groups that is (5, 0),
  // which sorts behind the rest and is turned into kOtherCommands below.
  auto placeOf = [&](const Shortcut& binding) {
    const auto found = place.find(binding.command);
    return found == place.end() ? std::pair(groups.size(), std::size_t(0)) : found->second;
  };
  std::vector<Shortcut> ordered = bindings;
  // The sort has to be stable: bindings of one command share a place, and so do all those of no
  // group.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const Shortcut& a, const Shortcut& b) { return placeOf(a) < placeOf(b); });
  std::vector<GroupedBinding> grouped;
  grouped.reserve(ordered.size());
  for (Shortcut& binding : ordered) {
    // Looked up before the binding is moved from, since placeOf reads its command.
    const std::size_t group = placeOf(binding).first;
    grouped.push_back({group < groups.size() ? groups[group].name : kOtherCommands, std::move(binding)});
  }
  return grouped;
}

void WriteGrouped(std::ostream& out, const std::vector<Shortcut>& bindings) {
  if (bindings.empty()) {
    out << "  (no bindings)\n";
    return;
  }
  // Points into the vector the loop runs over, which lives until the loop ends; null means no
  // heading is out yet.
  const std::string* shownGroup = nullptr;
  for (const GroupedBinding& grouped : GroupBindings(bindings)) {
    if (!shownGroup || *shownGroup != grouped.group) {
      out << "  " << grouped.group << "\n";
      shownGroup = &grouped.group;
    }
    out << "    " << Column(grouped.binding.chord) << Printable(grouped.binding.command) << "\n";
  }
}

SetDifference Compare(const std::vector<Shortcut>& from, const std::vector<Shortcut>& to) {
  SetDifference difference;
  // The maps point into the callers' vectors, so they are good just for this call. For a chord
  // that occurs twice in a list, the first binding is the one kept.
  std::map<std::string, const Shortcut*> before, after;
  for (const Shortcut& binding : from) before.emplace(binding.chord, &binding);
  for (const Shortcut& binding : to) after.emplace(binding.chord, &binding);
  for (const Shortcut& binding : to) {
    const auto found = before.find(binding.chord);
    if (found == before.end()) {
      difference.added.push_back(binding);
    } else if (found->second->command != binding.command) {
      difference.changed.push_back({binding.chord, found->second->command, binding.command});
    }
  }
  for (const Shortcut& binding : from) {
    if (after.find(binding.chord) == after.end()) difference.removed.push_back(binding);
  }
  // {F5 Undo, F6 Redo} against {F6 Redo, F5 Undo} has nothing added, removed or changed, yet the
  // lists are unequal, so it counts as reordered.
  difference.reordered = difference.Same() && from != to;
  return difference;
}

void WriteDifference(std::ostream& out, const std::string& fromLabel, const std::string& toLabel,
                     std::size_t toCount, const SetDifference& difference) {
  out << "diff " << fromLabel << " -> " << toLabel << ": ";
  if (difference.Same()) {
    out << "the same " << BindingCount(toCount) << (difference.reordered ? ", in another order" : "") << "\n";
    return;
  }
  // Zero counts are left out: 2 changed, 0 added and 1 removed give "2 changed, 1 removed". At
  // least one count is above zero here, as equal sets have returned already.
  std::string counts;
  for (const auto& [count, what] : {std::pair{difference.changed.size(), "changed"},
                                    std::pair{difference.added.size(), "added"},
                                    std::pair{difference.removed.size(), "removed"}}) {
    if (count != 0) counts += (counts.empty() ? "" : ", ") + std::to_string(count) + " " + what;
  }
  out << counts << "\n";
  for (const auto& change : difference.changed) {
    out << "  changed  " << Column(change.chord) << Printable(change.before) << " -> "
        << Printable(change.after) << "\n";
  }
  for (const Shortcut& binding : difference.added) {
    out << "  added    " << Column(binding.chord) << Printable(binding.command) << "\n";
  }
  for (const Shortcut& binding : difference.removed) {
    out << "  removed  " << Column(binding.chord) << Printable(binding.command) << "\n";
  }
}

}  // namespace keyfold_host
