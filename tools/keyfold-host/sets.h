// The sets a person names at the prompt, read from outside the plug-in: the
// host's current table, a set of the sets folder by its name, or any set
// file. Reading one, and why the host refuses it, is hostkit's own
// (set_file_format.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/whole_file.h"
#include "hostkit/shortcut_table.h"

namespace keyfold_host {

// The word that names the host's current table wherever a set is named.
inline constexpr const char* kCurrentTable = "current";

// The sets folder of `userFolder`.
std::filesystem::path SetsFolderIn(const std::filesystem::path& userFolder);

// The names of the sets in `setsFolder` (its `<name>.shortcut` regular files
// that are not hidden), in the order the host lists them (name_order.h).
std::vector<std::string> ListSetNames(const std::filesystem::path& setsFolder);

// `file` as the person knows it: relative to `userFolder` when inside it,
// whole otherwise, unprintable bytes escaped.
std::string ShownPath(const std::filesystem::path& file, const std::filesystem::path& userFolder);

// The bindings of a set file as the host loads them, or its first fault.
using hostkit::ReadSetFile;
using hostkit::SetFileFault;
using hostkit::SetFileRead;

// Why the host refused to write `file`, as far as it shows from outside.
std::optional<std::string> WhyNotSaved(const std::filesystem::path& file);

// A set named at the prompt: `current`, the name of a set in the sets
// folder, the file name of a set's previous version in the sets folder
// ("alpha.shortcut.previous"), or the path of a file (relative to the
// current folder).
struct NamedSet {
  std::string label;                        // "current", "alpha", or the shown path
  std::optional<std::filesystem::path> file;  // empty for the current table
  // A file given by a bare name that is no set either: most likely a
  // mistyped set name.
  bool bareName = false;
  // The file is the previous version of the set `label`.
  bool previousVersion = false;
  // How the set is named where two are told apart: "alpha (previous
  // version)" for a previous version, else the label.
  std::string Named() const { return previousVersion ? label + " (previous version)" : label; }
};
NamedSet ResolveSetName(const std::string& name, const std::filesystem::path& userFolder);

}  // namespace keyfold_host
