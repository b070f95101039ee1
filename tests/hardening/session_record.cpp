#include "tests/hardening/session_record.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "host/host_interface.h"
#include "hostkit/host.h"
#include "hostkit/path_rules.h"
#include "hostkit/session.h"
#include "hostkit/set_file_format.h"
#include "hostkit/text_quote.h"
#include "tests/support/plugin_files.h"
#include "tests/support/plugin_ids.h"
#include "tests/support/temp_folder.h"
#include "tests/support/user_folder.h"

namespace keyfold_hardening {

namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const fs::path& root) {
  Snapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::u8string generic = fs::relative(entry.path(), root).generic_u8string();
    const std::string name(generic.begin(), generic.end());
    files[name] = entry.is_directory() ? std::string("<folder>") : keyfold_test::ReadBytes(entry.path());
  }
  return files;
}

std::vector<std::string> Changes(const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : after) {
    auto found = before.find(name);
    if (found == before.end() || found->second != bytes) changed.push_back(name);
  }
  for (const auto& [name, bytes] : before) {
    if (after.find(name) == after.end()) changed.push_back(name);
  }
  return changed;
}

// Written plainly: the host's own save flushes to the disk, which a run
// that lays out dozens of sets hundreds of times cannot wait for.
void WriteSet(const fs::path& file, const std::string& tag) {
  fs::create_directories(file.parent_path());
  keyfold_test::WriteBytes(file,
                           hostkit::FormatSetFile(keyfold_test::UserFolder::DistinctTable(tag).Bindings()));
}

constexpr char kSeparator = hostkit::kPlatformPathStyle == hostkit::PathStyle::kWindows ? '\\' : '/';

// A text as the call records quote it, without the quotes.
std::string QuotedInner(const std::string& text) {
  const std::string quoted = hostkit::Quoted(text);
  return quoted.substr(1, quoted.size() - 2);
}

// What a step's call records tell: the requests to load, save or copy a
// set, the first refused call, and paths named outside the user folder.
class RecordReader {
 public:
  RecordReader(const fs::path& outer, const fs::path& user)
      : outerPrefix_("\"" + QuotedInner(hostkit::paths::FromFileSystem(outer) + kSeparator)),
        user_("\"" + QuotedInner(hostkit::paths::FromFileSystem(user))) {}

  void Read(const std::vector<hostkit::CallRecord>& records, std::size_t from, StepOutcome& outcome) const {
    for (std::size_t i = from; i < records.size(); ++i) {
      const hostkit::CallRecord& record = records[i];
      if (record.direction != hostkit::CallRecord::Direction::kToHost) continue;
      if (NamesFiles(record.name)) {
        for (const std::string& arg : record.args) {
          if (!arg.empty() && arg[0] == '"' && !Inside(arg)) outcome.namedOutside.push_back(arg);
        }
      }
      if (IsRequest(record.name)) {
        std::string line = Line(record) + (record.refused ? " [refused]" : "");
        if (outcome.refused) outcome.requestsAfterRefusal.push_back(line);
        outcome.requests.push_back(std::move(line));
      }
      if (outcome.refused && AsksTheUser(record)) outcome.askedAfterRefusal.push_back(Line(record));
      if (record.refused) {
        outcome.refused = true;
        outcome.refusedCalls.push_back(record.name);
      }
    }
  }

 private:
  static bool IsRequest(const std::string& name) {
    return name == "shortcut.LoadSet" || name == "shortcut.SaveSet" || name == "file.CopyFile";
  }
  // A question, a dialog or the file selector: what waits for the user's
  // answer. A message box with one OK button asks nothing.
  static bool AsksTheUser(const hostkit::CallRecord& record) {
    if (record.name == "message.Show") {
      return record.args.size() == 2 && record.args[1] == std::to_string(KF_DIALOG_QUESTION);
    }
    return record.name == "dialog.OpenModal" || record.name == "file.SelectFile";
  }
  // The calls whose path arguments are files or folders of the user's.
  static bool NamesFiles(const std::string& name) {
    return IsRequest(name) || name == "file.FileExists" || name == "browser.Init";
  }
  // The user folder itself or a path below it.
  bool Inside(const std::string& arg) const {
    if (arg.compare(0, user_.size(), user_) != 0) return false;
    const std::string rest = arg.substr(user_.size());
    return rest == "\"" || rest.starts_with("/") || rest.starts_with("\\\\");
  }
  // `name(arg, ...) -> answer`, with paths as Relative gives them.
  std::string Line(const hostkit::CallRecord& record) const {
    std::string line = record.name + "(";
    for (std::size_t a = 0; a < record.args.size(); ++a) line += (a > 0 ? ", " : "") + Relative(record.args[a]);
    return line + ") -> " + record.answer;
  }
  // A path below the outer folder as the folder snapshots name it, with
  // "/" between its parts on every system; any other argument as recorded.
  std::string Relative(const std::string& arg) const {
    if (arg.compare(0, outerPrefix_.size(), outerPrefix_) != 0) return arg;
    std::string relative = "\"" + arg.substr(outerPrefix_.size());
    const std::string separator = QuotedInner(std::string(1, kSeparator));
    for (std::size_t at = relative.find(separator); at != std::string::npos; at = relative.find(separator, at + 1)) {
      relative.replace(at, separator.size(), "/");
    }
    return relative;
  }

  std::string outerPrefix_;  // the outer folder and a separator, quoted, after the opening quote
  std::string user_;         // the user folder, quoted, after the opening quote
};

// The session runs in a working folder of its own, so that a relative path
// the plug-in might build lands where the record sees it.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~WorkingFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path previous_;
};

}  // namespace

int64_t StepOutcome::CallsAfter(const std::string& function) const {
  if (!hostkit::CallLog::IsCallName(function)) throw std::invalid_argument("no call is named " + function);
  auto found = callsAfter.find(function);
  return found == callsAfter.end() ? 0 : found->second;
}

SessionRecord RunSession(const FolderContents& contents, const std::vector<Step>& steps,
                         const FaultSetup& faults) {
  // Each case replays the session once per refused call, writing and
  // syncing its files thousands of times: where the system has a file
  // system in memory, the sessions' folders go there (the writer's own
  // syncs are hostkit's tests' concern).
  const fs::path memory = KEYFOLD_SESSION_FOLDERS;
  keyfold_test::TempFolder outer("keyfold-hardening", memory.empty() ? fs::temp_directory_path() : memory);
  const fs::path user = outer.Path() / "user";
  const fs::path sets = user / "shortcuts";
  fs::create_directories(outer.Path() / "cwd");
  WriteSet(sets / "standard.shortcut", "standard");
  WriteSet(user / "prefs" / "shortcuttable.res", "host table");
  if (contents.startupSet) WriteSet(sets / "startup.shortcut", "startup");
  for (const std::string& name : contents.savedSets) {
    WriteSet(sets / hostkit::paths::ToFileSystem(name + ".shortcut"), name);
  }
  fs::create_directories(sets / "folder.shortcut");
  WriteSet(sets / ".hidden.shortcut", "hidden");
  fs::create_directories(sets / "bundle.shortcut");
  // A header without its end: no host loads it.
  keyfold_test::WriteBytes(sets / (std::string(kBrokenSet) + ".shortcut"), std::string(hostkit::kSetFileMagic) + " 1\n");
  WriteSet(sets / (std::string(kBrokenSet) + ".shortcut.previous"), kBrokenSet);

  StepUser person;
  hostkit::HostOptions options;
  options.folderOrder = hostkit::FolderOrder::kByName;
  options.isPackage = [](std::string_view name) { return name == "bundle.shortcut"; };
  hostkit::Host host(user, keyfold_test::BuiltPluginFolder(), person, options);
  hostkit::Session session(host, keyfold_test::BuiltPluginFile());
  // Every call recorded, so that a refused value operation has its place.
  host.Calls().SetRecordValueOperations(true);
  if (faults) faults(host.Faults());
  const RecordReader reader(outer.Path(), user);

  SessionRecord record;
  bool lastMenuFailed = false;
  {
    WorkingFolder working(outer.Path() / "cwd");
    // Nothing writes between the steps: each step starts from the folder
    // as the one before it left it.
    Snapshot before = Take(outer.Path());
    record.laidOut.insert(before.begin(), before.end());
    for (const Step& step : steps) {
      UserActions actions = step.user;
      for (auto& file : actions.files) {
        if (file) file = hostkit::paths::FromFileSystem(user / hostkit::paths::ToFileSystem(*file));
      }
      person.Prepare(actions);
      const std::size_t firstRecord = host.Calls().Records().size();
      const bool registered = host.Commands().Find(PLUGIN_ID_SHORTCUTS) != nullptr;
      StepOutcome outcome;
      switch (step.kind) {
        case StepKind::kInit:
          if (!session.Load()) throw std::runtime_error(session.Library().Error());
          outcome.ran = true;
          outcome.answer = session.Init();
          break;
        case StepKind::kMessage:
          outcome.ran = true;
          outcome.answer = session.Message(step.value);
          break;
        case StepKind::kStart:
          outcome.ran = true;
          outcome.answer = session.Start();
          break;
        case StepKind::kReopenMenu:
        case StepKind::kMenu:
          if (!registered || (step.kind == StepKind::kReopenMenu && !lastMenuFailed)) break;
          outcome.ran = true;
          outcome.menu = host.Commands().BuildSubMenu(PLUGIN_ID_SHORTCUTS);
          outcome.answer = outcome.menu.built ? 1 : 0;
          lastMenuFailed = !outcome.menu.built;
          break;
        case StepKind::kPick:
          if (!registered) break;
          outcome.ran = true;
          outcome.answer = host.Commands().RunSubCommand(PLUGIN_ID_SHORTCUTS, step.value);
          break;
        case StepKind::kShutdown:
          outcome.ran = true;
          session.Shutdown();
          outcome.answer = 1;
          break;
      }
      // A step that did not run did nothing.
      if (outcome.ran) {
        Snapshot after = Take(outer.Path());
        outcome.changed = Changes(before, after);
        for (const std::string& name : outcome.changed) {
          auto found = after.find(name);
          if (found != after.end()) outcome.written[name] = found->second;
        }
        before = std::move(after);
      }
      outcome.messages = person.messages;
      outcome.questions = person.questions;
      for (const hostkit::Shortcut& binding : host.Shortcuts().Bindings()) {
        outcome.table.push_back(binding.chord + " " + binding.command);
      }
      reader.Read(host.Calls().Records(), firstRecord, outcome);
      outcome.callsAfter = host.Calls().Counts();
      record.steps.push_back(std::move(outcome));
    }
  }
  session.Shutdown();
  record.imbalances = host.Accounts().Imbalances();
  record.problems = host.Problems();
  return record;
}

std::vector<Step> LaunchSteps() {
  return {Step{StepKind::kInit}, Step{StepKind::kMessage, KF_MSG_INIT_RESOURCES},
          Step{StepKind::kStart, 0, {}, {"user/shortcuts/startup.shortcut"}},
          Step{StepKind::kMessage, KF_MSG_RELOAD_STARTUP_SET}};
}

Step Menu() { return Step{StepKind::kMenu}; }

Step ReopenMenu() { return Step{StepKind::kReopenMenu}; }

Step Pick(int32_t id, UserActions user, std::vector<std::string> mayWrite) {
  return Step{StepKind::kPick, id, std::move(user), std::move(mayWrite)};
}

Step Shutdown() { return Step{StepKind::kShutdown}; }

void Apply(const StepOutcome& step, Files& files) {
  for (const std::string& path : step.changed) {
    const auto written = step.written.find(path);
    if (written == step.written.end()) {
      files.erase(path);
    } else {
      files[path] = written->second;
    }
  }
}

}  // namespace keyfold_hardening
