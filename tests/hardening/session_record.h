// One whole session of the built plug-in on a host whose answers a test
// bends (hostkit's FaultPlan), step by step, with what each step answered,
// showed the user, changed on disk and left in the host's shortcut table,
// and which sets it had the host load, save or copy.
//
// The user folder lies in a fresh outer folder beside the folder that is the
// process's working folder during the session, so a write anywhere else in
// the outer folder (a relative path, a path that climbs out of the user
// folder) shows as a change too. Use from one thread; the working folder is
// the process's.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hostkit/command_registry.h"
#include "hostkit/faults.h"
#include "tests/hardening/step_user.h"

namespace keyfold_hardening {

// Beside the sets and the standard set, the sets folder always holds three
// entries named like sets that are none: the folder "folder.shortcut", the
// hidden file ".hidden.shortcut" and "bundle.shortcut", a folder the host
// shows as a package. Only the host's answers tell them apart from a set.
// It also holds the set kBrokenSet, whose file the host cannot load, with a
// previous version that it can.
inline constexpr char kBrokenSet[] = "broken";

struct FolderContents {
  bool startupSet = false;
  std::vector<std::string> savedSets;  // names without the suffix
};

enum class StepKind {
  kInit,
  kMessage,
  kStart,
  kMenu,
  kReopenMenu,  // the user opens the sub-menu again, when its last build failed
  kPick,
  kShutdown
};

struct Step {
  StepKind kind = StepKind::kInit;
  int32_t value = 0;  // the message id, or the picked entry's id
  // What the user does in this step. Files named for the file selector are
  // relative to the user folder.
  UserActions user;
  // Files below the outer folder ("user/shortcuts/x.shortcut") that this step
  // may create or change because the user asked for it.
  std::vector<std::string> mayWrite;
};

struct StepOutcome {
  bool ran = false;  // menu and pick steps run only while the command is registered
  int32_t answer = 0;
  hostkit::SubMenu menu;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  // Paths below the outer folder that appeared, changed or went.
  std::vector<std::string> changed;
  // The bytes of each file among them that is there after the step.
  std::map<std::string, std::string, std::less<>> written;
  // The host's shortcut table when the step ended, a binding a line:
  // "<chord> <command>".
  std::vector<std::string> table;
  // The step's requests to load, save or copy a set, in order, as recorded,
  // with paths below the outer folder as `changed` names them:
  // `shortcut.LoadSet("user/shortcuts/a.shortcut", 0) -> TRUE`.
  std::vector<std::string> requests;
  // Whether a call of the step was refused (a planned fault), the requests
  // made after the first such call, and the questions, dialogs and file
  // selectors put to the user after it, as recorded:
  // `message.Show("Overwrite?", 36) -> 6`.
  bool refused = false;
  // The functions of the step's refused calls, in order ("file.FileExists").
  std::vector<std::string> refusedCalls;
  std::vector<std::string> requestsAfterRefusal;
  std::vector<std::string> askedAfterRefusal;
  // Paths outside the user folder that the step asked the host to look
  // for, list, copy, load or save, as recorded.
  std::vector<std::string> namedOutside;
  // How often each host function had been called when the step ended.
  std::map<std::string, int64_t, std::less<>> callsAfter;
  // Throws std::invalid_argument for a name no host function has.
  int64_t CallsAfter(const std::string& function) const;
};

struct SessionRecord {
  // Every file below the outer folder before the first step, with its
  // bytes ("<folder>" for a folder); the steps' `changed` and `written`
  // tell the rest.
  std::map<std::string, std::string, std::less<>> laidOut;
  std::vector<StepOutcome> steps;
  std::vector<std::string> imbalances;  // after the last step
  std::vector<std::string> problems;    // breaches of the interface, forced closes
};

// The files below the outer folder, each with its bytes, as SessionRecord's
// laidOut holds them.
using Files = std::map<std::string, std::string, std::less<>>;
// `files` as `step` left them.
void Apply(const StepOutcome& step, Files& files);

using FaultSetup = std::function<void(hostkit::FaultPlan&)>;

SessionRecord RunSession(const FolderContents& contents, const std::vector<Step>& steps,
                         const FaultSetup& faults = {});

// The steps with which hostkit's Session::Launch starts the plug-in:
// KF_ACTION_INIT, KF_MSG_INIT_RESOURCES, KF_ACTION_START,
// KF_MSG_RELOAD_STARTUP_SET.
std::vector<Step> LaunchSteps();
Step Menu();
Step ReopenMenu();
Step Pick(int32_t id, UserActions user = {}, std::vector<std::string> mayWrite = {});
Step Shutdown();

}  // namespace keyfold_hardening
