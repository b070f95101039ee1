/*
 * Loads one plug-in library at a time and hands out its symbols, through the Win32 loader or
 * dlopen behind the same methods. Load stores the handle that Symbol and Unload work on; a null
 * handle means nothing is loaded. IsMapped stands apart: it asks the system about a file and
 * leaves the stored handle alone.
 */
#include "hostkit/plugin_library.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace hostkit {

// The pointer width of the host's own build picks the name: 8 bytes gives Keyfold.cdl64, anything
// else Keyfold.cdl.
std::string PluginLibrary::FileName() {
  return sizeof(void*) == 8 ? "Keyfold.cdl64" : "Keyfold.cdl";
}

#ifdef _WIN32

bool PluginLibrary::IsMapped(const std::filesystem::path& file) {
  return GetModuleHandleW(file.c_str()) != nullptr;
}

bool PluginLibrary::Load(const std::filesystem::path& given) {
  // The earlier library goes first, so a failed load leaves nothing loaded, only the text in
  // error_.
  Unload();
  error_.clear();
  // LoadLibraryW wants backslashes throughout.
  std::error_code ignored;
  const std::filesystem::path file = std::filesystem::absolute(given, ignored).make_preferred();
  HMODULE module = LoadLibraryW(file.c_str());
  if (module == nullptr) {
    error_ = "cannot load " + file.string() + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  handle_ = module;
  file_ = file;
  return true;
}

void* PluginLibrary::Symbol(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void PluginLibrary::Unload() {
  if (handle_ == nullptr) return;
  FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

#else

bool PluginLibrary::IsMapped(const std::filesystem::path& file) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  // RTLD_NOLOAD loads nothing, but a handle it returns counts as one more reference, given back
  // here.
  dlclose(handle);
  return true;
}

bool PluginLibrary::Load(const std::filesystem::path& given) {
  Unload();
  error_.clear();
  // An absolute path, so that dlopen never searches the library path.
  std::error_code ignored;
  const std::filesystem::path file = std::filesystem::absolute(given, ignored);
  // RTLD_LOCAL keeps the plug-in's symbols to itself, as a host keeps every
  // plug-in apart.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error_ = why != nullptr ? why : "cannot load " + file.string();
    return false;
  }
  handle_ = handle;
  file_ = file;
  return true;
}

void* PluginLibrary::Symbol(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  return dlsym(handle_, name);
}

void PluginLibrary::Unload() {
  // Load calls this unconditionally, so an empty object must pass through. Pointers got from
  // Symbol are not to be used afterwards.
  if (handle_ == nullptr) return;
  dlclose(handle_);
  handle_ = nullptr;
}

#endif

}  // namespace hostkit
