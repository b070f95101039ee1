// Drives a plug-in library as the host does:
//
//   Launch():   load the library, KF_ACTION_INIT (the host's table and the
//               library's path), KF_MSG_INIT_RESOURCES, KF_ACTION_START,
//               KF_MSG_RELOAD_STARTUP_SET;
//   ...         the user works with the registered commands;
//   Shutdown(): destroy the registered commands, KF_ACTION_END, unload.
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
    int32_t init = 0;    // KF_ACTION_INIT
    int32_t message = 0; // KF_MSG_INIT_RESOURCES
    int32_t start = 0;   // KF_ACTION_START
    int32_t reload = 0;  // KF_MSG_RELOAD_STARTUP_SET
    // Loaded, accepted, and started.
    bool Started() const { return loaded && init == 1 && start == 1; }
  };
  // Stops after a library that does not load or a refused KF_ACTION_INIT;
  // after KF_ACTION_START answered KF_MAIN_FAILED it sends no
  // KF_MSG_RELOAD_STARTUP_SET.
  Launched Launch();
  // Destroys the commands and sends KF_ACTION_END when KF_ACTION_INIT was
  // accepted and not yet ended; then unloads.
  void Shutdown();

  // ---- single steps ----------------------------------------------------------
  // False, with PluginLibrary::Error(), when the file does not load or has no
  // c4d_main.
  bool Load();
  // Calls c4d_main as it stands. The library must be loaded.
  int32_t Main(int32_t action, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr);
  // KF_ACTION_INIT with the host's table and a host path holding the
  // library's file, which the host destroys after the call.
  int32_t Init();
  // KF_ACTION_INIT with another table (which must outlive the library) and
  // path.
  int32_t Init(const KfHostInterface* table, const KfPath* libraryPath);
  int32_t Start() { return Main(KF_ACTION_START); }
  int32_t End();
  int32_t Query() { return Main(KF_ACTION_QUERY); }
  // KF_ACTION_MESSAGE with the message id in the low 32 bits of the first
  // argument.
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
  int starts_ = 0;  // accepted KF_ACTION_INIT calls not yet ended
};

}  // namespace hostkit
