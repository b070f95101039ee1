// keyfold-host's memory over a long session: the peak does not grow with
// the number of commands it runs or of host calls they make. Measured as
// the peak resident memory of the whole program, from the system. And
// when the host has no memory for a call, the step fails and says so.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/keyfold-host/host_session_fixture.h"

extern char** environ;

namespace {
using namespace keyfold_host_test;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// How much higher a long session's peak may be than a short one's.
constexpr double kAllowedGrowth = 1.2;

class SessionMemory : public KeyfoldHostSession {
 public:
  // The peak resident memory, in KiB, of keyfold-host running `commands`
  // copies of `command` on this user folder; -1 when it did not end well.
  long PeakOf(const std::string& command, int commands) {
    std::string script;
    for (int i = 0; i < commands; ++i) script += command + "\n";
    WriteBytes(root_ / "long.script", script);
    return PeakRunning(root_ / "long.script", true);
  }

  // The peak resident memory, in KiB, of keyfold-host given `file` as its
  // script, or piped to its prompt when `asScript` is false; -1 when it did
  // not end well, or, when `anyStatus`, only when it did not end by itself.
  // Measured by peak_memory, a small parent: Linux keeps a process's peak
  // across exec, and a child starts from its parent's memory, so a child
  // of this test program would start from the size of this program.
  long PeakRunning(const fs::path& file, bool asScript, bool anyStatus = false) {
    const fs::path measured = root_ / "peak.txt";
    const std::string measurer = KEYFOLD_PEAK_MEMORY, out = measured.string(), program = KEYFOLD_HOST_PROGRAM,
                      plugin = plugin_.string(), user = user_.string(), scriptFile = file.string();
    std::vector<char*> argv = {const_cast<char*>(measurer.c_str()),  const_cast<char*>(out.c_str()),
                               const_cast<char*>(program.c_str()), const_cast<char*>("--plugin"),
                               const_cast<char*>(plugin.c_str()),  const_cast<char*>("--user-folder"),
                               const_cast<char*>(user.c_str())};
    if (asScript) {
      argv.push_back(const_cast<char*>("--script"));
      argv.push_back(const_cast<char*>(scriptFile.c_str()));
    }
    // Ended when it runs longer than any session of these tests does, even
    // the largest in a sanitizer build, so that a host that hangs fails the
    // test then.
    const std::vector<char*> limit = {const_cast<char*>("timeout"), const_cast<char*>("-k"), const_cast<char*>("5"),
                                      const_cast<char*>("60")};
    argv.insert(argv.begin(), limit.begin(), limit.end());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, asScript ? "/dev/null" : scriptFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int wait = 0;
    if (waitpid(child, &wait, 0) != child || !WIFEXITED(wait) || WEXITSTATUS(wait) != 0) return -1;
    int status = -1;
    long peak = -1;
    std::ifstream(measured) >> status >> peak;
    if (status < 0 || (!anyStatus && status != 0)) return -1;
    return peak;
  }
};

// Each kind of command, many times over: what it shows, asks and has the
// host do leaves nothing behind that grows with the session.
struct Kind {
  const char* name;
  std::string lines;  // one command, with the answers it needs
  int few;            // commands in the short session; the long one has 16 times as many
};

std::ostream& operator<<(std::ostream& out, const Kind& kind) { return out << kind.name; }

class EveryKindOfCommand : public SessionMemory, public ::testing::WithParamInterface<Kind> {};

TEST_P(EveryKindOfCommand, PeaksAsHighInALongSessionAsInAShortOne) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' own bookkeeping grows with every allocation";
  const Kind& kind = GetParam();
  ASSERT_EQ(Run("").status, 0);
  WriteBytes(Sets() / "alpha.shortcut", "KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n");
  const long few = PeakOf(kind.lines, kind.few);
  const long many = PeakOf(kind.lines, 16 * kind.few);
  ASSERT_GT(few, 0);
  ASSERT_GT(many, 0);
  EXPECT_LE(double(many), kAllowedGrowth * double(few))
      << few << " KiB for " << kind.few << " of " << kind.name << ", " << many << " for " << 16 * kind.few;
}

// Saves are written through to the disk, each over a set with its previous
// version kept first: fewer of them make the test.
INSTANTIATE_TEST_SUITE_P(
    Session, EveryKindOfCommand,
    ::testing::Values(Kind{"save_over_a_set", "type alpha\nok\nyes\n" + Pick(SUBID_SAVE_AS), 200},
                      Kind{"question", "no\n" + Pick(SUBID_STORE_STARTUP), 10000},
                      Kind{"dialog", "cancel\n" + Pick(SUBID_SAVE_AS), 10000},
                      Kind{"load", Pick(SUBID_STANDARD), 10000},
                      Kind{"show", "show alpha", 10000},
                      Kind{"check", "check alpha", 10000},
                      Kind{"restore_standard_declined", "no\nrestore-standard", 10000}),
    [](const auto& info) { return std::string(info.param.name); });

// A line far longer than any the host takes is refused as it is read: the
// session peaks as it does with a short line in its place, whatever the
// command, in a script and piped to the prompt.
TEST_F(SessionMemory, AHundredMegabyteLineIsRefusedWithoutBeingHeld) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' own bookkeeping grows with every allocation";
  ASSERT_EQ(Run("").status, 0);
  const fs::path shortLine = root_ / "short.script", longLine = root_ / "long.script";
  for (const std::string command : {"type ", "show ", "choose ", "# "}) {
    WriteBytes(shortLine, "menu\n" + command + "x\nmenu\n");
    {
      // Written in pieces: this program stays small.
      std::ofstream script(longLine, std::ios::binary);
      script << "menu\n" << command;
      const std::string piece(1 << 20, 'x');
      for (int i = 0; i < 100; ++i) script << piece;
      script << "\nmenu\n";
    }
    for (const bool asScript : {true, false}) {
      SCOPED_TRACE(command + (asScript ? "in a script" : "piped"));
      // What the host says of either line is another test's.
      const long small = PeakRunning(shortLine, asScript, true);
      const long large = PeakRunning(longLine, asScript, true);
      ASSERT_GT(small, 0);
      ASSERT_GT(large, 0);
      EXPECT_LE(double(large), kAllowedGrowth * double(small)) << small << " KiB with a short line, " << large;
    }
  }
}

TEST_F(SessionMemory, TwoHundredThousandMenusPeakAsOneThousandDo) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' own bookkeeping grows with every allocation";
  ASSERT_EQ(Run("").status, 0);
  const long few = PeakOf("menu", 1000);
  const long many = PeakOf("menu", 200000);
  ASSERT_GT(few, 0);
  ASSERT_GT(many, 0);
  EXPECT_LE(double(many), kAllowedGrowth * double(few)) << few << " KiB for 1,000 menus, " << many << " for 200,000";
}

TEST_F(SessionMemory, TwentyMenusOverAHundredThousandSetsPeakAsOneDoes) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' own bookkeeping grows with every allocation";
  ASSERT_EQ(Run("").status, 0);
  for (int i = 0; i < 100000; ++i) {
    const int fd = ::open((Sets() / ("set " + std::to_string(i) + ".shortcut")).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  const long one = PeakOf("menu", 1);
  const long twenty = PeakOf("menu", 20);
  ASSERT_GT(one, 0);
  ASSERT_GT(twenty, 0);
  EXPECT_LE(double(twenty), kAllowedGrowth * double(one)) << one << " KiB for 1 menu, " << twenty << " for 20";
}

// The plug-in asks the host for about 1 GiB of text, under a limit of
// 384 MiB of address space: the host cannot serve that call, answers it
// empty, and the plug-in goes on as if it had been served.
TEST_F(SessionMemory, ACallTheHostHasNoMemoryForFailsItsStep) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
  ASSERT_EQ(Run("").status, 0);
  plugin_ = KEYFOLD_STARVING_PLUGIN_DIR;
  environment_ = "ulimit -v 393216 && ";
  const std::string noMemory = "keyfold-host: problem: string.Insert: the host had no memory for this call; it answered empty";
  const struct {
    std::string script;
    std::string failure;
  } cases[] = {
      {"menu\n", "the sub-menu is not shown: the host failed a request while it was built"},
      {"pick 1\n", "picked 1 (not in the last menu shown): failed (the host failed a request)"},
  };
  for (const auto& c : cases) {
    const Result result = Run(c.script);
    // The step failed (1), and the host could not serve a call (4).
    EXPECT_EQ(result.status, 4) << Dump(result);
    EXPECT_TRUE(result.Says(noMemory)) << Dump(result);
    EXPECT_TRUE(result.Says(c.failure)) << Dump(result);
    EXPECT_TRUE(result.Says("keyfold-host: line 1: the script stops here")) << Dump(result);
    EXPECT_FALSE(result.Mentions("Entry")) << "a label built from an empty answer was shown\n" << Dump(result);
  }
}

// A call the host could not serve in the last step before a restart's end
// fails that run of the plug-in alone: the run after the restart, which
// has none, ends clean.
TEST_F(SessionMemory, ACallNotServedBeforeARestartIsNotCountedAfterIt) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
  ASSERT_EQ(Run("").status, 0);
  plugin_ = KEYFOLD_STARVING_PLUGIN_DIR;
  environment_ = "ulimit -v 393216 && ";
  const Result result = RunAtPrompt("menu\nrestart\n");
  // The first run's unload found a breach (4); the host's table was kept.
  EXPECT_EQ(result.status, 4) << Dump(result);
  EXPECT_EQ(result.Counted("keyfold-host: problem:"), 1) << Dump(result);
  EXPECT_EQ(result.Count("keyfold-host: plug-in ended and unloaded"), 2) << Dump(result);
  const int restarted = result.Find({"keyfold-host: plug-in started"}, result.Find({"keyfold-host: plug-in ended"}));
  ASSERT_GE(restarted, 0) << Dump(result);
  EXPECT_EQ(result.Find({kGivenBack}), result.Find({kGivenBack}, restarted)) << Dump(result);
  EXPECT_GE(result.Find({kGivenBack}), 0) << Dump(result);
}

}  // namespace
