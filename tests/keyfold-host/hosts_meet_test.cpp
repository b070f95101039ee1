// Hosts that share one user folder and write at the same moment: all quit
// together (as a log-out closes every instance), or all save one new name.
// Every table and every set is kept, or its host says it was not and ends
// with a non-zero status.
//
// Each host is started on its script from a pipe and waits there once its
// launch is over (its trace shows the start-up message); the scripts are
// then given to all at once. KEYFOLD_MEET_TRIALS sets how many times each
// number of hosts is tried (10 by default).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <thread>

#include "tests/keyfold-host/host_session_fixture.h"

namespace keyfold_host_test {
namespace {

using namespace std::chrono_literals;

// How long a host may take to launch, and all of them to end.
constexpr auto kLaunchBound = 20s;
constexpr auto kEndBound = 30s;

// What `file` holds so far; nothing before it is made.
std::string SoFar(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Trials() {
  const char* given = std::getenv("KEYFOLD_MEET_TRIALS");
  return given != nullptr && std::atoi(given) > 0 ? std::atoi(given) : 10;
}

// The chord that host `i` binds, so that its table is its own.
std::string ChordOf(int i) {
  static const char* const kModifiers[] = {"Ctrl+Alt+", "Ctrl+Shift+", "Alt+Shift+"};
  return std::string(kModifiers[i / 12]) + "F" + std::to_string(i % 12 + 1);
}

class HostsThatMeet : public KeyfoldHostSession {
 protected:
  struct Running {
    pid_t pid = -1;
    int input = -1;
    fs::path out, trace;
  };

  void SetUp() override {
    KeyfoldHostSession::SetUp();
    traced_ = false;
    ASSERT_EQ(Run("").status, 0);  // the user folder seeded
  }

  // Each trial from the factory table, so that every host changes it, and
  // no table beside it.
  void FactoryTable() {
    fs::remove_all(user_ / "prefs");
    fs::create_directory(user_ / "prefs");
    WriteBytes(user_ / "prefs" / "shortcuttable.res", hostkit::FormatSetFile(ShortcutTable::Factory().Bindings()));
  }

  // Runs one host per script on the user folder, the scripts given to all
  // at the same moment once every host has launched; their results in the
  // scripts' order.
  std::vector<Result> RunTogether(const std::vector<std::string>& scripts) {
    std::vector<Running> hosts;
    for (std::size_t i = 0; i < scripts.size(); ++i) hosts.push_back(Start(i));
    const auto launchedBy = std::chrono::steady_clock::now() + kLaunchBound;
    for (const Running& host : hosts) {
      while (SoFar(host.trace).find("message 1001") == std::string::npos) {
        if (std::chrono::steady_clock::now() > launchedBy) {
          ADD_FAILURE() << "a host did not launch within " << kLaunchBound.count() << " s";
          break;
        }
        std::this_thread::sleep_for(2ms);
      }
    }
    for (std::size_t i = 0; i < hosts.size(); ++i) {
      const std::string& script = scripts[i];
      EXPECT_EQ(write(hosts[i].input, script.data(), script.size()), ssize_t(script.size()));
    }
    for (Running& host : hosts) close(host.input);
    std::vector<Result> results;
    const auto endBy = std::chrono::steady_clock::now() + kEndBound;
    for (const Running& host : hosts) {
      Result result;
      int raw = 0;
      while (waitpid(host.pid, &raw, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > endBy) {
          kill(host.pid, SIGKILL);
          waitpid(host.pid, &raw, 0);
          ADD_FAILURE() << "a host did not end within " << kEndBound.count() << " s";
          break;
        }
        std::this_thread::sleep_for(2ms);
      }
      result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      result.transcript = SplitLines(ReadBytes(host.out));
      results.push_back(std::move(result));
    }
    return results;
  }

 private:
  Running Start(std::size_t i) {
    Running host;
    host.out = root_ / ("out-" + std::to_string(i) + ".txt");
    host.trace = root_ / ("trace-" + std::to_string(i) + ".txt");
    fs::remove(host.trace);  // an earlier trial's would pass for this one's launch
    const std::string command = kEnglishEnvironment + "exec " + ShellQuoted(KEYFOLD_HOST_PROGRAM) + " --plugin " +
                                ShellQuoted(plugin_.string()) + " --user-folder " + ShellQuoted(user_.string()) +
                                " --trace " + ShellQuoted(host.trace.string()) + " --script - >" +
                                ShellQuoted(host.out.string()) + " 2>&1";
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
      ADD_FAILURE() << "no pipe";
      return host;
    }
    host.pid = fork();
    if (host.pid == 0) {
      dup2(pipeEnds[0], 0);
      close(pipeEnds[0]);
      close(pipeEnds[1]);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeEnds[0]);
    fcntl(pipeEnds[1], F_SETFD, FD_CLOEXEC);
    host.input = pipeEnds[1];
    return host;
  }
};

std::string All(const std::vector<Result>& results) {
  std::string all;
  for (const Result& result : results) all += Dump(result);
  return all;
}

// The file of `files` whose table binds `chord`, or none.
std::optional<fs::path> FileBinding(const std::vector<fs::path>& files, const std::string& chord) {
  for (const fs::path& file : files) {
    const auto bindings = hostkit::ParseSetFile(ReadBytes(file));
    if (!bindings) continue;
    for (const Shortcut& binding : *bindings) {
      if (binding.chord == chord) return file;
    }
  }
  return std::nullopt;
}

TEST_F(HostsThatMeet, QuittingTogetherKeepsEveryTable) {
  for (const int count : {2, 10, 20}) {
    for (int trial = 0; trial < Trials(); ++trial) {
      SCOPED_TRACE(std::to_string(count) + " hosts, trial " + std::to_string(trial + 1));
      FactoryTable();
      std::vector<std::string> scripts;
      for (int i = 0; i < count; ++i) scripts.push_back("bind " + ChordOf(i) + " Move\n");
      const std::vector<Result> results = RunTogether(scripts);
      std::vector<fs::path> tables;
      for (const auto& entry : fs::directory_iterator(user_ / "prefs")) tables.push_back(entry.path());
      int intoTheFile = 0;
      for (int i = 0; i < count; ++i) {
        const Result& result = results[std::size_t(i)];
        if (result.status != 0) {
          // Said, not lost silently.
          EXPECT_TRUE(result.Mentions("error: ")) << Dump(result);
          continue;
        }
        const auto kept = FileBinding(tables, ChordOf(i));
        ASSERT_TRUE(kept.has_value()) << "host " << i << "'s table is lost\n" << Dump(result) << All(results);
        const std::string relative = "prefs/" + kept->filename().string();
        if (relative == "prefs/shortcuttable.res") {
          ++intoTheFile;
          EXPECT_TRUE(result.Says("host: saved the host's table (43 bindings) to prefs/shortcuttable.res"))
              << Dump(result);
        } else {
          EXPECT_TRUE(result.Mentions("was saved beside it, to " + relative)) << Dump(result);
        }
      }
      EXPECT_LE(intoTheFile, 1);
    }
  }
}

TEST_F(HostsThatMeet, SavingOneNewNameTogetherKeepsTheSetOfTheOneTold) {
  const fs::path shared = Sets() / "Shared.shortcut";
  const std::string saved = "host: saved 43 bindings to shortcuts/Shared.shortcut";
  for (const int count : {2, 10, 20}) {
    for (int trial = 0; trial < Trials(); ++trial) {
      SCOPED_TRACE(std::to_string(count) + " hosts, trial " + std::to_string(trial + 1));
      fs::remove(shared);
      FactoryTable();
      std::vector<std::string> scripts;
      // An overwrite question finds no answer: a host asked saves nothing.
      for (int i = 0; i < count; ++i) {
        scripts.push_back("bind " + ChordOf(i) + " Move\ntype Shared\nok\n" + Pick(SUBID_SAVE_AS));
      }
      const std::vector<Result> results = RunTogether(scripts);
      std::vector<int> told;
      for (int i = 0; i < count; ++i) {
        const Result& result = results[std::size_t(i)];
        if (result.Says(saved)) {
          told.push_back(i);
          EXPECT_EQ(result.status, 0) << Dump(result);
        } else if (!result.Mentions("question: ")) {
          EXPECT_TRUE(result.Says("host: cannot save shortcuts/Shared.shortcut: a file was made at this name after "
                                  "it was found missing (by another host or program); it is kept as it is, and "
                                  "this table was not saved over it"))
              << Dump(result);
          EXPECT_TRUE(result.Says("message: " + Str(IDS_ERROR))) << Dump(result);  // the plug-in's own error
          EXPECT_NE(result.status, 0) << Dump(result);
        }
      }
      // The one host told that its set was saved has it there.
      ASSERT_EQ(told.size(), 1u);
      EXPECT_TRUE(FileBinding({shared}, ChordOf(told[0])).has_value());
    }
  }
}

}  // namespace
}  // namespace keyfold_host_test
