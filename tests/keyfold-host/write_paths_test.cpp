// Every write path of keyfold-host, end to end, at the system's calls: the
// session runs in this process, as keyfold-host runs it (its own main.cpp,
// built in here), on a user folder prepared for the path, with hostkit's
// system-call table steered by a SystemCallSpy. For each path every call it
// makes is, in turn,
//   - failed with each error that call can meet: the reason is printed, the
//     exit status is not 0, the old files are whole and nothing is left
//     behind (or, where the writer makes good an interruption, a name taken
//     or a refused owner, the session ends as if nothing failed);
//   - a crash: the process stops there; every set and the host's table are
//     the old or the new version, whole, and the next start works;
//   - a power loss: the disk keeps only what was synced (DiskModel); the
//     same holds of what it keeps.
// Each path prints how many calls it tried.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "hostkit/windows_headers.h"
#endif

#include "hostkit/file_writer.h"
#include "hostkit/path_rules.h"
#include "hostkit/set_file_format.h"
#include "hostkit/whole_file.h"
#include "hostkit/shortcut_table.h"
#include "tests/hostkit/disk_model.h"
#include "tests/hostkit/row_errors.h"
#include "tests/hostkit/stopped_process.h"
#include "tests/hostkit/system_call_spy.h"
#include "tests/support/temp_folder.h"
#ifdef _WIN32
#include "keyfold-host/window/screenshot.h"
#endif

// keyfold-host's own session, its entry renamed so that this program keeps
// its own: Run() below is the program's.
#define main KeyfoldHostMain
#include "keyfold-host/main.cpp"
#undef main

namespace write_paths {
namespace fs = std::filesystem;
using hostkit::paths::FromFileSystem;
using hostkit::paths::ToFileSystem;
using keyfold_test::Step;
using keyfold_test::SystemCall;
using keyfold_test::SystemCallSpy;

constexpr const char* kNone = "(none)";

std::string SetOf(std::initializer_list<std::pair<const char*, const char*>> bindings) {
  std::vector<hostkit::Shortcut> list;
  for (const auto& [chord, command] : bindings) list.push_back({chord, command});
  return hostkit::FormatSetFile(list);
}

// A path: how its user folder is prepared, what the session does, and the
// files (relative to the user folder) whose old and new versions it writes.
struct WritePath {
  const char* name;
  std::function<void(const fs::path& user)> prepare;  // on a seeded folder; null: no folder yet
  std::string script;
  std::vector<std::string> arguments;
  std::vector<std::string> targets;
  bool trace = false;  // the path is the trace, written to "trace.txt" beside the user folder
  // The previous versions kept before a target is written over: a failure
  // after one was kept leaves it new and its target old.
  std::vector<std::string> keeps = {};
  // The targets change places (a restore): a failure may leave them part
  // way, with every old version still in one of them.
  bool swaps = false;

  // targets, then keeps: the files Read() reads.
  std::vector<std::string> Files() const {
    std::vector<std::string> files = targets;
    files.insert(files.end(), keeps.begin(), keeps.end());
    return files;
  }
};

const std::vector<WritePath>& Paths() {
  static const std::vector<WritePath> paths = {
      {"save", [](const fs::path&) {}, "type mine\nok\npick 1000\n", {}, {"shortcuts/mine.shortcut"}},
      {"save over a set after yes",
       [](const fs::path& user) { keyfold_test::WriteBytes(user / "shortcuts" / "old.shortcut", SetOf({{"E", "Move"}})); },
       "type old\nok\nyes\npick 1000\n",
       {},
       {"shortcuts/old.shortcut"},
       false,
       {"shortcuts/old.shortcut.previous"}},
      {"store the start-up set",
       [](const fs::path& user) {
         keyfold_test::WriteBytes(user / "shortcuts" / "startup.shortcut", SetOf({{"E", "Move"}}));
       },
       "bind Ctrl+K Knife\nyes\npick 1002\n",
       {},
       {"shortcuts/startup.shortcut"},
       false,
       {"shortcuts/startup.shortcut.previous"}},
      {"restore a previous version",
       [](const fs::path& user) {
         keyfold_test::WriteBytes(user / "shortcuts" / "old.shortcut", SetOf({{"E", "Move"}}));
         keyfold_test::WriteBytes(user / "shortcuts" / "old.shortcut.previous", SetOf({{"E", "Scale"}}));
       },
       "menu\npick 2000\nyes\npick 1006\n",
       {},
       {"shortcuts/old.shortcut", "shortcuts/old.shortcut.previous", "shortcuts/old.shortcut.swap"},
       false,
       {},
       true},
      {"the start-up set made at the first start",
       [](const fs::path& user) { fs::remove(user / "shortcuts" / "startup.shortcut"); },
       "",
       {},
       {"shortcuts/startup.shortcut"}},
      {"the host's table at quit", [](const fs::path&) {}, "bind Ctrl+K Knife\n", {}, {"prefs/shortcuttable.res"}},
      {"seeding", nullptr, "", {}, {"shortcuts/standard.shortcut", "prefs/shortcuttable.res"}},
      {"--complete",
       [](const fs::path& user) { fs::remove(user / "shortcuts" / "standard.shortcut"); },
       "",
       {"--complete"},
       {"shortcuts/standard.shortcut"}},
      {"restore-standard",
       [](const fs::path& user) {
         keyfold_test::WriteBytes(user / "shortcuts" / "standard.shortcut", SetOf({{"E", "Move"}}));
       },
       "yes\nrestore-standard\n",
       {},
       {"shortcuts/standard.shortcut"}},
      {"the trace", [](const fs::path&) {}, "menu\n", {}, {}, true},
  };
  return paths;
}

struct Outcome {
  int status = -1;
  std::string transcript;
};

// One session of keyfold-host in this process, its transcript and its
// complaints kept.
Outcome RunHost(const fs::path& user, const fs::path& script, const std::vector<std::string>& extra,
                const fs::path& trace = {}) {
  std::vector<std::string> arguments = {"--plugin", KEYFOLD_PLUGIN_DIR, "--user-folder", FromFileSystem(user),
                                        "--script", FromFileSystem(script)};
  if (!trace.empty()) arguments.insert(arguments.end(), {"--trace", FromFileSystem(trace)});
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  std::ostringstream captured;
  std::streambuf* const out = std::cout.rdbuf(captured.rdbuf());
  std::streambuf* const err = std::cerr.rdbuf(captured.rdbuf());
  Outcome outcome;
  const auto parsed = keyfold_host::ParseOptions(arguments, KEYFOLD_PLUGIN_DIR);
  try {
    outcome.status = ::Run(std::get<keyfold_host::Options>(parsed));
  } catch (const std::exception& error) {
    captured << error.what();
    outcome.status = 2;
  }
  std::cout.rdbuf(out);
  std::cerr.rdbuf(err);
  std::cout.clear();
  outcome.transcript = captured.str();
  return outcome;
}

// The files of a path, by name, as they stand: content or kNone.
using Versions = std::vector<std::string>;

Versions Read(const fs::path& user, const WritePath& path) {
  Versions versions;
  for (const std::string& target : path.Files()) {
    const fs::path file = user / ToFileSystem(target);
    std::error_code error;
    versions.push_back(fs::exists(fs::symlink_status(file, error)) ? keyfold_test::ReadBytes(file) : kNone);
  }
  return versions;
}

// What a killed writer or seeding may leave: the writer's temporaries and
// seed folders, anywhere under `root`.
std::vector<std::string> Leftovers(const fs::path& root) {
  std::vector<std::string> found;
  std::error_code error;
  if (!fs::exists(root, error)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = FromFileSystem(entry.path().filename());
    if (hostkit::IsWritersTemporaryName(name)) found.push_back(FromFileSystem(entry.path()));
  }
  return found;
}

// Every set and the host's table under `user` that is not hidden reads
// whole.
void ExpectWholeSets(const fs::path& user) {
  std::error_code error;
  for (const char* folder : {"shortcuts", "prefs"}) {
    if (!fs::is_directory(user / folder, error)) continue;
    for (const auto& entry : fs::directory_iterator(user / folder)) {
      const std::string name = FromFileSystem(entry.path().filename());
      if (name.front() == '.') continue;
      EXPECT_TRUE(hostkit::ReadSetFile(entry.path()).bindings.has_value()) << name;
    }
  }
}

// A run's place: a fresh root with the user folder prepared and the script.
class Scene {
 public:
  explicit Scene(const WritePath& path, const fs::path& seeded) : path_(path) {
    if (path.prepare) {
      fs::copy(seeded, User(), fs::copy_options::recursive);
      path.prepare(User());
    }
    keyfold_test::WriteBytes(Script(), path.script);
  }
  fs::path Root() const { return root_.Path(); }
  fs::path User() const { return UserIn(Root()); }
  fs::path Script() const { return ScriptIn(Root()); }
  fs::path Trace() const { return TraceIn(path_, Root()); }
  Outcome Run() const { return Run(path_, Root()); }
  // What Run does, for a process that runs it in the root of a scene made
  // by another.
  static Outcome Run(const WritePath& path, const fs::path& root) {
    return RunHost(UserIn(root), ScriptIn(root), path.arguments, TraceIn(path, root));
  }

 private:
  static fs::path UserIn(const fs::path& root) { return root / "user"; }
  static fs::path ScriptIn(const fs::path& root) { return root / "script.txt"; }
  static fs::path TraceIn(const WritePath& path, const fs::path& root) {
    return path.trace ? root / "trace.txt" : fs::path();
  }

  const WritePath& path_;
  keyfold_test::TempFolder root_{"keyfold-write-path"};
};

// Whether `text`, a path of a call, names `file` or a writer's temporary of
// it.
bool NamesFileOrItsTemporary(const std::string& text, const fs::path& file) {
  const fs::path called = ToFileSystem(text).lexically_normal();
  if (called == file.lexically_normal()) return true;
  const std::string name = FromFileSystem(called.filename());
  return called.parent_path() == file.parent_path().lexically_normal() && hostkit::IsWritersTemporaryName(name) &&
         name.starts_with("." + FromFileSystem(file.filename()));
}

// Whether `call` is one a writer makes of a target's folder: asking who
// owns it, making it, or opening it to sync it (POSIX).
bool AsksOrSyncsFolder(const SystemCall& call) {
#ifdef _WIN32
  return call.row == "CreateDirectoryW";
#else
  return call.row == "lstat" || call.row == "mkdir" || (call.row == "open" && (call.Number(1) & O_DIRECTORY) != 0);
#endif
}

// The calls of `journal` that belong to `path`: those that name one of its
// files (or a temporary of one), its folder where a writer syncs or asks
// it, and every call on a handle such a call opened; for the seeding every
// call before the host first lists shortcuts/ after it.
std::vector<std::size_t> CallsOfPath(const std::vector<SystemCall>& journal, const WritePath& path,
                                     const Scene& scene) {
  std::vector<std::size_t> ordinals;
  if (!path.prepare) {
    const fs::path sets = (scene.User() / "shortcuts").lexically_normal();
    for (std::size_t i = 0; i < journal.size(); ++i) {
      const SystemCall& call = journal[i];
      const bool lists = call.row == "opendir" || call.row == "FindFirstFileExW";
      const fs::path listed = lists ? ToFileSystem(call.Text(0)).lexically_normal() : fs::path();
      if (lists && (listed == sets || listed == sets / "*")) break;
      ordinals.push_back(i);
    }
    return ordinals;
  }
  std::vector<fs::path> files;
  for (const std::string& target : path.Files()) files.push_back(scene.User() / ToFileSystem(target));
  if (path.trace) files.push_back(scene.Trace());
  std::vector<std::int64_t> handles;
  for (std::size_t i = 0; i < journal.size(); ++i) {
    const SystemCall& call = journal[i];
    bool belongs = false;
    for (const SystemCall::Argument& argument : call.arguments) {
      if (!argument.isText) continue;
      for (const fs::path& file : files) {
        const fs::path called = ToFileSystem(argument.text).lexically_normal();
        const bool folderAsked = called == file.parent_path().lexically_normal() && AsksOrSyncsFolder(call);
        if (NamesFileOrItsTemporary(argument.text, file) || folderAsked) belongs = true;
      }
    }
    if (!call.arguments.empty() && !call.arguments[0].isText &&
        std::find(handles.begin(), handles.end(), call.Number(0)) != handles.end()) {
      belongs = true;
    }
    if (!belongs) continue;
    ordinals.push_back(i);
    if ((call.row == "open" || call.row == "CreateFileW") && !call.failed) handles.push_back(call.result);
    if (call.row == "close" || call.row == "CloseHandle") {
      handles.erase(std::remove(handles.begin(), handles.end(), call.Number(0)), handles.end());
    }
  }
  return ordinals;
}

class WritePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    // A seeded user folder, the start of every path but the seeding.
    keyfold_test::WriteBytes(seeded_.Path() / "none.txt", "");
    const Outcome seeded = RunHost(seeded_.Path() / "user", seeded_.Path() / "none.txt", {});
    ASSERT_EQ(seeded.status, 0) << seeded.transcript;
  }
  fs::path Seeded() const { return seeded_.Path() / "user"; }

  keyfold_test::TempFolder seeded_{"keyfold-write-path-seeded"};
};

// The versions `after` are those a path may leave: each file old or new.
void ExpectOldOrNew(const Versions& after, const Versions& old, const Versions& fresh, const WritePath& path) {
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_TRUE(after[i] == old[i] || after[i] == fresh[i]) << path.Files()[i] << ": " << after[i];
  }
}

// The next start on `user`, as the path's was started, works.
void ExpectNextStartWorks(const fs::path& user, const fs::path& root, const WritePath& path) {
  keyfold_test::WriteBytes(root / "next.txt", "menu\n");
  const Outcome next = RunHost(user, root / "next.txt", path.arguments);
  EXPECT_EQ(next.status, 0) << next.transcript;
}

TEST_F(WritePaths, EveryCallFailingInTurnIsSaidLosesNothingAndLeavesNothing) {
  std::string tried;
  for (const WritePath& path : Paths()) {
    SCOPED_TRACE(path.name);
    Versions old, fresh;
    std::vector<SystemCall> journal;
    std::vector<std::size_t> ordinals;
    {
      const Scene scene(path, Seeded());
      old = Read(scene.User(), path);
      const SystemCallSpy spy;
      const Outcome clean = scene.Run();
      ASSERT_EQ(clean.status, 0) << clean.transcript;
      journal = spy.Journal();
      fresh = Read(scene.User(), path);
      ordinals = CallsOfPath(journal, path, scene);
    }
    std::size_t failures = 0;
    for (const std::size_t ordinal : ordinals) {
      for (const int error : keyfold_test::ErrorsOf(journal[ordinal].row)) {
        ++failures;
        const Scene scene(path, Seeded());
        const SystemCallSpy spy(keyfold_test::FailAt(ordinal, error));
        const Outcome outcome = scene.Run();
        const SystemCall& failed = spy.Journal().at(ordinal);
        SCOPED_TRACE("call " + std::to_string(ordinal) + ", " + failed.row + ", fails with " + std::to_string(error) +
                     "\n" + outcome.transcript);
        ASSERT_TRUE(failed.planned);
        const Versions after = Read(scene.User(), path);
        // A trace whose write, sync or close failed may lack calls: the
        // session says so with status 5.
        const bool traceEnd = failed.row == "write" || failed.row == "fsync" || failed.row == "close" ||
                              failed.row == "WriteFile" || failed.row == "FlushFileBuffers" ||
                              failed.row == "CloseHandle";
        if (path.trace && traceEnd && !keyfold_test::IsInterruption(error)) { EXPECT_EQ(outcome.status, 5); }
        if (outcome.status == 0) {
          EXPECT_EQ(after, fresh);
          if (path.trace) { EXPECT_FALSE(keyfold_test::ReadBytes(scene.Trace()).empty()); }
        } else {
          EXPECT_FALSE(keyfold_test::IsInterruption(error)) << "an interruption is made good";
          const std::string reason = keyfold_test::ReasonFor(error).message();
          EXPECT_NE(outcome.transcript.find(reason), std::string::npos) << "the reason: " << reason;
          const bool inPlace = outcome.transcript.find("may not survive a power loss") != std::string::npos;
          const std::size_t targets = path.targets.size();
          const Versions afterTargets(after.begin(), after.begin() + targets);
          if (path.swaps) {
            for (std::size_t i = 0; i < targets; ++i) {
              if (old[i] == kNone) continue;
              EXPECT_NE(std::find(afterTargets.begin(), afterTargets.end(), old[i]), afterTargets.end())
                  << "lost: the old " << path.targets[i];
            }
            ExpectOldOrNew(after, old, fresh, path);
          } else {
            EXPECT_TRUE(afterTargets == Versions(old.begin(), old.begin() + targets) ||
                        (inPlace && afterTargets == Versions(fresh.begin(), fresh.begin() + targets)));
          }
          // A previous version kept before the failure stays kept, whole.
          for (std::size_t i = targets; i < after.size(); ++i) {
            EXPECT_TRUE(after[i] == old[i] || after[i] == fresh[i]) << path.Files()[i] << ": " << after[i];
          }
        }
        // Only what the transcript names may stay, a seeding done aside.
        for (const std::string& left : Leftovers(scene.Root())) {
          EXPECT_TRUE(outcome.status == 0 &&
                      outcome.transcript.find(FromFileSystem(ToFileSystem(left).filename()) +
                                              " could not be removed") != std::string::npos)
              << left;
        }
      }
    }
    tried += std::string(tried.empty() ? "" : "; ") + path.name + ": " + std::to_string(failures) +
             " failures at " + std::to_string(ordinals.size()) + " calls";
  }
  std::cout << "calls failed in turn: " << tried << "\n";
}

// ---- a crash at every call --------------------------------------------------------

// The order of a stopped process that runs path `pathIndex` in the root
// `root` of a Scene: "<path> <root>".
std::string StoppedOrder(std::size_t pathIndex, const fs::path& root) {
  return std::to_string(pathIndex) + " " + FromFileSystem(root);
}

void RunStoppedOrder(const std::string& order) {
  const std::size_t space = order.find(' ');
  Scene::Run(Paths().at(std::stoul(order.substr(0, space))), ToFileSystem(order.substr(space + 1)));
}

TEST_F(WritePaths, CrashAtEveryCallLeavesOldOrNewWholeAndTheNextStartWorks) {
  keyfold_test::RunAsStoppedProcessIfTold(RunStoppedOrder);
  std::string tried;
  for (std::size_t index = 0; index < Paths().size(); ++index) {
    const WritePath& path = Paths()[index];
    SCOPED_TRACE(path.name);
    Versions old, fresh;
    std::vector<std::size_t> ordinals;
    {
      const Scene scene(path, Seeded());
      old = Read(scene.User(), path);
      const SystemCallSpy spy;
      ASSERT_EQ(scene.Run().status, 0);
      fresh = Read(scene.User(), path);
      ordinals = CallsOfPath(spy.Journal(), path, scene);
    }
    for (const std::size_t ordinal : ordinals) {
      SCOPED_TRACE("stopped before call " + std::to_string(ordinal));
      const Scene scene(path, Seeded());
      ASSERT_TRUE(keyfold_test::RunStoppedAt(ordinal, StoppedOrder(index, scene.Root()), RunStoppedOrder));
      ExpectOldOrNew(Read(scene.User(), path), old, fresh, path);
      ExpectWholeSets(scene.User());
      ExpectNextStartWorks(scene.User(), scene.Root(), path);
    }
    tried += std::string(tried.empty() ? "" : "; ") + path.name + ": " + std::to_string(ordinals.size());
  }
  std::cout << "crashes tried before each call: " << tried << "\n";
}

// ---- a power loss at every call ---------------------------------------------------

TEST_F(WritePaths, PowerLossAtEveryCallKeepsOldOrNewWholeAndTheNextStartWorks) {
  std::string tried;
  for (const WritePath& path : Paths()) {
    SCOPED_TRACE(path.name);
    const Scene scene(path, Seeded());
    const Versions old = Read(scene.User(), path);
    const keyfold_test::DiskModel before(scene.Root());
    const SystemCallSpy spy;
    ASSERT_EQ(scene.Run().status, 0);
    const Versions fresh = Read(scene.User(), path);
    const std::vector<SystemCall> journal = spy.Journal();
    std::vector<std::size_t> ordinals = CallsOfPath(journal, path, scene);
    ordinals.push_back(ordinals.empty() ? journal.size() : ordinals.back() + 1);
    for (const std::size_t k : ordinals) {
      SCOPED_TRACE("power lost before call " + std::to_string(k));
      keyfold_test::DiskModel disk = before;
      disk.ApplyAll(journal, k);
      const keyfold_test::TempFolder kept("keyfold-power-lost");
      disk.WriteKept(kept.Path() / "root");
      const fs::path user = kept.Path() / "root" / "user";
      ExpectOldOrNew(Read(user, path), old, fresh, path);
      // Once the path has answered, what it wrote lasts.
      if (k == ordinals.back()) { EXPECT_EQ(Read(user, path), fresh); }
      ExpectWholeSets(user);
      ExpectNextStartWorks(user, kept.Path(), path);
    }
    tried += std::string(tried.empty() ? "" : "; ") + path.name + ": " + std::to_string(ordinals.size());
  }
  std::cout << "power losses tried, before each call and after the last: " << tried << "\n";
}

#ifdef _WIN32
// ---- a screenshot (the window's, Windows only) -------------------------------------

// The window's `screenshot` writes a picture encoded in memory whole through
// the writer; here its write alone, without a screen to read: refused where
// it would land on data, and every call failed, stopped and cut in turn.
TEST_F(WritePaths, ScreenshotIsRefusedOnDataAndWrittenWholeAtEveryCall) {
  const keyfold_test::TempFolder root("keyfold-screenshot");
  const fs::path user = root.Path() / "user";
  fs::copy(Seeded(), user, fs::copy_options::recursive);
  // A plug-in folder of its own: a refusal that failed would write there.
  const fs::path plugin = root.Path() / "plugin";
  fs::create_directories(plugin / "res");
  keyfold_test::WriteBytes(plugin / "res" / "icon.tif", "II*");
  const std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, 'p');
  std::string why;
  // The session's own trace, which no screenshot may overwrite.
  const fs::path trace = root.Path() / "trace.txt";
  keyfold_test::WriteBytes(trace, "=> a call\n");
  const keyfold_host::HostFiles owned{user, plugin, {trace}};
  // Other spellings of the same files: the extended-length and the device
  // namespace forms, which the system takes as they stand.
  const auto spelt = [](const std::wstring& prefix, const fs::path& file) {
    return fs::path(prefix + fs::absolute(file).wstring());
  };
  std::vector<fs::path> refusals = {user / "shortcuts" / "standard.shortcut", user / "prefs" / "shortcuttable.res",
                                    plugin / "res" / "icon.tif", user, trace,
                                    spelt(L"\\\\?\\", user / "shortcuts" / "standard.shortcut"),
                                    spelt(L"\\\\.\\", user / "prefs" / "shortcuttable.res"),
                                    spelt(L"\\\\?\\", plugin / "res" / "icon.tif"),
                                    spelt(L"\\\\?\\", user / "shortcuts" / "new.png"),
                                    spelt(L"\\\\.\\", trace),
                                    // Names of devices, which no picture is written to.
                                    "NUL", "CON", root.Path() / "conout$.png"};
  fs::create_hard_link(user / "shortcuts" / "standard.shortcut", root.Path() / "standard-link.png");
  // Wine counts one name for every file, so that no hard link shows there.
  if (fs::hard_link_count(root.Path() / "standard-link.png") > 1) {
    refusals.push_back(root.Path() / "standard-link.png");
  } else {
    std::cout << "skipped: a hard link, which this system does not count as a second name\n";
  }
  for (const fs::path& refused : refusals) {
    SCOPED_TRACE(FromFileSystem(refused));
    EXPECT_EQ(keyfold_host::WriteScreenshotFile(refused, picture, owned, why), keyfold_host::ScreenshotOutcome::kRefused)
        << why;
  }
  EXPECT_TRUE(hostkit::ReadSetFile(user / "shortcuts" / "standard.shortcut").bindings.has_value());
  EXPECT_EQ(keyfold_test::ReadBytes(trace), "=> a call\n");

  const fs::path shot = root.Path() / "shot.png";
  const std::string old = "an earlier picture";
  const auto write = [&] { return keyfold_host::WriteScreenshotFile(shot, picture, owned, why); };
  keyfold_test::WriteBytes(shot, old);
  const keyfold_test::DiskModel before(root.Path());
  std::vector<SystemCall> journal;
  {
    const SystemCallSpy spy;
    ASSERT_EQ(write(), keyfold_host::ScreenshotOutcome::kWritten) << why;
    journal = spy.Journal();
  }
  std::size_t failures = 0;
  for (std::size_t ordinal = 0; ordinal < journal.size(); ++ordinal) {
    for (const int error : keyfold_test::ErrorsOf(journal[ordinal].row)) {
      SCOPED_TRACE(journal[ordinal].row + " fails with " + std::to_string(error));
      ++failures;
      keyfold_test::WriteBytes(shot, old);
      const SystemCallSpy spy(keyfold_test::FailAt(ordinal, error));
      if (write() == keyfold_host::ScreenshotOutcome::kWritten) {
        EXPECT_EQ(keyfold_test::ReadBytes(shot), picture);
      } else {
        EXPECT_EQ(why, keyfold_test::ReasonFor(error).message());
        EXPECT_EQ(keyfold_test::ReadBytes(shot), old);
      }
      EXPECT_EQ(Leftovers(root.Path()), std::vector<std::string>{});
    }
  }
  for (std::size_t k = 0; k <= journal.size(); ++k) {
    SCOPED_TRACE("power lost before call " + std::to_string(k));
    keyfold_test::DiskModel disk = before;
    disk.ApplyAll(journal, k);
    const keyfold_test::TempFolder kept("keyfold-power-lost");
    disk.WriteKept(kept.Path() / "root");
    const std::string left = keyfold_test::ReadBytes(kept.Path() / "root" / "shot.png");
    EXPECT_TRUE(left == old || left == picture);
    if (k == journal.size()) { EXPECT_EQ(left, picture); }
  }
  std::cout << "screenshot: " << failures << " failures at " << journal.size() << " calls, " << journal.size() + 1
            << " power losses\n";
}
#endif

// The place in `journal` of the last call that takes the lock of `folder`
// between hosts (a launch reads the table under it too, a quit writes it),
// or none.
std::optional<std::size_t> LockCall(const std::vector<SystemCall>& journal, const fs::path& folder) {
  std::optional<std::size_t> last;
#ifdef _WIN32
  (void)folder;  // the lock is a file of its own name in it
#endif
  for (std::size_t i = 0; i < journal.size(); ++i) {
    const SystemCall& call = journal[i];
#ifdef _WIN32
    if (call.row == "CreateFileW" && ToFileSystem(call.Text(0)).filename() == hostkit::platform::kLockFileName) {
      last = i;
    }
#else
    if (i > 0 && call.row == "flock" && journal[i - 1].row == "open" && journal[i - 1].result == call.Number(0) &&
        ToFileSystem(journal[i - 1].Text(0)).lexically_normal() == folder.lexically_normal()) {
      last = i;
    }
#endif
  }
  return last;
}

// A host of another system, which the lock between the hosts of this one
// does not hold back, writes the table after this host has locked and
// before it checks, then takes the very name beside it that this host is
// writing to, just before this host's move: both of its files stay, and
// this host's table goes to the next name, said.
TEST_F(WritePaths, TableBesideAnotherSystemsHostKeepsEveryTable) {
  const auto path = std::find_if(Paths().begin(), Paths().end(),
                                 [](const WritePath& p) { return std::string(p.name) == "the host's table at quit"; });
  ASSERT_NE(path, Paths().end());
  std::optional<std::size_t> lock;
  {
    const Scene first(*path, Seeded());
    const SystemCallSpy spy;
    ASSERT_EQ(first.Run().status, 0);
    lock = LockCall(spy.Journal(), first.User() / "prefs");
  }
  ASSERT_TRUE(lock.has_value());
  const Scene scene(*path, Seeded());
  const fs::path prefs = scene.User() / "prefs";
  const std::string theirs = SetOf({{"Ctrl+J", "Redo"}});
  const std::string theirsBeside = SetOf({{"Ctrl+L", "Loop"}});
  bool changed = false;
  std::string planted;
  Outcome outcome;
  {
    const SystemCallSpy spy([&](std::string_view row, std::size_t ordinal) {
      if (ordinal == *lock) {
        keyfold_test::WriteBytes(prefs / "shortcuttable.res", theirs);
        changed = true;
      } else if (changed && planted.empty() &&
                 (row == "renameat2" || row == "rename" || row == "link" || row == "MoveFileExW")) {
        for (const auto& entry : fs::directory_iterator(prefs)) {
          const std::string name = FromFileSystem(entry.path().filename());
          if (!hostkit::IsWritersTemporaryName(name) || !name.starts_with(".shortcuttable-")) continue;
          planted = name.substr(1, name.find(".tmp") - 1);
          keyfold_test::WriteBytes(prefs / ToFileSystem(planted), theirsBeside);
        }
      }
      return Step::Call();
    });
    outcome = scene.Run();
  }
  ASSERT_TRUE(changed) << outcome.transcript;
  ASSERT_FALSE(planted.empty()) << outcome.transcript;
  EXPECT_EQ(outcome.status, 0) << outcome.transcript;
  EXPECT_EQ(keyfold_test::ReadBytes(prefs / "shortcuttable.res"), theirs);
  EXPECT_EQ(keyfold_test::ReadBytes(prefs / ToFileSystem(planted)), theirsBeside);
  const std::string marker = "was saved beside it, to prefs/";
  const std::size_t told = outcome.transcript.find(marker);
  ASSERT_NE(told, std::string::npos) << outcome.transcript;
  const std::size_t start = told + marker.size();
  const std::string mine = outcome.transcript.substr(start, outcome.transcript.find('\n', start) - start);
  EXPECT_NE(mine, planted);
  hostkit::ShortcutTable kept;
  ASSERT_TRUE(kept.LoadFile(prefs / ToFileSystem(mine), false)) << mine;
  EXPECT_EQ(kept.CommandFor("Ctrl+K"), "Knife");
}

}  // namespace write_paths
