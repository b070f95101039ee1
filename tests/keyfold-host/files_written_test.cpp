// keyfold-host end to end, for every file the host writes (a save, the copy
// that makes the start-up set, the host's own table, a new user folder): a
// full disk, kept permissions, writers killed half-way, hosts working on one
// folder at the same time, and a command line that could aim the trace at
// the data.
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "hostkit/file_writer.h"
#include "tests/keyfold-host/host_session_fixture.h"

namespace {
using namespace keyfold_host_test;

const std::string kNoSpace = std::make_error_code(std::errc::no_space_on_device).message();

class FilesWritten : public KeyfoldHostSession {
 public:
  // Runs keyfold-host with the writer's disk full.
  Result RunOnFullDisk(const std::string& script) {
    // The sanitizers' runtime must come first among the libraries; this
    // one only wraps write(), so the order does not matter to it.
    environment_ = "LD_PRELOAD=" + ShellQuoted(KEYFOLD_FULL_DISK) +
                   " ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 ";
    Result result = Run(script);
    environment_.clear();
    return result;
  }

  // The writer's temporaries anywhere under the run's folder.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      const std::string name = entry.path().filename().string();
      if (hostkit::IsWritersTemporaryName(name) || name.find(".seed-") != std::string::npos) {
        found.push_back(entry.path().string());
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // A host table far larger than the factory's, so that a save takes long
  // enough to be caught half-way.
  void WriteLargeHostTable(int bindings) {
    ShortcutTable table;
    for (int i = 0; i < bindings; ++i) {
      table.Bind("Ctrl+Alt+K" + std::to_string(i), "A command with a long name, number " + std::to_string(i));
    }
    ASSERT_TRUE(table.SaveFile(user_ / "prefs" / "shortcuttable.res"));
  }
};

mode_t ModeOf(const fs::path& file) {
  struct stat status {};
  ::lstat(file.c_str(), &status);
  return status.st_mode & 07777;
}

TEST_F(FilesWritten, FullDiskFailsEachWriterWithItsReasonAndKeepsTheOldFiles) {
  // A new user folder: nothing is left, and the next start seeds it.
  const Result seeding = RunOnFullDisk("menu\n");
  EXPECT_EQ(seeding.status, 5) << Dump(seeding);
  EXPECT_TRUE(seeding.Has({"cannot create the user folder", "shortcuts/standard.shortcut: " + kNoSpace,
                           "nothing was created"}))
      << Dump(seeding);
  EXPECT_FALSE(fs::exists(user_));
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
  ASSERT_EQ(Run("").status, 0);
  const std::string standard = ReadBytes(Sets() / "standard.shortcut");
  const std::string prefs = ReadBytes(user_ / "prefs" / "shortcuttable.res");

  // A save, new or over an old set: over one, its previous version is kept
  // first, and the save is not made without it.
  WriteBytes(Sets() / "old.shortcut", standard);
  const Result save = RunOnFullDisk("type mine\nok\n" + Pick(SUBID_SAVE_AS) + "type old\nok\nyes\n" +
                                    Pick(SUBID_SAVE_AS));
  EXPECT_EQ(save.status, 5) << Dump(save);
  EXPECT_TRUE(save.Says("host: cannot save shortcuts/mine.shortcut: " + kNoSpace)) << Dump(save);
  EXPECT_TRUE(save.Says("host: cannot keep the previous version of shortcuts/old.shortcut in "
                        "shortcuts/old.shortcut.previous: " + kNoSpace))
      << Dump(save);
  EXPECT_FALSE(save.Mentions("shortcuts/old.shortcut: ")) << "no save over old is tried\n" << Dump(save);
  EXPECT_TRUE(save.Says("keyfold-host: 1 save and 1 copy could not be written")) << Dump(save);
  EXPECT_FALSE(fs::exists(Sets() / "mine.shortcut"));
  EXPECT_EQ(ReadBytes(Sets() / "old.shortcut"), standard);
  EXPECT_FALSE(fs::exists(Sets() / "old.shortcut.previous"));
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});

  // A restore: the set cannot be parked, so nothing is written over.
  const std::string kept = "KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n";
  WriteBytes(Sets() / "old.shortcut.previous", kept);
  const Result restore =
      RunOnFullDisk("menu\n" + Pick(SUBID_FIRST_SAVED) + "yes\nexpect failed\n" + Pick(SUBID_RESTORE_PREVIOUS));
  EXPECT_EQ(restore.status, 5) << Dump(restore);
  EXPECT_TRUE(restore.Says("host: cannot swap shortcuts/old.shortcut and its previous version: cannot copy it to "
                           "shortcuts/old.shortcut.swap: " + kNoSpace + "; both are as they were"))
      << Dump(restore);
  EXPECT_TRUE(restore.Says("keyfold-host: 1 copy could not be written")) << Dump(restore);
  EXPECT_EQ(ReadBytes(Sets() / "old.shortcut"), standard);
  EXPECT_EQ(ReadBytes(Sets() / "old.shortcut.previous"), kept);
  EXPECT_FALSE(fs::exists(Sets() / "old.shortcut.swap"));
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
  fs::remove(Sets() / "old.shortcut.previous");

  // The host's table at quit.
  const Result quit = RunOnFullDisk("bind Ctrl+K Knife\n");
  EXPECT_EQ(quit.status, 5) << Dump(quit);
  EXPECT_TRUE(quit.Says("error: the host's table could not be saved to prefs/shortcuttable.res: " + kNoSpace +
                        "; the file is as it was"))
      << Dump(quit);
  EXPECT_EQ(ReadBytes(user_ / "prefs" / "shortcuttable.res"), prefs);

  // The copy that makes the start-up set: the plug-in cannot start.
  fs::remove(Sets() / "startup.shortcut");
  const Result copy = RunOnFullDisk("menu\n");
  EXPECT_EQ(copy.status, 3) << Dump(copy);
  EXPECT_TRUE(copy.Has({"the start-up set could not be created", "startup.shortcut: " + kNoSpace}))
      << Dump(copy);
  EXPECT_FALSE(fs::exists(Sets() / "startup.shortcut"));
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

TEST_F(FilesWritten, SavesAndTheHostTableKeepThePermissionsOfTheFilesTheyReplace) {
  ASSERT_EQ(Run("").status, 0);
  const fs::path prefs = user_ / "prefs" / "shortcuttable.res";
  int binding = 0;
  // The start-up set (42 bindings) is loaded at every launch, then one bound.
  for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0444)}) {
    WriteBytes(Sets() / "private.shortcut", ReadBytes(Sets() / "standard.shortcut"));
    ASSERT_EQ(::chmod((Sets() / "private.shortcut").c_str(), mode), 0);
    ASSERT_EQ(::chmod(prefs.c_str(), mode), 0);
    const Result result = Run("bind Ctrl+Alt+F" + std::to_string(++binding) + " Knife\ntype private\nok\nyes\n" +
                              Pick(SUBID_SAVE_AS));
    ASSERT_EQ(result.status, 0) << Dump(result);
    EXPECT_TRUE(result.Says("host: saved 43 bindings to shortcuts/private.shortcut")) << Dump(result);
    EXPECT_TRUE(result.Says("host: saved the host's table (43 bindings) to prefs/shortcuttable.res"))
        << Dump(result);
    EXPECT_EQ(ModeOf(Sets() / "private.shortcut"), mode) << std::oct << mode;
    EXPECT_EQ(SetIn(Sets() / "private.shortcut").size(), 43u);
    EXPECT_EQ(ModeOf(prefs), mode) << std::oct << mode;
    EXPECT_EQ(SetIn(prefs).size(), 43u);
  }
}

TEST_F(FilesWritten, WritersKilledHalfWayLeaveWholeSetsAndTheNextSessionRemovesTheirTemporaries) {
  ASSERT_EQ(Run("").status, 0);
  WriteLargeHostTable(2000);
  const std::string host = ShellQuoted(KEYFOLD_HOST_PROGRAM) + " --plugin " + ShellQuoted(plugin_.string()) +
                           " --user-folder " + ShellQuoted(user_.string()) + " --script " +
                           ShellQuoted((root_ / "saves.txt").string()) + " >/dev/null 2>&1";
  for (int run = 0; run < 12; ++run) {
    // New names each run, so that no question waits for an answer.
    std::string script;
    for (int i = 0; i < 20; ++i) {
      script += "type set " + std::to_string(run) + "-" + std::to_string(i) + "\nok\n" + Pick(SUBID_SAVE_AS);
    }
    WriteBytes(root_ / "saves.txt", script);
    // Killed at a different moment of its saves each time.
    const int milliseconds = 60 + run * 40;
    const std::string kill = "(" + host + " & pid=$!; sleep " + std::to_string(milliseconds / 1000) + "." +
                             std::to_string(1000 + milliseconds % 1000).substr(1) +
                             "; kill -9 $pid; wait $pid) 2>/dev/null";
    std::system(kill.c_str());
  }
  // A temporary the writer leaves when killed, as it lies on the disk.
  WriteBytes(hostkit::TemporaryNameBeside(Sets() / "set 0-0.shortcut"), "KEYFOLD-SHORTCUTS 1\nE\tMo");
  WriteBytes(hostkit::TemporaryNameBeside(user_ / "prefs" / "shortcuttable.res"), "half");
  const std::vector<std::string> temporaries = Temporaries();
  ASSERT_GE(temporaries.size(), 2u);

  // Young, each might be a live writer's that this host cannot see hold it.
  const Result soon = Run("menu\n");
  ASSERT_EQ(soon.status, 0) << Dump(soon);
  EXPECT_FALSE(soon.Mentions("temporary file")) << Dump(soon);
  EXPECT_EQ(Temporaries(), temporaries);

  for (const std::string& temporary : temporaries) {
    fs::last_write_time(temporary, fs::last_write_time(temporary) - hostkit::kLeftoverTemporaryAge -
                                       std::chrono::minutes(1));
  }
  const std::size_t left = temporaries.size();
  const Result next = Run("menu\n");
  ASSERT_EQ(next.status, 0) << Dump(next);
  EXPECT_TRUE(next.Says("keyfold-host: removed " + std::to_string(left) +
                        " temporary files that an interrupted write left in shortcuts/ or prefs/"))
      << Dump(next);
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
  for (const auto& entry : fs::directory_iterator(Sets())) {
    EXPECT_TRUE(hostkit::ParseSetFile(ReadBytes(entry.path())).has_value()) << entry.path();
  }
}

TEST_F(FilesWritten, HostsStartingTogetherOnOneFolderAllSucceedAndTellTheirOwnCounts) {
  const std::string host = ShellQuoted(KEYFOLD_HOST_PROGRAM) + " --plugin " + ShellQuoted(plugin_.string()) +
                           " --user-folder " + ShellQuoted(user_.string()) + " --script ";
  // Two hosts at once: each saves the one name with a table of its own size.
  WriteBytes(root_ / "a.txt", "type same\nok\nyes\n" + Pick(SUBID_SAVE_AS));
  WriteBytes(root_ / "b.txt", "bind Ctrl+K Knife\ntype same\nok\nyes\n" + Pick(SUBID_SAVE_AS));
  auto pair = [&](bool saving) {
    const std::string a = saving ? "a.txt" : "empty.txt", b = saving ? "b.txt" : "empty.txt";
    WriteBytes(root_ / "empty.txt", "");
    const std::string both = "cd " + ShellQuoted(root_.string()) + " || exit 1; (" + host + a + " >out-a 2>&1; echo $? >status-a) & (" +
                             host + b + " >out-b 2>&1; echo $? >status-b) & wait";
    std::system(("bash -c " + ShellQuoted(both)).c_str());
  };
  auto statusOf = [&](const char* which) { return ReadBytes(root_ / (std::string("status-") + which)); };

  const std::string factory = hostkit::FormatSetFile(ShortcutTable::Factory().Bindings());
  // A new folder, seeded by whichever comes first.
  for (int i = 0; i < 3; ++i) {
    fs::remove_all(user_);
    pair(false);
    EXPECT_EQ(statusOf("a"), "0\n") << ReadBytes(root_ / "out-a");
    EXPECT_EQ(statusOf("b"), "0\n") << ReadBytes(root_ / "out-b");
    EXPECT_EQ(ReadBytes(Sets() / "standard.shortcut"), factory);
  }
  // A folder without a start-up set, which both create. The saving hosts
  // both find the set they save and are asked.
  WriteBytes(Sets() / "same.shortcut", ReadBytes(Sets() / "standard.shortcut"));
  for (int i = 0; i < 20; ++i) {
    fs::remove(Sets() / "startup.shortcut");
    // The host that binds a key writes its table at quit; each pair starts
    // from the factory's, so that the counts below are known.
    WriteBytes(user_ / "prefs" / "shortcuttable.res", factory);
    pair(i % 2 == 1);
    EXPECT_EQ(statusOf("a"), "0\n") << ReadBytes(root_ / "out-a");
    EXPECT_EQ(statusOf("b"), "0\n") << ReadBytes(root_ / "out-b");
    EXPECT_EQ(ReadBytes(Sets() / "startup.shortcut"), factory);
    if (i % 2 == 1) {
      // Each tells the count it wrote, whoever replaced the file after it.
      const auto saysSaved = [&](const char* which, int count) {
        const std::vector<std::string> lines = SplitLines(ReadBytes(root_ / (std::string("out-") + which)));
        const std::string line = "host: saved " + std::to_string(count) + " bindings to shortcuts/same.shortcut";
        return std::find(lines.begin(), lines.end(), line) != lines.end();
      };
      EXPECT_TRUE(saysSaved("a", 42)) << ReadBytes(root_ / "out-a");
      EXPECT_TRUE(saysSaved("b", 43)) << ReadBytes(root_ / "out-b");
      const std::size_t saved = SetIn(Sets() / "same.shortcut").size();
      EXPECT_TRUE(saved == 42 || saved == 43) << saved;
    }
  }
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

TEST_F(FilesWritten, CommandLineThatWouldOverwriteDataIsRefusedBeforeAnythingIsCreated) {
  traced_ = false;
  const fs::path script = root_ / "script.txt";
  WriteBytes(script, "menu\n");
  fs::create_directories(root_ / "folder");
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {"the trace is the script", {"--script", script.string(), "--trace", script.string()}, "is the script"},
      {"the trace is a folder", {"--script", script.string(), "--trace", (root_ / "folder").string()},
       "is a folder"},
      {"the trace is in the user folder",
       {"--script", script.string(), "--trace", (user_ / "shortcuts" / "standard.shortcut").string()},
       "is inside the user folder"},
      {"the trace is in it by another path",
       {"--script", script.string(), "--trace", (root_ / "folder" / ".." / "user" / "trace.txt").string()},
       "is inside the user folder"},
      {"the script is a folder", {"--script", (root_ / "folder").string()}, "is a folder"},
  };
  for (const auto& c : cases) {
    const Result result = Invoke(c.arguments, "");
    EXPECT_EQ(result.status, 2) << c.what << Dump(result);
    EXPECT_TRUE(result.Mentions(c.says)) << c.what << Dump(result);
    EXPECT_FALSE(fs::exists(user_)) << c.what;
    EXPECT_EQ(ReadBytes(script), "menu\n") << c.what;
  }
  // In a folder that exists, the data stays as it was.
  ASSERT_EQ(Run("").status, 0);
  const std::string standard = ReadBytes(Sets() / "standard.shortcut");
  const Result inside =
      Invoke({"--script", script.string(), "--trace", (Sets() / "standard.shortcut").string()}, "");
  EXPECT_EQ(inside.status, 2) << Dump(inside);
  EXPECT_EQ(ReadBytes(Sets() / "standard.shortcut"), standard);

  // A trace that cannot be written in full ends the session.
  const Result full = Invoke({"--script", script.string(), "--trace", "/dev/full"}, "");
  EXPECT_EQ(full.status, 5) << Dump(full);
  EXPECT_TRUE(full.Says("error: the trace /dev/full could not be written: " + kNoSpace + "; the session ends"))
      << Dump(full);
  EXPECT_TRUE(full.Says(kGivenBack)) << Dump(full);
}

TEST_F(FilesWritten, FolderWithoutItsStandardSetIsToldHowToCompleteIt) {
  ASSERT_EQ(Run("").status, 0);
  fs::remove(Sets() / "standard.shortcut");
  WriteBytes(user_ / "prefs" / "shortcuttable.res", "not a set, and kept\n");
  const Result refused = Run("menu\n");
  EXPECT_EQ(refused.status, 3) << Dump(refused);
  EXPECT_TRUE(refused.Says("  missing: shortcuts/standard.shortcut")) << Dump(refused);
  EXPECT_TRUE(refused.Has({"keyfold-host --user-folder \"" + user_.string() + "\" --complete",
                           "replaces no file"}))
      << Dump(refused);

  const Result completed = Invoke({"--complete", "--script", "-"}, "menu\n");
  EXPECT_EQ(completed.status, 0) << Dump(completed);
  EXPECT_TRUE(completed.Says("keyfold-host: user folder " + user_.string() +
                             " completed; created shortcuts/standard.shortcut"))
      << Dump(completed);
  EXPECT_EQ(ReadBytes(Sets() / "standard.shortcut"), hostkit::FormatSetFile(ShortcutTable::Factory().Bindings()));
  EXPECT_EQ(ReadBytes(user_ / "prefs" / "shortcuttable.res"), "not a set, and kept\n");
}

}  // namespace
