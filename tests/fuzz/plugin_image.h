// The plug-in library, loaded once for the whole fuzzing run, with its
// writable data as it stood right after loading.
//
// libFuzzer reads the coverage counters that the plug-in's code keeps in the
// library's own data after every input, so the library must stay mapped;
// but every input is to meet the plug-in as freshly loaded, its process-wide
// state (the kept table, the start count, the resources) empty. Restore()
// puts every writable page of the library back as it was after loading,
// which is what a fresh load would give it. The hosts of the run still load
// and unload the library as a host does; with this object's reference the
// operating system keeps the one copy in place.
//
// Linux (ELF) only; use from one thread, with no call into the library
// running.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace keyfold_fuzz {

class PluginImage {
 public:
  // Loads the library and keeps its data; throws std::runtime_error when
  // the file does not load.
  explicit PluginImage(const std::filesystem::path& library);
  ~PluginImage();
  PluginImage(const PluginImage&) = delete;
  PluginImage& operator=(const PluginImage&) = delete;

  // Also sets the plug-in's coverage counters back to zero, as libFuzzer
  // does before every input anyway.
  void Restore() const;

 private:
  struct Range {
    std::uintptr_t start = 0;
    std::vector<unsigned char> bytes;
  };
  void* handle_ = nullptr;
  std::vector<Range> ranges_;
};

}  // namespace keyfold_fuzz
