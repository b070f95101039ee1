// The file writer stopped at each of its calls: by a crash of its process
// (the process ends there) and by a power loss (the disk keeps only what
// was synced). Either way the target is the old or the new version, whole,
// and what a crash leaves is taken by a later cleanup once it is old.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#ifdef _WIN32
#include "hostkit/windows_headers.h"
#endif

#include "hostkit/file_writer.h"
#include "hostkit/path_rules.h"
#include "hostkit/system_calls.h"
#include "tests/hostkit/stopped_process.h"
#include "tests/hostkit/system_call_spy.h"
#include "tests/hostkit/writer_cases.h"

namespace {
namespace fs = std::filesystem;
using keyfold_test::Describe;
using keyfold_test::SystemCall;
using keyfold_test::SystemCallSpy;
using keyfold_test::WriterCase;
using keyfold_test::WriterScene;

std::string NameOf(const std::string& path) {
  return hostkit::paths::FromFileSystem(hostkit::paths::ToFileSystem(path).filename());
}

std::vector<SystemCall> CleanRun(WriterCase which) {
  WriterScene scene(which);
  const SystemCallSpy spy;
  scene.Run();
  return spy.Journal();
}

// The target holds one of the versions a write or cleanup may leave.
void ExpectOldOrNew(const WriterScene& scene, const std::string& text) {
  if (scene.Case() == WriterCase::kCleanup) {
    EXPECT_EQ(text, WriterScene::kOld);
  } else {
    EXPECT_TRUE(text == WriterScene::kNew || text == (scene.HadOld() ? WriterScene::kOld : "(none)")) << text;
  }
}

// ---- a crash at every call --------------------------------------------------------

// The system's clock, an hour and a minute on: a cleanup then finds every
// temporary of now old enough.
constexpr std::chrono::seconds kLater = hostkit::kLeftoverTemporaryAge + std::chrono::minutes(1);

// The order of a stopped process that runs `which` on `target`:
// "<case> <target>".
std::string StoppedOrder(WriterCase which, const fs::path& target) {
  return std::to_string(static_cast<int>(which)) + " " + hostkit::paths::FromFileSystem(target);
}

void RunStoppedOrder(const std::string& order) {
  const std::size_t space = order.find(' ');
  WriterScene::Run(static_cast<WriterCase>(std::stoi(order.substr(0, space))),
                   hostkit::paths::ToFileSystem(order.substr(space + 1)));
}

TEST(WriterCrash, StoppedAtEveryCallLeavesOldOrNewWholeAndAnOldLeftoverGoes) {
  keyfold_test::RunAsStoppedProcessIfTold(RunStoppedOrder);
  std::string tried;
  for (const WriterCase which : keyfold_test::kWriterCases) {
    const std::size_t calls = CleanRun(which).size();
    for (std::size_t ordinal = 0; ordinal < calls; ++ordinal) {
      SCOPED_TRACE(std::string(Describe(which)) + ": stopped before call " + std::to_string(ordinal));
      WriterScene scene(which);
      ASSERT_TRUE(keyfold_test::RunStoppedAt(ordinal, StoppedOrder(which, scene.Target()), RunStoppedOrder));
      ExpectOldOrNew(scene, scene.TargetText());
      if (which == WriterCase::kCleanup) { EXPECT_TRUE(scene.PersonsFilesKept()); }
      // What the crash left: at most its one temporary, which a cleanup
      // takes only once it is old enough.
      std::vector<std::string> left;
      const std::vector<std::string> before = scene.NamesBefore(), after = scene.NamesAfter();
      for (const std::string& name : scene.Names()) {
        if (std::count(before.begin(), before.end(), name) + std::count(after.begin(), after.end(), name) == 0) {
          left.push_back(name);
        }
      }
      ASSERT_LE(left.size(), 1u);
      for (const std::string& name : left) EXPECT_TRUE(hostkit::IsWritersTemporaryName(name)) << name;
      const std::vector<std::string> names = scene.Names();
      if (which != WriterCase::kCleanup) {
        EXPECT_EQ(hostkit::RemoveLeftoverTemporaries(scene.Folder()), 0u);
        EXPECT_EQ(scene.Names(), names);
      }
      {
        const keyfold_test::ClockAhead later(kLater);
        hostkit::RemoveLeftoverTemporaries(scene.Folder());
      }
      EXPECT_EQ(scene.Names(), scene.TargetText() == "(none)" ? scene.NamesBefore() : scene.NamesAfter());
    }
    tried += std::string(tried.empty() ? "" : "; ") + Describe(which) + ": " + std::to_string(calls);
  }
  std::cout << "crashes tried before each call: " << tried << "\n";
}

// ---- a power loss at every call ---------------------------------------------------

// A folder as the system shows it and as its disk holds it, rebuilt from a
// journal of the calls: what was written is on the disk once its file is
// synced, a name made, moved or removed once its folder is synced (on
// Windows: a move written through). A power loss keeps the disk's.
class Disk {
 public:
  explicit Disk(const std::map<std::string, std::string>& files) {
    for (const auto& [name, content] : files) {
      shown_[name] = kept_[name] = static_cast<int>(files_.size());
      files_.push_back({content, content});
    }
  }

  void Apply(const SystemCall& call) {
    if (call.failed) return;
#ifdef _WIN32
    if (call.row == "CreateFileW") Open(call.result, NameOf(call.Text(0)), call.Number(4) == CREATE_NEW, false);
    if (call.row == "WriteFile") Write(call.Number(0), call.bytes);
    if (call.row == "FlushFileBuffers") Sync(call.Number(0));
    if (call.row == "MoveFileExW") {
      Move(NameOf(call.Text(0)), NameOf(call.Text(1)));
      if ((call.Number(2) & MOVEFILE_WRITE_THROUGH) != 0) {
        kept_.erase(NameOf(call.Text(0)));
        kept_[NameOf(call.Text(1))] = shown_[NameOf(call.Text(1))];
      }
    }
    if (call.row == "DeleteFileW") shown_.erase(NameOf(call.Text(0)));
    if (call.row == "CloseHandle") open_.erase(call.Number(0));
#else
    if (call.row == "open") {
      Open(call.result, NameOf(call.Text(0)), (call.Number(1) & O_CREAT) != 0, (call.Number(1) & O_DIRECTORY) != 0);
    }
    if (call.row == "write") Write(call.Number(0), call.bytes);
    if (call.row == "fsync") Sync(call.Number(0));
    if (call.row == "rename") Move(NameOf(call.Text(0)), NameOf(call.Text(1)));
    if (call.row == "renameat2") Move(NameOf(call.Text(1)), NameOf(call.Text(3)));
    if (call.row == "link") shown_[NameOf(call.Text(1))] = shown_.at(NameOf(call.Text(0)));
    if (call.row == "unlink") shown_.erase(NameOf(call.Text(0)));
    if (call.row == "close") open_.erase(call.Number(0));
#endif
  }

  // What is on the disk: name and content.
  std::map<std::string, std::string> AfterPowerLoss() const {
    std::map<std::string, std::string> files;
    for (const auto& [name, file] : kept_) files[name] = files_[file].kept;
    return files;
  }

 private:
  struct File {
    std::string shown, kept;
  };
  struct Opened {
    int file;  // -1: the folder
    std::size_t offset;
  };

  void Open(std::int64_t handle, const std::string& name, bool creates, bool folder) {
    if (folder) {
      open_[handle] = {-1, 0};
      return;
    }
    auto found = shown_.find(name);
    if (found == shown_.end()) {
      if (!creates) return;
      found = shown_.emplace(name, static_cast<int>(files_.size())).first;
      files_.push_back({});
    }
    open_[handle] = {found->second, 0};
  }
  void Write(std::int64_t handle, const std::string& bytes) {
    Opened& opened = open_.at(handle);
    std::string& shown = files_[opened.file].shown;
    shown.resize(std::max(shown.size(), opened.offset + bytes.size()));
    shown.replace(opened.offset, bytes.size(), bytes);
    opened.offset += bytes.size();
  }
  void Sync(std::int64_t handle) {
    const Opened& opened = open_.at(handle);
    if (opened.file < 0) {
      kept_ = shown_;
    } else {
      files_[opened.file].kept = files_[opened.file].shown;
    }
  }
  void Move(const std::string& from, const std::string& to) {
    shown_[to] = shown_.at(from);
    shown_.erase(from);
  }

  std::vector<File> files_;
  std::map<std::string, int> shown_, kept_;
  std::map<std::int64_t, Opened> open_;
};

TEST(WriterPowerLoss, AtEveryCallTheDiskHoldsOldOrNewWholeAndAWriteDoneLasts) {
  std::string tried;
  for (const WriterCase which : keyfold_test::kWriterCases) {
    WriterScene scene(which);
    const std::map<std::string, std::string> before = scene.Files();
    const SystemCallSpy spy;
    const keyfold_test::WriterOutcome outcome = scene.Run();
    const std::vector<SystemCall>& calls = spy.Journal();
    const std::string target = hostkit::paths::FromFileSystem(scene.Target().filename());
    // The power lost before call k, for every k, and after the last.
    for (std::size_t k = 0; k <= calls.size(); ++k) {
      SCOPED_TRACE(std::string(Describe(which)) + ": power lost before call " + std::to_string(k) + " of " +
                   spy.RowNames());
      Disk disk(before);
      for (std::size_t i = 0; i < k; ++i) disk.Apply(calls[i]);
      const std::map<std::string, std::string> kept = disk.AfterPowerLoss();
      const auto found = kept.find(target);
      const std::string text = found == kept.end() ? "(none)" : found->second;
      ExpectOldOrNew(scene, text);
      if (k == calls.size() && which != WriterCase::kCleanup && outcome.written) {
        EXPECT_EQ(text, WriterScene::kNew);
      }
      for (const char* name : keyfold_test::kPersonsHiddenFiles) {
        if (before.count(name) != 0) { EXPECT_EQ(kept.at(name), WriterScene::kPersons); }
      }
    }
    tried += std::string(tried.empty() ? "" : "; ") + Describe(which) + ": " + std::to_string(calls.size() + 1);
  }
  std::cout << "power losses tried, before each call and after the last: " << tried << "\n";
}

}  // namespace
