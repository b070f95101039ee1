// A loaded plug-in library file: dlopen on POSIX, LoadLibraryW on Windows.
// Loading and unloading run the library's own load and unload routines.
// Use from one thread.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace hostkit {

class PluginLibrary {
 public:
  PluginLibrary() = default;
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;
  ~PluginLibrary() { Unload(); }

  // Whether the process still has `file` loaded (by anyone).
  static bool IsMapped(const std::filesystem::path& file);

  // False, with Error() saying why, when the file cannot be loaded.
  bool Load(const std::filesystem::path& file);
  // The address of an exported symbol, or null.
  void* Symbol(const char* name) const;
  // Does nothing when nothing is loaded.
  void Unload();

  bool IsLoaded() const { return handle_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }
  const std::string& Error() const { return error_; }
  // Unloads the library, with `why` as Error(): for a library that loaded
  // but cannot serve as a plug-in.
  void Refuse(std::string why) {
    Unload();
    error_ = std::move(why);
  }

 private:
  void* handle_ = nullptr;
  std::filesystem::path file_;
  std::string error_;
};

}  // namespace hostkit
