// A host for the plug-in over real folders on disk: it implements every
// table of host/host_interface.h.
//
//  - The user folder (GetFolder(KF_FOLDER_USER)) holds the sets folder with
//    the set files and the preferences folder with the host's saved table
//    (user_folder_layout.h); the host reads and writes there as the plug-in
//    asks.
//  - The plug-in folder holds the library and its resources folder
//    (plugin_folder_layout.h); the resources and the command's icon are read
//    from the folder the plug-in names, which is normally this one.
//  - Message boxes, questions, the file selector and modal dialogs ask the
//    User (user.h).
//  - Files: FileExists(path, KF_EXISTS_FOLDER) asks for a folder,
//    KF_EXISTS_FILE for a regular file. CopyFile copies through a hidden
//    temporary file renamed into place, so the target is complete or untouched;
//    flag bit 1 lets it replace an existing target, without it an existing
//    target makes the copy fail. The folder iterator lists "." and ".." never,
//    reports dot-files (and on Windows files with the hidden attribute) as
//    hidden, and as packages the folders HostOptions::isPackage names (none
//    unless asked). Path rules: path_rules.h.
//  - Bitmaps: LoadFile runs HostOptions::iconDecoder on the file.
//  - The shortcut table: LoadSet and SaveSet use ShortcutTable::LoadFile and
//    SaveFile; PostUpdate is counted.
//  - A refused LoadSet, SaveSet or CopyFile leaves why in
//    LastRefusedRequest(): a set file's first fault with its line, or the
//    system's reason.
//
// Every function of the table catches everything: no exception crosses into
// the plug-in; a failure answers FALSE, NULL or 0. A call that breaks the
// interface's rules (a null or dead handle, for instance) does nothing,
// answers the same and is reported in Problems().
//
// One host per process: the table's C functions carry no context, so they
// reach the one current Host. Constructing a Host makes it current;
// constructing a second while one exists throws std::logic_error. All calls
// on the host's user-interface thread (the thread that drives the plug-in).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_interface.h"
#include "hostkit/accounting.h"
#include "hostkit/call_log.h"
#include "hostkit/command_registry.h"
#include "hostkit/faults.h"
#include "hostkit/host_options.h"
#include "hostkit/refused_request.h"
#include "hostkit/shortcut_table.h"
#include "hostkit/user.h"

namespace hostkit {

namespace detail {
struct HostState;
}  // namespace detail

class Host {
 public:
  Host(std::filesystem::path userFolder, std::filesystem::path pluginFolder, User& user,
       HostOptions options = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The table handed to the plug-in; valid while the Host lives.
  const KfHostInterface* Interface() const;

  const std::filesystem::path& UserFolder() const;
  const std::filesystem::path& PluginFolder() const;
  // The language of the plug-in's texts (HostOptions::language).
  const std::string& Language() const;
  User& CurrentUser() const;

  // The host's current shortcut table.
  ShortcutTable& Shortcuts();
  // How often PostUpdate was called.
  int PostUpdates() const;

  Accounting& Accounts();
  CallLog& Calls();
  FaultPlan& Faults();
  CommandRegistry& Commands();

  // The last LoadSet, SaveSet or CopyFile the host itself refused (not one
  // refused by a FaultPlan, nor one broken by a bad handle); nothing before
  // the first. Kept until the next refusal.
  const std::optional<RefusedRequest>& LastRefusedRequest() const;

  // Breaches of the interface's rules by the plug-in and dialogs the host had
  // to close by force, one readable line each, in order.
  const std::vector<std::string>& Problems() const;

 private:
  std::unique_ptr<detail::HostState> state_;
};

}  // namespace hostkit
