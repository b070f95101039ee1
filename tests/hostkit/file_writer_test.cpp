// The host's one writer and its whole-file reads: what is planted at a name
// the host writes is replaced or refused, never written through; permissions
// are kept; temporaries never outlive a write, and those a killed writer
// left are cleaned without touching a live one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "hostkit/windows_headers.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "hostkit/file_writer.h"
#include "hostkit/path_rules.h"
#include "hostkit/platform.h"
#include "hostkit/set_file_format.h"
#include "hostkit/utf8.h"
#include "hostkit/whole_file.h"
#include "tests/hostkit/system_call_spy.h"
#include "tests/support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using hostkit::ExistingTarget;
using keyfold_test::ReadBytes;
using keyfold_test::TempFolder;
using keyfold_test::WriteBytes;

// Goes through FromFileSystem, so the name comes back as UTF-8 and can be compared with the string
// literals below on Windows too, where a path holds UTF-16.
std::string NameOf(const fs::path& file) { return hostkit::paths::FromFileSystem(file.filename()); }

// A directory listing has no set order, so the names are sorted before a test compares them with a
// list. Names with a leading dot are listed as well, which is how a temporary left behind shows up
// in these comparisons. A folder that does not exist throws and so fails the test.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(NameOf(entry.path()));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileWriter, WritesANewFileAndReplacesAnOldOneWholeLeavingNothingBeside) {
  TempFolder folder;
  const fs::path target = folder.Path() / "a.shortcut";
  std::error_code error;
  ASSERT_TRUE(hostkit::WriteWholeFile(target, "first", ExistingTarget::kReplace, error)) << error.message();
  // The second write meets the file made by the first, so the two calls cover a free name and a
  // taken one with the same arguments.
  ASSERT_TRUE(hostkit::WriteWholeFile(target, "second", ExistingTarget::kReplace, error)) << error.message();
  EXPECT_EQ(ReadBytes(target), "second");
  // Keeping: an existing target fails the write and stays as it was.
  EXPECT_FALSE(hostkit::WriteWholeFile(target, "third", ExistingTarget::kKeep, error));
  // Comparing with std::errc goes through the portable error conditions, so the same line holds
  // whether the code came from errno or from a Windows error.
  EXPECT_EQ(error, std::errc::file_exists);
  EXPECT_EQ(ReadBytes(target), "second");
  // Keeping refuses a taken name and nothing else: with the name free, the write goes through as
  // with kReplace.
  ASSERT_TRUE(hostkit::WriteWholeFile(folder.Path() / "b", "new", ExistingTarget::kKeep, error)) << error.message();
  // The whole folder is compared, so a temporary from any of the four writes, the refused one
  // included, would appear as an extra name.
  EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"a.shortcut", "b"}));
}

TEST(FileWriter, FolderAtTheTargetIsRefusedAndAMissingFolderGivesItsReason) {
  TempFolder folder;
  // The folder in the way is not empty, so the check on "inside" further down would notice if a
  // write had cleared it away to make room.
  fs::create_directories(folder.Path() / "taken" / "inside");
  std::error_code error;
  for (const ExistingTarget existing : {ExistingTarget::kReplace, ExistingTarget::kKeep}) {
    EXPECT_FALSE(hostkit::WriteWholeFile(folder.Path() / "taken", "x", existing, error));
    // Both modes give the folder as the reason. Under kKeep this matters, as the name is taken too
    // and file_exists would hide what is there.
    EXPECT_EQ(error, std::errc::is_a_directory);
  }
  // The parent "no" is missing. The writer reports that and does not make the folder, which the
  // listing at the end confirms.
  EXPECT_FALSE(hostkit::WriteWholeFile(folder.Path() / "no" / "x", "x", ExistingTarget::kReplace, error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_TRUE(fs::is_directory(folder.Path() / "taken" / "inside"));
  EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"taken"}));
}

// A temporary's name fits 255 bytes of UTF-8 (Linux, and a Linux disk
// under Wine or on a share) and 255 UTF-16 units (NTFS), whatever the
// target's letters, and is still known for one.
TEST(FileWriter, TemporaryNamesFitEveryFileSystemWhateverTheTargetsName) {
  std::string japanese;
  for (int i = 0; i < 82; ++i) japanese += "作";  // 246 bytes, 82 UTF-16 units
  std::string wide;
  for (int i = 0; i < 60; ++i) wide += "\U0001F600";  // 240 bytes, 120 UTF-16 units
  // With ".shortcut" adding 9 bytes, the first name is 246 + 9 = 255 bytes long, so nothing can be
  // added without shortening it. The second cuts at 243 bytes, which is 81 whole characters, and
  // adds one ASCII letter, giving 253. The third is 240 + 9 = 249 bytes but 129 UTF-16 units. The
  // last two are 255 bytes each.
  for (const std::string& target : {japanese + ".shortcut", japanese.substr(0, 243) + "a.shortcut",
                                    wide + ".shortcut", std::string(255, 'x'), "\xC3\xA9" + std::string(253, 'y')}) {
    SCOPED_TRACE(target);
    const std::string name = NameOf(hostkit::TemporaryNameBeside(fs::path("sets") / hostkit::paths::ToFileSystem(target)));
    // size() counts bytes of UTF-8; the next check counts UTF-16 units of the same name. One limit
    // does not stand in for the other: 82 of the Japanese letters are 246 bytes but 82 units.
    EXPECT_LE(name.size(), 255u);
    EXPECT_LE(hostkit::paths::ToFileSystem(name).u16string().size(), 255u);
    // A name shortened in the middle of a three- or four-byte character would no longer be UTF-8,
    // so the cut has to fall between characters.
    EXPECT_TRUE(hostkit::IsUtf8(name));
    // The recogniser is given the name alone, without the target. The check must therefore be
    // computable from what is left of a shortened name, not from the full target name.
    EXPECT_TRUE(hostkit::IsWritersTemporaryName(name)) << name;
  }
}

TEST(FileWriter, TemporaryNamesCarryACheckSoThatNoPersonsFileLooksLikeOne) {
  const fs::path folder = fs::path("sets");
  const std::string made = NameOf(hostkit::TemporaryNameBeside(folder / "a.shortcut"));
  const std::string other = NameOf(hostkit::TemporaryNameBeside(folder / "b.shortcut"));
  // Everything from ".tmp-" on: the tag and the check. It is put behind another target's name
  // below to show that the check covers the name in front of it.
  const std::string suffix = made.substr(made.find(".tmp-"));
  std::string wrongCheck = made;
  // Replaces the last digit by one that surely differs: '0' becomes '1' and anything else becomes
  // '0'. The same trick is used for the tag.
  wrongCheck.back() = wrongCheck.back() == '0' ? '1' : '0';
  std::string wrongTag = made;
  // The 5 is the length of ".tmp-", so this changes the first digit behind it and leaves the check
  // at the end as it was.
  wrongTag[made.find(".tmp-") + 5] = wrongTag[made.find(".tmp-") + 5] == '0' ? '1' : '0';
  std::string upper = made;
  // Raises just the part behind ".tmp-", so the target's name stays the same and letter case is
  // the one difference. If the digits happen to hold no letter, the result equals the real name;
  // the table then uses the name with "-" added, as a real name could not be expected to fail.
  std::transform(upper.begin() + long(made.find(".tmp-")) + 5, upper.end(), upper.begin() + long(made.find(".tmp-")) + 5,
                 [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
  const struct {
    std::string name;
    bool temporary;
  } cases[] = {
      {made, true},
      {other, true},
      {NameOf(hostkit::TemporaryNameBeside(folder / hostkit::paths::ToFileSystem("Réglage ü 日本.shortcut"))), true},
      {NameOf(hostkit::TemporaryNameBeside(folder / std::string(250, 'x'))), true},  // its name cut short
      {".my notes.tmp-0000000000000000", false},   // a person's, in an earlier build's pattern
      {".prefs backup.copy-1.tmp", false},         // a person's, in the earliest builds' pattern
      {".a.shortcut.tmp-0123456789abcdef", false},  // an earlier build's: no check
      {wrongCheck, false},
      {wrongTag, false},
      {upper == made ? made + "-" : upper, false},  // the digits are lowercase
      {".b.shortcut" + suffix, false},  // another target's name with a's tag and check
      {made.substr(1), false},          // not hidden
      {"." + suffix, false},            // no target's name
      {made + "x", false},
  };
  // The name is printed on a failure because the tags in the made names are not fixed in the test,
  // so the row could not be told from the source alone.
  for (const auto& c : cases) EXPECT_EQ(hostkit::IsWritersTemporaryName(c.name), c.temporary) << c.name;
}

TEST(FileWriter, ManyWritersOfOneTargetLeaveOneWholeVersionAndNoTemporary) {
  TempFolder folder;
  const fs::path target = folder.Path() / "shared.shortcut";
  std::atomic<int> failures{0};
  std::string firstFailure;
  std::mutex failureMutex;
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    // The number w is captured by value because the loop changes it while the threads run; the
    // rest is shared by reference and outlives them, as they are joined below.
    writers.emplace_back([&, w] {
      // Each writer has its own letter and its own length: 4096 of 'a', 5096 of 'b', 6096 of 'c'
      // and 7096 of 'd'. A file mixed from two writers, or cut short, then breaks the letter check
      // or the length check.
      const std::string content(4096 + w * 1000, char('a' + w));
      for (int i = 0; i < 50; ++i) {
        std::error_code error;
        // The counter is raised only when the write failed, by the order of &&. The thread that
        // finds it at 0 is the one that stores its message, so later failures do not overwrite the
        // first.
        if (!hostkit::ReplaceFileAtomically(target, content, error) && failures++ == 0) {
          std::lock_guard<std::mutex> lock(failureMutex);
          firstFailure = error.message();
        }
        // A cleanup running alongside must never take a live temporary.
        hostkit::RemoveLeftoverTemporaries(folder.Path());
      }
    });
  }
  // All writers must have ended before the counter, the message and the file are read; the message
  // is read below without taking the mutex.
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0) << firstFailure;
  const std::string content = ReadBytes(target);
  // Stops the test here if the file is empty, since the next checks take its first letter.
  ASSERT_FALSE(content.empty());
  // Rebuilds the file from its first letter and its length, so a single byte from another writer
  // makes the two differ.
  EXPECT_EQ(content, std::string(content.size(), content[0]));
  // Works back from the letter to the length its writer used: a file of 'c' must hold 4096 + 2 *
  // 1000 = 6096 bytes.
  EXPECT_EQ(content.size(), 4096u + std::size_t(content[0] - 'a') * 1000);
  EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"shared.shortcut"}));
}

TEST(WholeFileRead, RefusesFoldersAndFilesLargerThanTheLimit) {
  TempFolder folder;
  // One byte over the limit of 100, beside a file of exactly 100: the limit itself is still
  // allowed.
  WriteBytes(folder.Path() / "big", std::string(101, 'x'));
  WriteBytes(folder.Path() / "fits", std::string(100, 'x'));
  fs::create_directories(folder.Path() / "dir");
  const hostkit::WholeFileRead big = hostkit::ReadRegularFile(folder.Path() / "big", 100);
  EXPECT_FALSE(big.content);
  // The size found is reported, not the limit, so that the reason can tell the reader both
  // numbers.
  EXPECT_EQ(big.tooLarge, 101u);
  EXPECT_EQ(big.Reason("set file", 100), "larger than a set file can be (101 bytes; at most 100)");
  // The content is compared directly as an optional: a refused read holds no value, compares
  // unequal and fails the check without being dereferenced.
  EXPECT_EQ(hostkit::ReadRegularFile(folder.Path() / "fits", 100).content, std::string(100, 'x'));
  EXPECT_EQ(hostkit::ReadRegularFile(folder.Path() / "dir", 100).error, std::errc::is_a_directory);
  EXPECT_EQ(hostkit::ReadRegularFile(folder.Path() / "none", 100).error, std::errc::no_such_file_or_directory);
}

// Sets the time `file` was written last back by `age`.
void SetBack(const fs::path& file, std::chrono::seconds age) {
  // Counts from the file's own time, not from the clock, so a second call on the same file would
  // make it older still.
  fs::last_write_time(file, fs::last_write_time(file) - age);
}

// One minute beyond the age at which a leftover may go, so that no result hangs on the exact
// boundary or on how finely a file system stores times.
constexpr std::chrono::seconds kOldEnough = hostkit::kLeftoverTemporaryAge + std::chrono::minutes(1);

TEST(LeftoverTemporaries, OnlyTheWritersOwnAreRemovedAndOnlyOnceOldEnough) {
  TempFolder root;
  const fs::path folder = root.Path() / "sets";
  fs::create_directories(folder);
  const fs::path leftover = hostkit::TemporaryNameBeside(folder / hostkit::paths::ToFileSystem("Réglage.shortcut"));
  WriteBytes(leftover, "left by a killed writer");
  // Listed in sorted order, because the vector is compared below with the sorted result of
  // NamesIn.
  const std::vector<std::string> persons = {".a.shortcut.tmp-0123456789abcdef", ".my notes.tmp-0000000000000000",
                                            ".prefs backup.copy-1.tmp"};
  for (const std::string& name : persons) {
    WriteBytes(folder / hostkit::paths::ToFileSystem(name), "a person's file");
    // These files are made old enough to be removed, so their names are the one thing that keeps
    // them.
    SetBack(folder / hostkit::paths::ToFileSystem(name), kOldEnough);
  }
  // As young as a live writer's, which a host that cannot see its lock
  // (Windows under Wine beside a Linux host) must leave alone.
  EXPECT_EQ(hostkit::RemoveLeftoverTemporaries(folder), 0u);
  EXPECT_TRUE(fs::exists(leftover));
  SetBack(leftover, kOldEnough);
  // Nothing but the leftover's age has changed since the call that removed nothing. The count
  // returned is the number of files removed, and the persons' files add nothing to it.
  EXPECT_EQ(hostkit::RemoveLeftoverTemporaries(folder), 1u);
  EXPECT_EQ(NamesIn(folder), persons);
#ifdef _WIN32
  // A writer at work holds its temporary open, sharing nothing.
  const fs::path held = hostkit::TemporaryNameBeside(folder / "b.shortcut");
  // The share mode 0 lets no other open of the file succeed while this handle lives, and
  // CREATE_NEW fails if the name is already taken.
  const HANDLE file = CreateFileW(held.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME written;
  GetSystemTimeAsFileTime(&written);
  // FILETIME comes as two 32-bit halves. The union joins them into one 64-bit number, so that the
  // subtraction borrows correctly across the halves.
  ULARGE_INTEGER time{{written.dwLowDateTime, written.dwHighDateTime}};
  // FILETIME counts in steps of 100 nanoseconds, which makes 10,000,000 to the second.
  time.QuadPart -= static_cast<ULONGLONG>(kOldEnough.count()) * 10'000'000;
  written = FILETIME{time.LowPart, time.HighPart};
  // The time is set through the handle that is already open, since the file is shared with nobody
  // and could not be opened a second time for it.
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
  // The file is now old enough and carries a writer's name, so the open handle alone keeps it.
  // Once it is closed, the same call removes the file.
  EXPECT_EQ(hostkit::RemoveLeftoverTemporaries(folder), 0u);
  CloseHandle(file);
  EXPECT_EQ(hostkit::RemoveLeftoverTemporaries(folder), 1u);
  EXPECT_EQ(NamesIn(folder), persons);
#endif
}

// Past the length the classic Windows file functions take (MAX_PATH),
// where only the extended-length form reaches.
TEST(FileWriter, WritesReadsAndCleansUpInAFolderWhosePathIsLongerThanMaxPath) {
  TempFolder root;
  // Each turn of the loop adds a part of 40 letters and a separator until the path has at least
  // 300 bytes, beyond the 260 of MAX_PATH. Every added part stays far below the limit for a single
  // name.
  fs::path folder = root.Path();
  while (hostkit::paths::FromFileSystem(folder).size() < 300) folder /= "a-folder-name-of-forty-letters-and-digit";
  fs::create_directories(folder);
  const fs::path target = folder / hostkit::paths::ToFileSystem("Été modèle.shortcut");
  std::error_code error;
  // The first write keeps and the second replaces, so both ways of putting the finished file in
  // place are tried with the long path.
  ASSERT_TRUE(hostkit::WriteWholeFile(target, "first", ExistingTarget::kKeep, error)) << error.message();
  ASSERT_TRUE(hostkit::ReplaceFileAtomically(target, "second", error)) << error.message();
  EXPECT_EQ(hostkit::ReadRegularFile(target, 100).content, "second");
  const fs::path leftover = hostkit::TemporaryNameBeside(folder / "x.shortcut");
  WriteBytes(leftover, "left by a killed writer");
  {
    // Here the leftover's own time is left alone and the age is given to ClockAhead instead. The
    // block ends its life right after the cleanup, before the checks that follow.
    const keyfold_test::ClockAhead later(kOldEnough);
    EXPECT_EQ(hostkit::RemoveLeftoverTemporaries(folder), 1u);
  }
  EXPECT_FALSE(fs::exists(leftover));
  std::vector<std::string> listed;
  std::error_code listError;
  // Each name arrives as a string_view and is copied into a string, so that the list can be read
  // after the listing is over.
  EXPECT_TRUE(hostkit::platform::ListFolderEntries(
      folder, [&](std::string_view name, bool, bool) { listed.emplace_back(name); }, listError))
      << listError.message();
  EXPECT_EQ(listed, (std::vector<std::string>{"Été modèle.shortcut"}));
}

TEST(ExtendedLengthForm, GivenOnlyToAbsolutePathsTooLongForTheClassicFunctions) {
  // At 300 units this part alone passes every classic limit, so each row that uses it is too long
  // whatever else it holds.
  const std::string longPart(300, 'n');
  // An absolute path of `units` UTF-16 units. CreateDirectoryW takes at most
  // 247 (MAX_PATH less the zero and room for an 8.3 name), the shortest
  // limit of the classic functions, so 248 to 259 units, which the others
  // take, need the extended form too.
  const auto ofLength = [](std::size_t units) { return "C:\\" + std::string(units - 3, 'n'); };
  // The rows at 247 and 248 units stand on both sides of the boundary. For a share, the two
  // leading backslashes give way to the extended prefix with UNC. In the row with "/./x/../", the
  // "." goes, "x" and ".." cancel out and the slashes turn round. A path already in extended form
  // gets no second prefix, and a relative one stays as it is, since the form takes absolute paths
  // only.
  const struct {
    std::string given;
    std::string expected;  // on Windows; POSIX keeps every path as it is
  } cases[] = {
      {"C:\\short\\a.shortcut", "C:\\short\\a.shortcut"},
      {ofLength(247), ofLength(247)},
      {ofLength(248), "\\\\?\\" + ofLength(248)},
      {ofLength(259), "\\\\?\\" + ofLength(259)},
      {ofLength(260), "\\\\?\\" + ofLength(260)},
      {"C:\\" + longPart + "\\a.shortcut", "\\\\?\\C:\\" + longPart + "\\a.shortcut"},
      // The system takes the extended form as it stands: no '/' for '\', no
      // "." or ".." resolved.
      {"C:/" + longPart + "/./x/../Ελλάδα.shortcut", "\\\\?\\C:\\" + longPart + "\\Ελλάδα.shortcut"},
      {"\\\\server\\share\\" + longPart, "\\\\?\\UNC\\server\\share\\" + longPart},
      {"//server/share/x/../" + longPart, "\\\\?\\UNC\\server\\share\\" + longPart},
      {"\\\\?\\C:\\" + longPart, "\\\\?\\C:\\" + longPart},
      {longPart + "\\relative", longPart + "\\relative"},
  };
  for (const auto& c : cases) {
    const fs::path form = hostkit::platform::ExtendedLengthForm(hostkit::paths::ToFileSystem(c.given));
    // On POSIX a backslash is an ordinary letter of a name and there is no such length form, so
    // every row must come back exactly as given.
    const std::string expected = hostkit::kPlatformPathStyle == hostkit::PathStyle::kWindows ? c.expected : c.given;
    EXPECT_EQ(hostkit::paths::FromFileSystem(form), expected) << c.given;
  }
}

#ifndef _WIN32

// Uses lstat, so a link is judged itself and not by what it points to. The mask drops the file
// type and keeps the permission bits with setuid, setgid and sticky.
mode_t ModeOf(const fs::path& file) {
  struct stat status {};
  ::lstat(file.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(FileWriter, ReplacingKeepsThePermissionsOfTheReplacedFile) {
  TempFolder folder;
  const fs::path target = folder.Path() / "set.shortcut";
  // The mode 0444 is the telling one: an ordinary user cannot open that file for writing, yet the
  // replacement must succeed and the new file must be read-only again.
  for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0444), mode_t(0755)}) {
    // The file of the turn before may be read-only, so it is removed rather than written over. On
    // the first turn there is nothing to remove, which is no error.
    fs::remove(target);
    WriteBytes(target, "old");
    // Set with chmod because a mode given when a file is created is reduced by the umask, while
    // chmod sets it exactly.
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    std::error_code error;
    ASSERT_TRUE(hostkit::ReplaceFileAtomically(target, "new", error)) << error.message();
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(ModeOf(target), mode) << std::oct << mode;
  }
  // A new file gets 0666 less the umask.
  const mode_t mask = ::umask(027);
  std::error_code error;
  ASSERT_TRUE(hostkit::ReplaceFileAtomically(folder.Path() / "fresh", "x", error));
  ::umask(mask);
  EXPECT_EQ(ModeOf(folder.Path() / "fresh"), mode_t(0640));
}

// What is planted at the target, and what each kind of write then does.
enum class Planted { kLinkToOutside, kDanglingLink, kLinkLoop, kFifo };

TEST(FileWriter, PlantedTargetsAreReplacedOrRefusedNeverWrittenThrough) {
  const struct {
    Planted planted;
    const char* what;
    bool replaced;  // else refused, "not a regular file"
  } cases[] = {
      {Planted::kLinkToOutside, "a link to a file outside", true},
      {Planted::kDanglingLink, "a dangling link", true},
      {Planted::kLinkLoop, "a link loop", true},
      {Planted::kFifo, "a FIFO", false},
  };
  for (const auto& c : cases) {
    for (const ExistingTarget existing : {ExistingTarget::kReplace, ExistingTarget::kKeep}) {
      // Each pairing of a planted thing and a mode gets a fresh folder, because a write that
      // replaces destroys what was planted.
      TempFolder root;
      const fs::path outside = root.Path() / "outside.txt";
      WriteBytes(outside, "outside");
      const fs::path folder = root.Path() / "sets";
      fs::create_directories(folder);
      const fs::path target = folder / "x.shortcut";
      switch (c.planted) {
        case Planted::kLinkToOutside: fs::create_symlink(outside, target); break;
        case Planted::kDanglingLink: fs::create_symlink(root.Path() / "nothing", target); break;
        // The link names itself, so anything that follows it fails. Replacing it works only if the
        // name is handled without being followed.
        case Planted::kLinkLoop: fs::create_symlink(target, target); break;
        case Planted::kFifo: ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0); break;
      }
      std::error_code error;
      const bool written = hostkit::WriteWholeFile(target, "new", existing, error);
      const bool keep = existing == ExistingTarget::kKeep;
      // Of the eight pairings three write: the three kinds of link under kReplace. The FIFO is
      // refused in both modes, and kKeep refuses everything planted here.
      EXPECT_EQ(written, c.replaced && !keep) << c.what << " " << keep;
      if (written) {
        // symlink_status looks at the name itself. If the write had gone through the link, the
        // name would still be a link and this would fail, even though reading it gave the new
        // content.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << c.what;
        EXPECT_EQ(ReadBytes(target), "new") << c.what;
      } else if (c.replaced) {
        // Under kKeep a link counts as an existing target even when it is dangling or loops, where
        // a test that follows links would find no file.
        EXPECT_EQ(error, std::errc::file_exists) << c.what;
      } else {
        // The FIFO gives the same reason in both modes, so under kKeep its kind is reported and
        // not merely that the name is taken.
        EXPECT_EQ(error.message(), "not a regular file") << c.what;
      }
      EXPECT_EQ(ReadBytes(outside), "outside") << c.what;
      EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"x.shortcut"})) << c.what;
    }
  }
}

TEST(WholeFileRead, FifoIsRefusedWithoutWaitingAndASparseGiantUnread) {
  TempFolder folder;
  const fs::path fifo = folder.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opened without blocking: no writer ever comes, and the read still ends.
  const hostkit::WholeFileRead read = hostkit::ReadRegularFile(fifo, 100);
  EXPECT_FALSE(read.content);
  EXPECT_EQ(read.Reason("set file", 100), "not a regular file");
  const fs::path giant = folder.Path() / "giant";
  WriteBytes(giant, "");
  // Sets the length to 4 GiB without writing data, so a file system with sparse files stores
  // almost nothing. The size, 2 to the power of 32, does not fit in 32 bits and would be reported
  // as 0 if it were cut to them.
  fs::resize_file(giant, std::uintmax_t(1) << 32);
  const hostkit::WholeFileRead big = hostkit::ReadRegularFile(giant, hostkit::kMaxSetFileBytes);
  EXPECT_FALSE(big.content);
  EXPECT_EQ(big.tooLarge, std::uintmax_t(1) << 32);
}

TEST(LeftoverTemporaries, OnlyDeadRegularTemporariesAreRemoved) {
  TempFolder root;
  const fs::path folder = root.Path() / "sets";
  fs::create_directories(folder);
  const fs::path outside = root.Path() / "outside.txt";
  WriteBytes(outside, "outside");
  // Makes a name and no file; each test object is then created at its name by the calls below.
  const auto temporary = [&](const char* target) { return hostkit::TemporaryNameBeside(folder / target); };
  const fs::path dead = temporary("a.shortcut");
  WriteBytes(dead, "left by a killed writer");
  WriteBytes(folder / "a.shortcut", "a set");
  WriteBytes(folder / ".hidden.shortcut", "someone's hidden set");
  // All three carry a genuine writer's name, so it is their kind, not their name, that sets them
  // apart from the dead temporary.
  const fs::path link = temporary("b.shortcut"), dir = temporary("c.shortcut"), fifo = temporary("d.shortcut");
  fs::create_symlink(outside, link);
  fs::create_directory(dir);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A writer at work holds its temporary locked.
  const fs::path live = temporary("e.shortcut");
  WriteBytes(live, "being written");
  // The link is left out because last_write_time follows links and would change the time of the
  // file outside.
  for (const fs::path& file : {dead, dir, fifo, live}) SetBack(file, kOldEnough);
  const int fd = ::open(live.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // A flock belongs to the open file description, so a second open of the file conflicts with it
  // even inside the same process. That lets this test play the writer at work. Closing the one
  // descriptor lets the lock go.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  // The one removed is the dead temporary. The live one is just as old and just as regular, and
  // differs by its lock.
  EXPECT_EQ(hostkit::RemoveLeftoverTemporaries(folder), 1u);
  std::vector<std::string> left = {NameOf(link), NameOf(dir), NameOf(fifo), NameOf(live), ".hidden.shortcut",
                                   "a.shortcut"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(NamesIn(folder), left);
  EXPECT_EQ(ReadBytes(outside), "outside");
  ::close(fd);
  // Once its writer is gone, the live one is a leftover too.
  EXPECT_EQ(hostkit::RemoveLeftoverTemporaries(folder), 1u);
  EXPECT_FALSE(fs::exists(live));
  // A folder that does not exist counts as having nothing to clean, and the call returns normally.
  EXPECT_EQ(hostkit::RemoveLeftoverTemporaries(root.Path() / "none"), 0u);
}

#endif

}  // namespace
