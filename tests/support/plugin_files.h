// The plug-in under test, as built, and modified copies of its folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "hostkit/plugin_resources.h"
#include "hostkit/path_rules.h"
#include "tests/support/temp_folder.h"

namespace keyfold_test {

// The built library (the build defines its path) and its folder.
std::filesystem::path BuiltPluginFile();
std::filesystem::path BuiltPluginFolder();
// A string resource of the built plug-in in `language`, read as the host
// reads it; the tests compare what the user is shown with these texts.
std::string PluginString(int32_t id, std::string_view language = hostkit::kFallbackLanguage);

// A copy of the built plug-in folder (the library and res/) whose resources
// a test may change.
class PluginCopy {
 public:
  PluginCopy();
  const std::filesystem::path& Folder() const { return folder_.Path(); }
  std::filesystem::path LibraryFile() const;
  // A file of res/, by its path there ("dialogs.dlg", "strings_us/strings.str").
  std::filesystem::path Resource(std::string_view name) const {
    return Folder() / "res" / hostkit::paths::ToFileSystem(name);
  }

  void RemoveResource(std::string_view name) const;
  void WriteResource(std::string_view name, std::string_view bytes) const;
  // Gives string resource `id` the text `text` in `language`'s table.
  void SetString(int32_t id, std::string_view text,
                 std::string_view language = hostkit::kFallbackLanguage) const;
  // Takes string resource `id` out of `language`'s table.
  void RemoveString(int32_t id, std::string_view language) const;

 private:
  // Rewrites `language`'s strings.str with what `change` makes of its table.
  void ChangeStrings(std::string_view language,
                     const std::function<void(std::map<int32_t, std::string>&)>& change) const;
  TempFolder folder_;
};

}  // namespace keyfold_test
