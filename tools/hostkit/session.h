// Drives a plug-in library as the host does:
//
//   Launch():   load the library, action 1 (the host's table and the
//               library's path), message 1, action 2, message 1001;
//   ...         the user works with the registered commands;
//   Shutdown(): destroy the registered commands, action 3, unload.
//
// Each step is also offered alone, so a test can drive any order, and
// Main() sends any action with any arguments. Every call into the library is
// recorded in the host's CallLog. Use on the host's user-interface thread,
// with the Host alive and current.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host_interface.h"
#include "hostkit/host.h"
#include "hostkit/plugin_library.h"

namespace hostkit {

class Session {
 public:
  // The library plugin_folder::kLibraryFile in the host's plug-in folder.
  explicit Session(Host& host);
  Session(Host& host, std::filesystem::path libraryFile);
  // Unloads the library if still loaded, without calling it.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // ---- the usual order -----------------------------------------------------
  struct Launched {
    bool loaded = false;
    int32_t init = 0;    // action 1
    int32_t message = 0; // message 1
    int32_t start = 0;   // action 2
    int32_t reload = 0;  // message 1001
    // Loaded, accepted, and started.
    bool Started() const { return loaded && init == 1 && start == 1; }
  };
  // Stops after a library that does not load or a refused action 1; after
  // action 2 answered 0 it sends no message 1001.
  Launched Launch();
  // Destroys the commands and sends action 3 when action 1 was accepted and
  // not yet ended; then unloads.
  void Shutdown();

  // ---- single steps ----------------------------------------------------------
  // False, with PluginLibrary::Error(), when the file does not load or has no
  // c4d_main.
  bool Load();
  // Calls c4d_main as it stands. The library must be loaded.
  int32_t Main(int32_t action, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr);
  // Action 1 with the host's table and a host path holding the library's
  // file, which the host destroys after the call.
  int32_t Init();
  // Action 1 with another table (which must outlive the library) and path.
  int32_t Init(const KfHostInterface* table, const KfPath* libraryPath);
  int32_t Start() { return Main(KF_ACTION_START); }
  int32_t End();
  int32_t Query() { return Main(KF_ACTION_QUERY); }
  // Action 6 with the message id in the low 32 bits of the first argument.
  int32_t Message(int32_t id, void* data = nullptr);
  void DestroyCommands();
  void Unload();

  bool Loaded() const { return library_.IsLoaded(); }
  const std::filesystem::path& LibraryFile() const { return file_; }
  const PluginLibrary& Library() const { return library_; }

 private:
  int32_t Call(int32_t action, void* p1, void* p2, void* p3, std::vector<std::string> args);

  Host& host_;
  std::filesystem::path file_;
  PluginLibrary library_;
  KfMainFunction main_ = nullptr;
  int starts_ = 0;  // accepted action 1 calls not yet ended
};

}  // namespace hostkit
