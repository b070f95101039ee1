/*
 * Runs one session of a plug-in and turns numeric answers into sentences on a stream. Start
 * launches the session, then judges the outcome in stages: load and start, a registered command,
 * the start-up set. When a stage fails, helpers look for the reason afterwards, in the file
 * system, the host's call log and its last refused request. Stop unloads first and only then
 * counts what was kept. Two running positions, one in the call log and one in the problem list,
 * separate this start's events from earlier ones.
 */
#include "keyfold-host/plugin_runner.h"

#include <optional>
#include <system_error>

#include "hostkit/path_rules.h"
#include "hostkit/plugin_folder_layout.h"
#include "hostkit/plugin_resources.h"
#include "hostkit/text_quote.h"
#include "hostkit/user_folder_layout.h"
#include "res/resource_ids.h"
#include "keyfold-host/platform.h"
#include "keyfold-host/seed_user_folder.h"

namespace keyfold_host {

using hostkit::Printable;
using hostkit::Quoted;
namespace fs = std::filesystem;
using hostkit::paths::FromFileSystem;
using hostkit::paths::ToFileSystem;
using hostkit::user_folder::kStandardSetFile;
using hostkit::user_folder::kStartupSetFile;

namespace {

// Puts ", " between call arguments, so "a" and "b" give "a, b".
std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += (text.empty() ? "" : ", ") + arg;
  return text;
}

}  // namespace

// Keeps references only: host, session and stream must outlive the runner.
PluginRunner::PluginRunner(hostkit::Host& host, hostkit::Session& session, std::ostream& out)
    : host_(host), session_(session), out_(out) {}

// Prefers the command registered under PLUGIN_ID_SHORTCUTS and otherwise takes the first in the
// list. Start treats 0 as no command at all.
int32_t PluginRunner::CommandId() const {
  const auto commands = host_.Commands().Commands();
  for (const auto& command : commands) {
    if (command.id == PLUGIN_ID_SHORTCUTS) return command.id;
  }
  return commands.empty() ? 0 : commands.front().id;
}

bool PluginRunner::Start() {
  // Taken before the launch, so that every call the plug-in makes while starting lies past this
  // mark. Adding the forgotten records makes it an absolute position, which stays valid when the
  // log drops old entries.
  recordsAtStart_ = host_.Calls().Forgotten() + host_.Calls().Records().size();
  problemsSinceStart_ = 0;
  out_ << "keyfold-host: loading " << FromFileSystem(session_.LibraryFile()) << "\n";
  const hostkit::Session::Launched launched = session_.Launch();
  // Follows loading, not success: it stays true when Start returns false after the library was
  // loaded, until Stop clears it.
  running_ = launched.loaded;

  // This branch only prints a warning; Started() below decides. The resources are loaded a second
  // time here because the plug-in's answer is a bare number, while the host's own attempt can give
  // a fault text.
  if (launched.loaded && launched.init == 1 && launched.message != 1) {
    out_ << "keyfold-host: warning: the plug-in's resources did not load";
    const auto loaded = hostkit::LoadPluginResources(host_.PluginFolder(), host_.Language());
    if (loaded.fault) out_ << " (" << Printable(loaded.fault->Text()) << ")";
    out_ << "\n";
  }
  if (!launched.Started()) {
    out_ << "keyfold-host: the plug-in did not start:\n";
    for (const std::string& reason : WhyNotStarted(launched)) out_ << "  " << reason << "\n";
    return false;
  }
  const int32_t command = CommandId();
  if (command == 0) {
    out_ << "keyfold-host: the plug-in started but registered no command:\n";
    for (const std::string& reason : WhyNoCommand()) out_ << "  " << reason << "\n";
    return false;
  }
  const hostkit::RegisteredCommand* registered = host_.Commands().Find(command);
  out_ << "keyfold-host: plug-in started; command " << command << " " << Quoted(registered->name)
       << " registered\n";
  out_ << "keyfold-host: start-up set "
       << (launched.reload == 1 ? "loaded into the host's table"
                                : "not loaded (the plug-in answered message " +
                                      std::to_string(KF_MSG_RELOAD_STARTUP_SET) + " with " +
                                      std::to_string(launched.reload) + ")")
       << "\n";
  // A failed reload does not end the start by itself; only an unreadable file does.
  if (launched.reload != 1) return StartupSetReadable();
  return true;
}

bool PluginRunner::StartupSetReadable() const {
  const fs::path startup = host_.UserFolder() / ToFileSystem(kStartupSetFile);
  const auto& refused = host_.LastRefusedRequest();
  // The last refusal counts only if it came from loading this very file; a refusal of another call
  // or path says nothing about the start-up set.
  if (!refused || refused->function != "shortcut.LoadSet" || refused->file != startup) return true;
  out_ << "keyfold-host: the start-up set " << kStartupSetFile << " was refused: " << Printable(refused->fault.Text())
       << "\n";
  // A fault of its own lines is the plug-in's to meet; a file that cannot be
  // read at all (no permission, an I/O error) is one the person must mend.
  std::error_code error;
  if (refused->fault.line || !fs::is_regular_file(startup, error)) return true;
  out_ << "keyfold-host: the session does not go on without the start-up set it could not read\n";
  return false;
}

// Tests causes in the order a start meets them and returns at the first that fits, so later checks
// may rely on the earlier ones having passed.
std::vector<std::string> PluginRunner::WhyNotStarted(const hostkit::Session::Launched& launched) const {
  // Selects the non-throwing file system calls; its value is not read, so a failed query counts as
  // "not there".
  std::error_code error;
  if (!launched.loaded) {
    if (!fs::exists(session_.LibraryFile(), error)) {
      return {"there is no plug-in library at " + FromFileSystem(session_.LibraryFile())};
    }
    return {"the library cannot be loaded: " + session_.Library().Error()};
  }
  if (launched.init == KF_MAIN_REFUSED) {
    return {"the plug-in refused the host's interface (version " +
            std::to_string(host_.Interface()->version) + "; it needs " +
            std::to_string(KF_INTERFACE_VERSION_LOWEST) + " or later)"};
  }
  if (launched.init != 1) {
    return {"the plug-in answered action " + std::to_string(KF_ACTION_INIT) + " with " +
            std::to_string(launched.init)};
  }

  const fs::path standard = host_.UserFolder() / ToFileSystem(kStandardSetFile);
  // The first call looks at the link itself, the second follows it. This must precede the
  // regular-file test, which a dangling link also fails and whose advice, --complete alone, would
  // not help.
  if (fs::is_symlink(fs::symlink_status(standard, error)) && !fs::exists(fs::status(standard, error))) {
    // --complete replaces no link either: the person removes it first.
    return {"the user folder's standard set " + FromFileSystem(standard) +
                " is a link to nothing; the plug-in needs the file and never creates it",
            "remove the link; then keyfold-host --user-folder " + CommandLineWord(host_.UserFolder()) +
                " --complete creates the standard set"};
  }
  if (!fs::is_regular_file(standard, error)) {
    std::string missing;
    for (const std::string& file : MissingSeededFiles(host_.UserFolder())) missing += " " + file;
    return {"the user folder has no standard set (" + FromFileSystem(standard) +
                "); the plug-in needs it and never creates it",
            "missing:" + missing,
            "keyfold-host --user-folder " + CommandLineWord(host_.UserFolder()) +
                " --complete creates what is missing and replaces no file"};
  }
  // The last answer of each service that can stop a start, since this start.
  const auto& records = host_.Calls().Records();
  std::optional<hostkit::CallRecord> copy, registration, allocation;
  const std::size_t first = host_.Calls().Forgotten();
  // Turns the absolute mark into an index: mark 120 with 100 forgotten starts at 20. With 150
  // forgotten, all remaining records are newer, so it starts at 0; the comparison keeps the
  // unsigned subtraction from wrapping.
  for (std::size_t i = recordsAtStart_ > first ? recordsAtStart_ - first : 0; i < records.size(); ++i) {
    // Later records overwrite earlier ones, so a copy or registration that succeeded on a retry is
    // not blamed. Allocations are kept only when they failed, so a later success does not hide
    // one.
    if (records[i].name == "file.CopyFile") copy = records[i];
    if (records[i].name == "command.Register") registration = records[i];
    if (records[i].name == "memory.Alloc" && records[i].answer == "NULL") allocation = records[i];
  }
  if (copy && copy->answer == "FALSE") {
    std::string reason = "the start-up set could not be created: the copy " + Joined(copy->args) + " failed";
    const auto& refused = host_.LastRefusedRequest();
    // The detail is added only when the latest refusal also came from a copy, so another service's
    // fault is not attached.
    if (!copy->refused && refused && refused->function == "file.CopyFile") {
      reason += " (" + FromFileSystem(refused->file) + ": " + refused->fault.Text() + ")";
    }
    return {reason};
  }
  // The icon is loaded for the registration, by the plug-in or by the host.
  const fs::path icon = host_.PluginFolder() / hostkit::plugin_folder::kResourceFolder / hostkit::plugin_folder::kIconFile;
  std::string why;
  // Decoded afresh to obtain the reason, and ahead of the registration check, so that a bad icon
  // is named rather than just the refusal.
  if (!DecodeIcon(icon, &why)) {
    return {"the command's icon " + FromFileSystem(icon) + " cannot be used: " + why};
  }
  if (allocation) return {"the host's allocator had no memory left for the plug-in"};
  if (registration && registration->answer == "FALSE") {
    return {"the host refused to register the command (" + Joined(registration->args) + ")"};
  }
  return {"the plug-in answered action " + std::to_string(KF_ACTION_START) + " with " +
          std::to_string(launched.start)};
}

// Called once the plug-in counts as started, so loading the resources again tells a fault there
// from an empty name.
std::vector<std::string> PluginRunner::WhyNoCommand() const {
  const auto loaded = hostkit::LoadPluginResources(host_.PluginFolder(), host_.Language());
  if (loaded.fault) {
    return {"its resources did not load (" + Printable(loaded.fault->Text()) + "), so the command has no name"};
  }
  return {"the command's name (string resource " + std::to_string(IDS_COMMAND_NAME) + ") is empty"};
}

bool PluginRunner::Stop() {
  if (session_.Loaded()) {
    session_.Shutdown();
    out_ << "keyfold-host: plug-in ended and unloaded\n";
  }
  running_ = false;
  bool clean = true;
  // Read after the shutdown, since what the plug-in gives back while ending must count. It also
  // runs when nothing was loaded.
  for (const std::string& imbalance : host_.Accounts().Imbalances()) {
    out_ << "keyfold-host: leak: " << imbalance << "\n";
    clean = false;
  }
  // Must come before the test below, as it adds the last problems to the count. Two problems
  // reported earlier in the session still make Stop answer false, even if none are new now.
  ReportNewProblems();
  if (problemsSinceStart_ != 0) clean = false;
  if (clean) out_ << "keyfold-host: every block of memory and host value was given back\n";
  return clean;
}

// The position is never reset, so each problem is printed once: with 3 reported and 5 in the list,
// it prints the last two and answers 2. Start clears only the per-start sum.
std::size_t PluginRunner::ReportNewProblems() {
  const auto& problems = host_.Problems();
  const std::size_t before = problemsReported_;
  for (; problemsReported_ < problems.size(); ++problemsReported_) {
    out_ << "keyfold-host: problem: " << Printable(problems[problemsReported_]) << "\n";
  }
  problemsSinceStart_ += problemsReported_ - before;
  return problemsReported_ - before;
}

}  // namespace keyfold_host
