#include "hostkit/plugin_library.h"

#include "hostkit/platform.h"

namespace hostkit {

bool PluginLibrary::IsMapped(const std::filesystem::path& file) { return platform::IsLibraryMapped(file); }

bool PluginLibrary::Load(const std::filesystem::path& given) {
  Unload();
  error_.clear();
  // An absolute path, so that no search path is asked, in the platform's
  // own separators (LoadLibraryW wants backslashes throughout).
  std::error_code ignored;
  const std::filesystem::path file = std::filesystem::absolute(given, ignored).make_preferred();
  void* handle = platform::LoadLibraryFile(file, error_);
  if (handle == nullptr) return false;
  handle_ = handle;
  file_ = file;
  return true;
}

void* PluginLibrary::Symbol(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  return platform::LibrarySymbol(handle_, name);
}

void PluginLibrary::Unload() {
  if (handle_ == nullptr) return;
  platform::UnloadLibrary(handle_);
  handle_ = nullptr;
}

}  // namespace hostkit
