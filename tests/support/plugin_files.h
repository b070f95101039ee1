// The plug-in under test, as built, and modified copies of its folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "hostkit/path_rules.h"
#include "tests/support/temp_folder.h"

namespace keyfold_test {

// The built library (the build defines its path) and its folder.
std::filesystem::path BuiltPluginFile();
std::filesystem::path BuiltPluginFolder();
// A string resource of the built plug-in, read as the host reads it; the
// tests compare what the user is shown with these texts.
std::string PluginString(int32_t id);

// A copy of the built plug-in folder (the library and res/) whose resources
// a test may change.
class PluginCopy {
 public:
  PluginCopy();
  const std::filesystem::path& Folder() const { return folder_.Path(); }
  std::filesystem::path LibraryFile() const;
  std::filesystem::path Resource(std::string_view name) const {
    return Folder() / "res" / hostkit::paths::ToFileSystem(name);
  }

  void RemoveResource(std::string_view name) const;
  void WriteResource(std::string_view name, std::string_view bytes) const;
  // Gives string resource `id` the text `text`.
  void SetString(int32_t id, std::string_view text) const;

 private:
  TempFolder folder_;
};

}  // namespace keyfold_test
