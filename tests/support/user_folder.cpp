/*
 * Lays out a temporary user folder and fills it with shortcut tables that differ in content. Files
 * are written by Save from a DistinctTable, which is the factory table plus one marker: the set
 * "startup" binds Ctrl+Alt+Shift+K to "Marker startup". Both subfolders exist even when no file
 * was asked for.
 */
#include "tests/support/user_folder.h"

#include <stdexcept>

#include "hostkit/path_rules.h"

namespace keyfold_test {

namespace fs = std::filesystem;

namespace {

void Save(const hostkit::ShortcutTable& table, const fs::path& file) {
  fs::create_directories(file.parent_path());
  if (!table.SaveFile(file)) {
    throw std::runtime_error("cannot write the set " + hostkit::paths::FromFileSystem(file));
  }
}

}  // namespace

UserFolder::UserFolder(const UserFolderContents& contents) : root_("keyfold-user") {
  fs::create_directories(Sets());
  fs::create_directories(Root() / "prefs");
  if (contents.standardSet) WriteSet("standard");
  if (contents.startupSet) WriteSet("startup");
  // This tag differs from "standard" and "startup", so the host's table can be told from either of
  // those sets.
  if (contents.hostTable) Save(DistinctTable("host table"), HostTableFile());
  for (const std::string& name : contents.savedSets) WriteSet(name);
}

fs::path UserFolder::SetFile(std::string_view name) const {
  // The suffix is appended as text, so a dot in the name is kept: "a.b" becomes "a.b.shortcut".
  return Sets() / hostkit::paths::ToFileSystem(std::string(name) + ".shortcut");
}

fs::path UserFolder::PreviousVersionFile(std::string_view name) const {
  return Sets() / hostkit::paths::ToFileSystem(std::string(name) + ".shortcut.previous");
}

fs::path UserFolder::SwapFile(std::string_view name) const {
  return Sets() / hostkit::paths::ToFileSystem(std::string(name) + ".shortcut.swap");
}

hostkit::ShortcutTable UserFolder::DistinctTable(std::string_view tag) {
  hostkit::ShortcutTable table = hostkit::ShortcutTable::Factory();
  table.Bind("Ctrl+Alt+Shift+K", "Marker " + std::string(tag));
  return table;
}

void UserFolder::WriteSet(std::string_view name) const { Save(DistinctTable(name), SetFile(name)); }

void UserFolder::WritePreviousVersion(std::string_view name, std::string_view tag) const {
  // The tag marks the content and the name picks the file; a tag other than the name tells this
  // version from the one WriteSet writes.
  Save(DistinctTable(tag), PreviousVersionFile(name));
}

}  // namespace keyfold_test
