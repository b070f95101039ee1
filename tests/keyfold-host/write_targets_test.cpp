// keyfold-host end to end, where a person or a second host could make it
// lose or expose data: the user folder given in odd ways or moved away, a
// folder's owner and permissions, a transcript nobody reads, a trace aimed
// at data, two hosts on one table, and files the start cannot read.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>

#include "hostkit/file_writer.h"
#include "tests/keyfold-host/host_session_fixture.h"

namespace {
using namespace keyfold_host_test;

const std::string kFactory = hostkit::FormatSetFile(ShortcutTable::Factory().Bindings());
// kEnglishEnvironment for a whole bash command line.
const std::string kExported = "export " + kEnglishEnvironment + "; ";

struct Identity {
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
};

Identity IdentityOf(const fs::path& file) {
  struct stat status {};
  ::lstat(file.c_str(), &status);
  return {status.st_ino, mode_t(status.st_mode & 07777), status.st_uid};
}

// Everything under `folder`, "name" per line, folders with a '/'.
std::string Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

const std::string kSeededListing =
    "prefs/\nprefs/shortcuttable.res\nshortcuts/\nshortcuts/standard.shortcut\nshortcuts/startup.shortcut\n";

class WriteTargets : public KeyfoldHostSession {
 public:
  // The program with `arguments` through bash, its standard output as
  // `redirect` says ("| head -1", ">/dev/full", ">&-"), its standard error
  // into err.txt; the status is the program's.
  int RunThrough(const std::string& script, const std::string& redirect) {
    WriteBytes(root_ / "script.txt", script);
    const std::string command = kEnglishEnvironment + kHostCommand + " --plugin " +
                                ShellQuoted(plugin_.string()) + " --user-folder " + ShellQuoted(user_.string()) +
                                " --script " + ShellQuoted((root_ / "script.txt").string()) + " 2>" +
                                ShellQuoted((root_ / "err.txt").string()) + " " + redirect +
                                "; exit ${PIPESTATUS[0]}";
    const int raw = std::system(("bash -c " + ShellQuoted(command)).c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Err() const { return ReadBytes(root_ / "err.txt"); }

  // Makes the runs that follow run as nobody (uid 65534), for a test run as
  // root, who reads and writes anywhere. Nobody may not reach the build tree
  // (a checkout in a private folder), so the program and the plug-in run
  // from copies in the test's folder. Empty when nobody reaches them; else
  // why not, for the test to skip with.
  std::string RunAsNobody() {
    const fs::path reachable = root_ / "as-nobody";
    fs::create_directory(reachable);
    const fs::path program = reachable / fs::path(KEYFOLD_HOST_PROGRAM).filename();
    fs::copy_file(KEYFOLD_HOST_PROGRAM, program);
    plugin_ = CopyOfPlugin();
    program_ = program.string();
    environment_ = kAsNobody;
    const std::string check = std::string(kAsNobody) + "test -x " + ShellQuoted(program_) + " -a -r " +
                              ShellQuoted((plugin_ / "res").string());
    if (std::system(check.c_str()) == 0) return {};
    return "nobody cannot reach the test's folder " + root_.string();
  }
  static constexpr const char* kAsNobody =
      "setpriv --reuid=65534 --regid=65534 --clear-groups env ";
};

TEST_F(WriteTargets, UserFolderIsSeededWhereItIsAndNeverReplaced) {
  traced_ = false;
  // A trailing separator names the folder itself.
  const fs::path folder = user_;
  user_ = folder.string() + "/";
  const Result slash = Run("");
  user_ = folder;
  EXPECT_EQ(slash.status, 0) << Dump(slash);
  EXPECT_EQ(Listing(user_), kSeededListing);
  EXPECT_EQ(Listing(root_).find(".seed"), std::string::npos) << Listing(root_);

  // An empty private folder keeps its inode, owner and permission bits.
  fs::remove_all(user_);
  fs::create_directory(user_);
  ASSERT_EQ(::chmod(user_.c_str(), 0700), 0);
  const Identity before = IdentityOf(user_);
  const Result empty = Run("");
  EXPECT_EQ(empty.status, 0) << Dump(empty);
  const Identity after = IdentityOf(user_);
  EXPECT_EQ(after.inode, before.inode);
  EXPECT_EQ(after.mode, 0700u);
  EXPECT_EQ(Listing(user_), kSeededListing);

  // A seed folder an interrupted seeding left counts for nothing, and goes
  // once it is old.
  fs::remove_all(user_);
  const fs::path seed = hostkit::TemporaryNameBeside(user_ / "seed");
  WriteBytes(seed / "shortcuts" / "standard.shortcut", "KEYFOLD-SHORTCUTS 1\nE\tMo");
  const Result leftover = Run("");
  EXPECT_EQ(leftover.status, 0) << Dump(leftover);
  EXPECT_TRUE(leftover.Mentions("created shortcuts/standard.shortcut prefs/shortcuttable.res")) << Dump(leftover);
  EXPECT_TRUE(fs::exists(seed));  // young: perhaps another host's, at work
  for (const fs::path& folder : {seed / "shortcuts", seed}) {
    fs::last_write_time(folder, fs::last_write_time(folder) - hostkit::kLeftoverTemporaryAge - std::chrono::minutes(1));
  }
  const Result later = Run("");
  EXPECT_TRUE(later.Says("keyfold-host: removed 1 seed folder that an interrupted seeding left in the user folder"))
      << Dump(later);
  EXPECT_EQ(Listing(user_), kSeededListing);
}

// Root seeding another user's empty folder gives that user every folder
// and file it makes, so that the user's own sessions can save there.
TEST_F(WriteTargets, RootSeedingAnotherUsersFolderGivesItAllToThatUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can seed another user's folder";
  traced_ = false;
  fs::create_directory(user_);
  ASSERT_EQ(::chown(user_.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(user_.c_str(), 0700), 0);
  const Result seeded = Run("");
  EXPECT_EQ(seeded.status, 0) << Dump(seeded);
  EXPECT_EQ(Listing(user_), kSeededListing);
  for (const auto& entry : fs::recursive_directory_iterator(user_)) {
    struct stat status {};
    ASSERT_EQ(::lstat(entry.path().c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u) << entry.path();
    EXPECT_EQ(status.st_gid, 65534u) << entry.path();
  }
  // The owner saves a set and the host's table.
  environment_ = "setpriv --reuid=65534 --regid=65534 --clear-groups env ";
  const Result own = Run("bind Ctrl+K Knife\n" + Pick(SUBID_SAVE_AS) + "type Mine\nok\n");
  EXPECT_EQ(own.status, 0) << Dump(own);
  EXPECT_EQ(SetIn(Sets() / "Mine.shortcut").size(), ShortcutTable::Factory().Bindings().size() + 1);
  EXPECT_TRUE(own.Mentions("host: saved the host's table")) << Dump(own);
}

// Every write gives back what it opened: with few descriptors allowed, a
// long session's saves, over a set and new, all succeed.
TEST_F(WriteTargets, ManyWritesInOneSessionHoldNoDescriptorOpen) {
  ASSERT_EQ(Run("").status, 0);
  environment_ = "ulimit -n 40 && ";
  std::string script;
  constexpr int kSaves = 80;
  for (int i = 0; i < kSaves; ++i) {
    script += Pick(SUBID_SAVE_AS) + "type Set " + std::to_string(i % 40) + "\nok\n" + (i >= 40 ? "yes\n" : "");
  }
  script += Pick(SUBID_STORE_STARTUP) + "yes\n";
  const Result result = Run(script);
  EXPECT_EQ(result.status, 0) << Dump(result);
  EXPECT_EQ(result.Counted("host: saved 42 bindings to shortcuts/Set "), kSaves) << Dump(result);
  // The 40 sets and their previous versions, the standard set, the start-up
  // set and its previous version.
  EXPECT_EQ(SetFiles().size(), 40u + 40u + 1u + 2u);
}

TEST_F(WriteTargets, EmptyMountPointIsSeededInPlace) {
  fs::create_directory(user_);
  if (::geteuid() != 0 || ::mount("keyfold", user_.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  traced_ = false;
  const Result result = Run("");
  const std::string listing = Listing(user_);
  ::umount(user_.c_str());
  EXPECT_EQ(result.status, 0) << Dump(result);
  EXPECT_EQ(listing, kSeededListing);
}

TEST_F(WriteTargets, EmptyFolderOfOnesOwnInAParentOneCannotWriteIsSeeded) {
  traced_ = false;
  const fs::path parent = root_ / "locked";
  user_ = parent / "user";
  fs::create_directories(user_);
  ASSERT_EQ(::chmod(parent.c_str(), 0555), 0);
  if (::geteuid() == 0) {
    // The host runs as nobody, who owns only the user folder.
    if (const std::string why = RunAsNobody(); !why.empty()) {
      ::chmod(parent.c_str(), 0755);
      GTEST_SKIP() << why;
    }
    ASSERT_EQ(::chown(user_.c_str(), 65534, 65534), 0);
  }
  const Result result = Run("");
  ::chmod(parent.c_str(), 0755);
  EXPECT_EQ(result.status, 0) << Dump(result);
  EXPECT_EQ(Listing(user_), kSeededListing);
  const Result completed = Invoke({"--complete", "--script", "-"}, "");
  EXPECT_EQ(completed.status, 0) << Dump(completed);
}

TEST_F(WriteTargets, UserFolderMovedAwayDuringTheSessionIsNotMadeAgainAtQuit) {
  ASSERT_EQ(Run("").status, 0);
  traced_ = false;
  // The folder is moved away from under the host before it quits.
  const std::string script = "bind Ctrl+K Knife\n";
  WriteBytes(root_ / "script.txt", script);
  const std::string command = kExported + "(" + kHostCommand + " --plugin " +
                              ShellQuoted(plugin_.string()) + " --user-folder " + ShellQuoted(user_.string()) +
                              " --script - >" + ShellQuoted((root_ / "out.txt").string()) + " 2>&1 < <(cat " +
                              ShellQuoted((root_ / "script.txt").string()) + "; sleep 1; mv " +
                              ShellQuoted(user_.string()) + " " + ShellQuoted((root_ / "moved").string()) +
                              "); echo $? >" + ShellQuoted((root_ / "status.txt").string()) + ")";
  std::system(("bash -c " + ShellQuoted(command)).c_str());
  EXPECT_EQ(ReadBytes(root_ / "status.txt"), "5\n") << ReadBytes(root_ / "out.txt");
  EXPECT_NE(ReadBytes(root_ / "out.txt").find("is no longer there (moved or removed during the session)"),
            std::string::npos)
      << ReadBytes(root_ / "out.txt");
  EXPECT_FALSE(fs::exists(user_));
  // Where it went it is whole, and starts.
  user_ = root_ / "moved";
  const Result next = Run("");
  EXPECT_EQ(next.status, 0) << Dump(next);

  // Moved away and a link to another folder put at its name: the table is
  // not written where the link leads.
  user_ = root_ / "user";
  fs::rename(root_ / "moved", user_);
  fs::create_directories(root_ / "other" / "prefs");
  WriteBytes(root_ / "script.txt", script);
  const std::string relinked = kExported + "(" + kHostCommand + " --plugin " +
                               ShellQuoted(plugin_.string()) + " --user-folder " + ShellQuoted(user_.string()) +
                               " --script - >" + ShellQuoted((root_ / "out.txt").string()) + " 2>&1 < <(cat " +
                               ShellQuoted((root_ / "script.txt").string()) + "; sleep 1; mv " +
                               ShellQuoted(user_.string()) + " " + ShellQuoted((root_ / "moved").string()) +
                               "; ln -s other " + ShellQuoted(user_.string()) + "); echo $? >" +
                               ShellQuoted((root_ / "status.txt").string()) + ")";
  std::system(("bash -c " + ShellQuoted(relinked)).c_str());
  EXPECT_EQ(ReadBytes(root_ / "status.txt"), "5\n") << ReadBytes(root_ / "out.txt");
  EXPECT_NE(ReadBytes(root_ / "out.txt").find("is no longer the folder this session started with"), std::string::npos)
      << ReadBytes(root_ / "out.txt");
  EXPECT_TRUE(fs::is_empty(root_ / "other" / "prefs"));
}

TEST_F(WriteTargets, LostTranscriptEndsTheSessionAsAtQuitWithItsOwnStatus) {
  ASSERT_EQ(Run("").status, 0);
  // More output than a pipe holds, so that the host is still writing when
  // the pipe's reader is gone however slowly the reader gets there.
  std::string script = "bind Ctrl+K Knife\n";
  for (int i = 0; i < 100; ++i) script += "table\n";
  const struct {
    const char* what;
    std::string redirect;
    std::string reason;
  } cases[] = {
      {"a reader that goes away", "| head -1", "Broken pipe"},
      {"a full device", ">/dev/full", "No space left on device"},
      {"standard output closed", ">&-", "Bad file descriptor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The start-up set, loaded at the start, is the session's change.
    ShortcutTable more = ShortcutTable::Factory();
    more.Bind("Ctrl+J", "Redo");
    ASSERT_TRUE(more.SaveFile(user_ / "prefs" / "shortcuttable.res"));
    EXPECT_EQ(RunThrough(script, c.redirect), 6) << Err();
    EXPECT_NE(Err().find("the transcript could not be written to standard output (" + c.reason +
                         "); the session ended there, as at quit"),
              std::string::npos)
        << Err();
    // The session's table is saved all the same.
    ShortcutTable saved;
    ASSERT_TRUE(saved.LoadFile(user_ / "prefs" / "shortcuttable.res", false));
    EXPECT_EQ(saved.CommandFor("Ctrl+J"), std::nullopt);
  }
  // A closed standard output never sends the transcript into another file.
  traced_ = false;
  EXPECT_EQ(RunThrough("menu\n", "--trace " + ShellQuoted((root_ / "trace.txt").string()) + " >&-"), 6) << Err();
  for (const std::string& line : SplitLines(ReadBytes(root_ / "trace.txt"))) {
    EXPECT_TRUE(line.rfind("=> ", 0) == 0 || line.rfind("  ", 0) == 0) << line;
  }
}

TEST_F(WriteTargets, TraceAndScreenshotTargetsThatHoldDataAreRefused) {
  ASSERT_EQ(Run("").status, 0);
  traced_ = false;
  const fs::path plugin = CopyOfPlugin();
  std::string libraryName;
  for (const auto& entry : fs::directory_iterator(plugin)) {
    if (entry.is_regular_file()) libraryName = entry.path().filename().string();
  }
  ASSERT_FALSE(libraryName.empty());
  const std::string libraryBytes = ReadBytes(plugin / libraryName);
  const std::string standard = ReadBytes(Sets() / "standard.shortcut");
  fs::create_hard_link(Sets() / "standard.shortcut", root_ / "standard-link");
  ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0600), 0);
  const struct {
    const char* what;
    fs::path trace;
    const char* says;
  } cases[] = {
      {"a hard link of the standard set", root_ / "standard-link", "more than one name (a hard link)"},
      {"the plug-in's library", plugin / libraryName, "is inside the plug-in's folder"},
      {"a FIFO nobody reads", root_ / "fifo", "a FIFO that no process reads"},
  };
  // Refused before seeding: a new user folder is not even made.
  user_ = root_ / "fresh";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = std::chrono::steady_clock::now();
    plugin_ = plugin;
    const Result result = Invoke({"--script", "-", "--trace", c.trace.string()}, "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(result.status, 2) << Dump(result);
    EXPECT_TRUE(result.Mentions(c.says)) << Dump(result);
    EXPECT_FALSE(fs::exists(user_));  // refused before seeding
  }
  EXPECT_EQ(ReadBytes(root_ / "standard-link"), standard);
  EXPECT_EQ(ReadBytes(plugin / libraryName), libraryBytes);
}

// A trace is known by what it names, not by how it is spelt: a link to the
// user folder, a path through "..", a doubled separator and a bind mount of
// either folder reach the same files. A user folder inside the plug-in's
// folder is refused alike, and nothing of either folder changes.
TEST_F(WriteTargets, OutputsAndTheUserFolderAreKnownByWhatTheyAreNotBySpelling) {
  ASSERT_EQ(Run("").status, 0);
  traced_ = false;
  const fs::path plugin = CopyOfPlugin();
  plugin_ = plugin;
  const std::string standard = ReadBytes(Sets() / "standard.shortcut");
  const std::string table = ReadBytes(user_ / "prefs" / "shortcuttable.res");
  const std::string icon = ReadBytes(plugin / "res" / "icon.tif");
  fs::create_directory_symlink(user_, root_ / "link");
  fs::create_directory(root_ / "elsewhere");
  const std::string user = user_.string(), inUser = "is inside the user folder",
                    inPlugin = "is inside the plug-in's folder";
  struct Case {
    std::string what;
    std::string trace;
    std::string says;
  };
  std::vector<Case> cases = {
      {"through a link", (root_ / "link" / "shortcuts" / "standard.shortcut").string(), inUser},
      {"a new file through a link", (root_ / "link" / "prefs" / "new.txt").string(), inUser},
      {"through ..", (root_ / "elsewhere" / ".." / "user" / "prefs" / "shortcuttable.res").string(), inUser},
      {"through a link and ..", (root_ / "link" / "shortcuts" / ".." / "prefs" / "shortcuttable.res").string(), inUser},
      {"with doubled separators", "/" + user + "//shortcuts//standard.shortcut", inUser},
      {"the program", KEYFOLD_HOST_PROGRAM, "a file of this session's own"},
  };
  // A bind mount is the folder itself wherever it is mounted; it needs root.
  const fs::path view = root_ / "view", pluginView = root_ / "plugin-view";
  fs::create_directory(view);
  fs::create_directory(pluginView);
  const bool mounted = ::mount(user_.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                       ::mount(plugin.c_str(), pluginView.c_str(), nullptr, MS_BIND, nullptr) == 0;
  if (mounted) {
    cases.push_back({"a bind mount of the user folder", (view / "shortcuts" / "standard.shortcut").string(), inUser});
    cases.push_back({"a bind mount of the plug-in's folder", (pluginView / "res" / "icon.tif").string(), inPlugin});
  } else {
    std::cout << "skipped the bind mounts: " << std::strerror(errno) << " (mounting needs root)\n";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result result = Invoke({"--script", "-", "--trace", c.trace}, "");
    EXPECT_EQ(result.status, 2) << Dump(result);
    EXPECT_TRUE(result.Mentions(c.says)) << Dump(result);
  }
  // The user folder may not be the plug-in's folder or lie inside it,
  // however it is spelt; a new one there is not made.
  for (const fs::path& folder : {plugin, plugin / "res" / ".." / "new-user", mounted ? pluginView / "res" : plugin / "res"}) {
    SCOPED_TRACE(folder.string());
    user_ = folder;
    const Result result = Invoke({"--script", "-"}, "");
    EXPECT_EQ(result.status, 2) << Dump(result);
    EXPECT_TRUE(result.Mentions("is the plug-in's folder")) << Dump(result);
  }
  EXPECT_FALSE(fs::exists(plugin / "new-user"));
  if (mounted) {
    ::umount(view.c_str());
    ::umount(pluginView.c_str());
  }
  user_ = root_ / "user";
  EXPECT_EQ(ReadBytes(Sets() / "standard.shortcut"), standard);
  EXPECT_EQ(ReadBytes(user_ / "prefs" / "shortcuttable.res"), table);
  EXPECT_EQ(ReadBytes(plugin / "res" / "icon.tif"), icon);
}

TEST_F(WriteTargets, HostTableChangedByAnotherHostIsKeptAndThisOneWrittenBeside) {
  ASSERT_EQ(Run("").status, 0);
  traced_ = false;
  // Host A reads the table, binds a key, and waits for its input while host
  // B runs a whole session that binds another; then A quits.
  WriteBytes(root_ / "b.txt", "bind Ctrl+J Redo\n");
  const std::string host = kHostCommand + " --plugin " + ShellQuoted(plugin_.string()) +
                           " --user-folder " + ShellQuoted(user_.string()) + " --script ";
  const std::string both = kExported + "cd " + ShellQuoted(root_.string()) +
                           " && mkfifo a.in || exit 1; { " + host + "- <a.in >a.out 2>&1; echo $? >a.status; } & " +
                           "exec 3>" + ShellQuoted((root_ / "a.in").string()) + "; echo 'bind Ctrl+K Knife' >&3; " +
                           "sleep 1; " + host + "b.txt >b.out 2>&1; echo $? >b.status; exec 3>&-; wait";
  std::system(("bash -c " + ShellQuoted(both)).c_str());
  EXPECT_EQ(ReadBytes(root_ / "b.status"), "0\n") << ReadBytes(root_ / "b.out");
  EXPECT_EQ(ReadBytes(root_ / "a.status"), "0\n") << ReadBytes(root_ / "a.out");
  // B's table stays where it was written; A's is beside it, named.
  ShortcutTable kept;
  ASSERT_TRUE(kept.LoadFile(user_ / "prefs" / "shortcuttable.res", false));
  EXPECT_EQ(kept.CommandFor("Ctrl+J"), "Redo");
  EXPECT_EQ(kept.CommandFor("Ctrl+K"), std::nullopt);
  const std::vector<std::string> a = SplitLines(ReadBytes(root_ / "a.out"));
  const auto told = std::find_if(a.begin(), a.end(), [](const std::string& line) {
    return line.find("was changed by another host since this one read it") != std::string::npos;
  });
  ASSERT_NE(told, a.end()) << ReadBytes(root_ / "a.out");
  const std::string marker = "was saved beside it, to ";
  const std::string beside = told->substr(told->find(marker) + marker.size());
  ShortcutTable mine;
  ASSERT_TRUE(mine.LoadFile(user_ / beside, false)) << beside;
  EXPECT_EQ(mine.CommandFor("Ctrl+K"), "Knife");
}

TEST_F(WriteTargets, CompleteSaysWhatItCannotCreateAndLostTraceOutranksARefusedStart) {
  ASSERT_EQ(Run("").status, 0);
  traced_ = false;
  fs::remove(user_ / "prefs" / "shortcuttable.res");
  fs::create_symlink(root_ / "nothing-here", user_ / "prefs" / "shortcuttable.res");
  const Result completed = Invoke({"--complete", "--script", "-"}, "");
  EXPECT_EQ(completed.status, 2) << Dump(completed);
  EXPECT_TRUE(completed.Mentions("prefs/shortcuttable.res is a link to nothing, which --complete does not replace"))
      << Dump(completed);
  EXPECT_FALSE(completed.Mentions("completed; created nothing")) << Dump(completed);
  EXPECT_FALSE(fs::exists(root_ / "nothing-here"));

  fs::remove(Sets() / "standard.shortcut");
  const Result refused = Invoke({"--script", "-", "--trace", "/dev/full"}, "");
  EXPECT_EQ(refused.status, 5) << Dump(refused);
}

TEST_F(WriteTargets, StartThatCannotReadItsFilesEndsWithTheReason) {
  ASSERT_EQ(Run("").status, 0);
  traced_ = false;
  // Root reads every file: the host runs as nobody on a folder it owns.
  if (::geteuid() == 0) {
    if (const std::string why = RunAsNobody(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(std::system(("chown -R 65534:65534 " + ShellQuoted(root_.string())).c_str()), 0);
  }
  const struct {
    const char* what;
    const char* file;
    const char* says;
  } cases[] = {
      {"the host's table", "prefs/shortcuttable.res", "prefs/shortcuttable.res cannot be read (Permission denied)"},
      {"the start-up set", "shortcuts/startup.shortcut",
       "the start-up set shortcuts/startup.shortcut was refused: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = user_ / c.file;
    const std::string before = ReadBytes(file);
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    const Result result = Run("bind Ctrl+K Knife\n");
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(result.status, 3) << Dump(result);
    EXPECT_TRUE(result.Mentions(c.says)) << Dump(result);
    EXPECT_EQ(ReadBytes(file), before);
  }
}

}  // namespace
