// The lock of a folder between hosts (folder_writer.h, HeldFolder::Lock):
// one holder at a time, a second one waiting as long as it is told and no
// longer, nothing left in the folder once it is let go, and a lock that
// cannot be made told at once, not waited for.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "hostkit/folder_writer.h"
#include "tests/hostkit/system_call_spy.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include "hostkit/windows_headers.h"
#endif

namespace keyfold_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(FolderLock, HasOneHolderAtATimeAndLeavesNothingBehind) {
  TempFolder folder;
  std::error_code error;
  hostkit::HeldFolder first = hostkit::HeldFolder::Lock(folder.Path(), 1s, error);
  ASSERT_TRUE(first.Held()) << error.message();

  const auto start = std::chrono::steady_clock::now();
  const hostkit::HeldFolder second = hostkit::HeldFolder::Lock(folder.Path(), 200ms, error);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(second.Held());
  EXPECT_EQ(error, std::errc::timed_out);
  EXPECT_GE(waited, 200ms);
  EXPECT_LT(waited, 5s);

  first.Release();
  error.clear();
  hostkit::HeldFolder third = hostkit::HeldFolder::Lock(folder.Path(), 1s, error);
  EXPECT_TRUE(third.Held()) << error.message();
  third.Release();
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

#ifdef _WIN32
// A folder that lets nobody make the lock file (no permission) holds no
// other host's lock: said at once, with the system's reason.
TEST(FolderLock, ALockFileThatCannotBeMadeIsToldAtOnce) {
  TempFolder folder;
  std::error_code error;
  hostkit::HeldFolder lock;
  const auto start = std::chrono::steady_clock::now();
  {
    const SystemCallSpy spy([](std::string_view row, std::size_t) {
      return row == "CreateFileW" ? Step::Fail(ERROR_ACCESS_DENIED) : Step::Call();
    });
    lock = hostkit::HeldFolder::Lock(folder.Path(), 5s, error);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(error, std::errc::permission_denied) << error.message();
}
#endif

}  // namespace
}  // namespace keyfold_test
