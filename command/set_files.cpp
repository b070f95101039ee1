#include "command/set_files.h"

#include <cstddef>
#include <string_view>

#include "command/windows_device_names.h"
#include "host/services.h"

namespace {

constexpr char SETS_FOLDER[] = "shortcuts";
// The set suffix with its dot, and without it.
constexpr char DOTTED_SET_SUFFIX[] = ".shortcut";
constexpr const char* SET_SUFFIX = DOTTED_SET_SUFFIX + 1;
// Added after a set file's whole name, never set: the set suffix stays.
constexpr char PREVIOUS_VERSION_SUFFIX[] = ".previous";
constexpr char SWAP_SUFFIX[] = ".swap";
constexpr char STARTUP_NAME[] = "startup";
constexpr char STANDARD_NAME[] = "standard";
// The longest file name in bytes of UTF-8: the limit of the common Linux
// file systems. It keeps a name within NTFS's 255 UTF-16 units as well,
// since no text has more UTF-16 units than UTF-8 bytes, so a set saved on
// one system can be kept in a folder shared with the other. A set's own
// file leaves room for the longest name made from it.
constexpr std::size_t MAX_FILE_NAME_BYTES = 255;
constexpr std::size_t MAX_SET_FILE_NAME_BYTES = MAX_FILE_NAME_BYTES - (sizeof PREVIOUS_VERSION_SUFFIX - 1);
static_assert(sizeof SWAP_SUFFIX <= sizeof PREVIOUS_VERSION_SUFFIX);

// `name` with the set suffix set.
HostPath ReservedName(const char* name) {
  HostPath file(name);
  file.SetSuffix(SetSuffix());
  return file;
}

// <folder>/<name> with the set suffix set, the steps every reserved set's
// path is built with.
HostPath ReservedFileIn(const HostPath& folder, const char* name) {
  HostPath file(folder);
  file.Join(HostPath(name));
  file.SetSuffix(SetSuffix());
  return file;
}

// `file` in its folder with `suffix` added after its whole name.
HostPath WithFurtherSuffix(const HostPath& file, const char* suffix) {
  HostPath further = file.GetFolderPart();
  further.Join(HostPath(file.GetFilePart().GetText() + HostString(suffix)));
  return further;
}

// <user folder>/<folder>
HostPath UserFolderPart(const char* folder) {
  HostPath path = HostGetFolder(KF_FOLDER_USER);
  path.Join(HostPath(folder));
  return path;
}

// Bytes that no Windows file name holds, the separators of both systems
// among them; every byte below 32 is a control character.
bool HoldsForbiddenByte(std::string_view name) {
  constexpr std::string_view FORBIDDEN = "<>:\"|?*/\\";
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 32 || FORBIDDEN.find(c) != std::string_view::npos) return true;
  }
  return false;
}

bool SameLetters(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = (text[i] >= 'a' && text[i] <= 'z') ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

// Windows opens a device instead of a file for these names, whatever
// follows them; the list is shared with the hosts.
bool NamesWindowsDevice(std::string_view name) { return keyfold::NamesWindowsDevice(name); }

// Whether the label of the set file `fileName` (the name without its
// suffix, in whatever letter case a host may take it in) ends in the marker.
bool LabelEndsInCheckMark(std::string_view fileName) {
  constexpr std::string_view MARKER = KF_MENU_CHECK_MARK;
  const std::string_view suffix = DOTTED_SET_SUFFIX;
  std::string_view label = fileName;
  if (label.size() > suffix.size()) {
    const std::string_view end = label.substr(label.size() - suffix.size());
    if (end[0] == '.' && SameLetters(end.substr(1), "SHORTCUT")) label.remove_suffix(suffix.size());
  }
  return label.size() >= MARKER.size() && label.substr(label.size() - MARKER.size()) == MARKER;
}

}  // namespace

HostPath SetsFolder() { return UserFolderPart(SETS_FOLDER); }

HostPath StartupSetName() { return ReservedName(STARTUP_NAME); }
HostPath StandardSetName() { return ReservedName(STANDARD_NAME); }

HostPath StartupSetFileIn(const HostPath& setsFolder) { return ReservedFileIn(setsFolder, STARTUP_NAME); }
HostPath StandardSetFileIn(const HostPath& setsFolder) { return ReservedFileIn(setsFolder, STANDARD_NAME); }

HostPath StartupSetFile() { return StartupSetFileIn(SetsFolder()); }
HostPath StandardSetFile() { return StandardSetFileIn(SetsFolder()); }

HostPath HostTableFile() {
  HostPath file = UserFolderPart("prefs");
  file.Join(HostPath("shortcuttable"));
  file.SetSuffix(HostString("res"));
  return file;
}

HostString SetSuffix() { return HostString(SET_SUFFIX); }

HostPath PreviousVersionFile(const HostPath& setFile) {
  return WithFurtherSuffix(setFile, PREVIOUS_VERSION_SUFFIX);
}

HostPath SwapFile(const HostPath& setFile) { return WithFurtherSuffix(setFile, SWAP_SUFFIX); }

HostPath NamedSetFileName(const HostString& name) {
  // The host's own test, so that the file is the one its catalogue lists
  // under the name less the suffix, in whatever letter case it accepts.
  HostPath typed(name);
  if (typed.HasSuffix(SetSuffix())) return typed;
  // Added, not set: the host's SetSuffix would replace whatever follows the
  // name's last dot.
  return HostPath(name + HostString(DOTTED_SET_SUFFIX));
}

bool IsSavableSetName(const HostString& name, const HostPath& setsFolder) {
  // A C string shorter than the host's text ends at a NUL inside it, which
  // would cut the file's name short: refused like any control character.
  const std::string_view text(name.GetCStr());
  if (static_cast<Int32>(text.size()) != name.GetLength()) return false;
  // A dot-file would be saved but, hidden by the host, never listed.
  if (text.empty() || text[0] == '.') return false;
  // A sets folder may be shared with Windows, so its rules count on every
  // build.
  if (HoldsForbiddenByte(text) || NamesWindowsDevice(text)) return false;
  // Too long a name would pass here and fail only at the save, which closes
  // the dialog and loses the text.
  const HostString fileName = NamedSetFileName(name).GetText();
  if (std::string_view(fileName.GetCStr()).size() > MAX_SET_FILE_NAME_BYTES) return false;
  // The set's label is its file's name without the suffix; the host shows a
  // label ending in the check mark's marker checked, so such a set would
  // always look like the current one.
  if (LabelEndsInCheckMark(fileName.GetCStr())) return false;
  // The host's own path rules have the last word: whatever it would turn
  // the name into (another folder, a changed name) is refused.
  const HostPath bareName(name);
  HostPath target(setsFolder);
  target.Join(bareName);
  return target.GetFilePart().IsEqual(bareName) && target.GetFolderPart().IsEqual(setsFolder);
}
