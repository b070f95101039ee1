/*
 * Locates the built plug-in through a path fixed at build time, reads its string resources and
 * makes private copies of its folder. Changes go only to a copy's res folder, so the built files
 * stay as they are for other tests.
 */
#include "tests/support/plugin_files.h"

#include <map>
#include <stdexcept>

#include "hostkit/plugin_resources.h"

namespace keyfold_test {

namespace fs = std::filesystem;

fs::path BuiltPluginFile() { return fs::path(KEYFOLD_PLUGIN_FILE); }

fs::path BuiltPluginFolder() { return BuiltPluginFile().parent_path(); }

std::string PluginString(int32_t id) {
  // Loaded once, on the first call, and kept. If loading throws, the map stays uninitialised and
  // the next call tries again.
  static const std::map<int32_t, std::string> strings = [] {
    auto resources = hostkit::LoadPluginResources(BuiltPluginFolder());
    if (!resources) throw std::runtime_error("the built plug-in has no readable resources");
    return resources->strings;
  }();
  auto found = strings.find(id);
  if (found == strings.end()) throw std::runtime_error("no string resource " + std::to_string(id));
  return found->second;
}

PluginCopy::PluginCopy() : folder_("keyfold-plugin") {
  fs::copy_file(BuiltPluginFile(), LibraryFile());
  fs::copy(BuiltPluginFolder() / "res", Folder() / "res", fs::copy_options::recursive);
}

fs::path PluginCopy::LibraryFile() const { return Folder() / BuiltPluginFile().filename(); }

void PluginCopy::RemoveResource(std::string_view name) const { fs::remove(Resource(name)); }

void PluginCopy::WriteResource(std::string_view name, std::string_view bytes) const {
  WriteBytes(Resource(name), bytes);
}

void PluginCopy::SetString(int32_t id, std::string_view text) const {
  // Starts from the copy's present file, so earlier SetString changes survive.
  auto strings = hostkit::ParseStringResources(ReadBytes(Resource("strings.str")));
  if (!strings) throw std::runtime_error("the copied strings.str does not parse");
  (*strings)[id] = std::string(text);
  std::string content;
  for (const auto& [key, value] : *strings) {
    std::string escaped;
    for (char c : value) {
      // Quotes and backslashes get a backslash and a newline becomes \n, so a"b is written as a\"b
      // and each entry stays on one line.
      if (c == '"' || c == '\\') escaped += '\\';
      escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    content += std::to_string(key) + " \"" + escaped + "\"\n";
  }
  WriteResource("strings.str", content);
}

}  // namespace keyfold_test
