/*
 * Reads the built plug-in's string tables and edits copies of its folder on disk. String edits
 * share one route: ChangeStrings parses the copy's table, lets a callback alter the map, and
 * writes the whole map back through WriteResource. PluginString reads the built folder alone, so
 * an edit made in a copy never shows in its answers.
 */
#include "tests/support/plugin_files.h"

#include <map>
#include <stdexcept>

#include "hostkit/plugin_resources.h"

namespace keyfold_test {

namespace fs = std::filesystem;

fs::path BuiltPluginFile() { return fs::path(KEYFOLD_PLUGIN_FILE); }

fs::path BuiltPluginFolder() { return BuiltPluginFile().parent_path(); }

std::string PluginString(int32_t id, std::string_view language) {
  // Filled at the first request for a language and kept until the process ends. A failed load
  // throws before anything is stored, so the next request tries again.
  static std::map<std::string, std::map<int32_t, std::string>, std::less<>> tables;
  auto table = tables.find(language);
  if (table == tables.end()) {
    hostkit::LoadedResources loaded = hostkit::LoadPluginResources(BuiltPluginFolder(), language);
    if (!loaded.resources) throw std::runtime_error("the built plug-in's resources do not load: " + loaded.fault->Text());
    table = tables.emplace(std::string(language), std::move(loaded.resources->strings)).first;
  }
  auto found = table->second.find(id);
  if (found == table->second.end()) throw std::runtime_error("no string resource " + std::to_string(id));
  return found->second;
}

PluginCopy::PluginCopy() : folder_("keyfold-plugin") {
  fs::copy_file(BuiltPluginFile(), LibraryFile());
  fs::copy(BuiltPluginFolder() / "res", Folder() / "res", fs::copy_options::recursive);
}

fs::path PluginCopy::LibraryFile() const { return Folder() / BuiltPluginFile().filename(); }

// A name that does not exist is no error here: fs::remove then just returns false.
void PluginCopy::RemoveResource(std::string_view name) const { fs::remove(Resource(name)); }

void PluginCopy::WriteResource(std::string_view name, std::string_view bytes) const {
  WriteBytes(Resource(name), bytes);
}

void PluginCopy::SetString(int32_t id, std::string_view text, std::string_view language) const {
  // Adds the entry when the id is new and replaces its text otherwise.
  ChangeStrings(language, [&](std::map<int32_t, std::string>& strings) { strings[id] = std::string(text); });
}

void PluginCopy::RemoveString(int32_t id, std::string_view language) const {
  ChangeStrings(language, [&](std::map<int32_t, std::string>& strings) { strings.erase(id); });
}

void PluginCopy::ChangeStrings(std::string_view language,
                               const std::function<void(std::map<int32_t, std::string>&)>& change) const {
  const std::string file = "strings_" + std::string(language) + "/strings.str";
  auto strings = hostkit::ParseStringResources(ReadBytes(Resource(file))).content;
  if (!strings) throw std::runtime_error("the copied " + file + " does not parse");
  change(*strings);
  std::string content;
  for (const auto& [key, value] : *strings) {
    std::string escaped;
    for (char c : value) {
      // Quotes and backslashes gain a backslash and a line break becomes a backslash and an n, so
      // each entry stays on one line: id 7 with the text a"b is written as 7 "a\"b".
      if (c == '"' || c == '\\') escaped += '\\';
      escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    content += std::to_string(key) + " \"" + escaped + "\"\n";
  }
  WriteResource(file, content);
}

}  // namespace keyfold_test
