// The file writer's promises seen at its system calls, through the rows of
// hostkit/system_calls.h: the flags each call passes, their order, and what
// a write makes of each call failing in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "hostkit/file_writer.h"
#include "hostkit/path_rules.h"
#include "tests/hostkit/row_errors.h"
#include "tests/hostkit/system_call_spy.h"
#include "tests/hostkit/writer_cases.h"
#include "tests/support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using keyfold_test::Describe;
using keyfold_test::Step;
using keyfold_test::SystemCall;
using keyfold_test::SystemCallSpy;
using keyfold_test::WriterCase;
using keyfold_test::WriterScene;
using keyfold_test::ErrorsOf;
using keyfold_test::SameReason;

using Journal = std::vector<SystemCall>;
using Call = Journal::const_iterator;

std::string NameOf(const std::string& path) {
  return hostkit::paths::FromFileSystem(hostkit::paths::ToFileSystem(path).filename());
}

bool NamesTemporary(const std::string& path) { return hostkit::IsWritersTemporaryName(NameOf(path)); }

// The platform's words for the calls the writer's promises are about.
#ifdef _WIN32
bool CreatesTemporary(const SystemCall& call) { return call.row == "CreateFileW" && NamesTemporary(call.Text(0)); }
bool IsExclusive(const SystemCall& create) { return create.Number(4) == CREATE_NEW && create.Number(2) == 0; }
bool IsMoveRow(std::string_view row) { return row == "MoveFileExW"; }
bool SyncsFile(const SystemCall& call, std::int64_t file) {
  return call.row == "FlushFileBuffers" && call.Number(0) == file && !call.failed;
}
bool MovesWithoutReplacing(const SystemCall& move) { return (move.Number(2) & MOVEFILE_REPLACE_EXISTING) == 0; }
// MOVEFILE_WRITE_THROUGH: the move returns once it is on the disk, which
// is the folder's sync.
Call FolderSyncAfter(Call move, Call end) { return (move->Number(2) & MOVEFILE_WRITE_THROUGH) != 0 ? move : end; }
#else
bool CreatesTemporary(const SystemCall& call) {
  return call.row == "open" && (call.Number(1) & O_CREAT) != 0 && NamesTemporary(call.Text(0));
}
bool IsExclusive(const SystemCall& open) {
  return (open.Number(1) & (O_CREAT | O_EXCL | O_NOFOLLOW)) == (O_CREAT | O_EXCL | O_NOFOLLOW);
}
bool IsMoveRow(std::string_view row) { return row == "rename" || row == "renameat2" || row == "link"; }
bool SyncsFile(const SystemCall& call, std::int64_t fd) {
  return call.row == "fsync" && call.Number(0) == fd && !call.failed;
}
bool MovesWithoutReplacing(const SystemCall& move) {
  return (move.row == "renameat2" && (move.Number(4) & RENAME_NOREPLACE) != 0) || move.row == "link";
}
Call FolderSyncAfter(Call move, Call end) {
  const Call open = std::find_if(move, end, [](const SystemCall& call) {
    return call.row == "open" && (call.Number(1) & O_DIRECTORY) != 0 && !call.failed;
  });
  if (open == end) return end;
  return std::find_if(open, end, [&](const SystemCall& call) { return SyncsFile(call, open->result); });
}
#endif

bool IsMove(const SystemCall& call) { return IsMoveRow(call.row); }

TEST(WriterCalls, TemporaryIsExclusiveSyncedBeforeItsMoveAndTheFolderAfter) {
  for (const WriterCase which : keyfold_test::kWriteCases) {
    SCOPED_TRACE(Describe(which));
    WriterScene scene(which);
    SystemCallSpy spy;
    const keyfold_test::WriterOutcome outcome = scene.Run();
    ASSERT_TRUE(outcome.written) << outcome.error.message();
    const Journal& calls = spy.Journal();
    const Call create = std::find_if(calls.begin(), calls.end(), CreatesTemporary);
    ASSERT_NE(create, calls.end()) << spy.RowNames();
    EXPECT_TRUE(IsExclusive(*create));
    const Call move = std::find_if(create, calls.end(), IsMove);
    ASSERT_NE(move, calls.end()) << spy.RowNames();
    EXPECT_EQ(move->Text(move->row == "renameat2" ? 1 : 0), create->Text(0));
    EXPECT_EQ(MovesWithoutReplacing(*move), which == WriterCase::kKeepNew) << move->row;
    EXPECT_NE(std::find_if(create, move, [&](const SystemCall& call) { return SyncsFile(call, create->result); }),
              move)
        << spy.RowNames();
    EXPECT_NE(FolderSyncAfter(move, calls.end()), calls.end()) << spy.RowNames();
  }
}

// A file put at the target between the writer's check and its move, by
// someone else, is never replaced by a write that keeps existing files.
TEST(WriterCalls, KeepNeverReplacesAFileMadeJustBeforeTheMove) {
  struct Fallback {
    const char* what;
    int renameError;  // how renameat2 answers where there is none, so that a link is made; 0: it works
  };
  for (const Fallback fallback : {Fallback{"a rename that never replaces", 0},
                                  Fallback{"a link, on a file system without the rename", EINVAL},
                                  Fallback{"a link, on a kernel without the rename", ENOSYS}}) {
    SCOPED_TRACE(fallback.what);
    WriterScene scene(WriterCase::kKeepNew);
    const std::string theirs = "someone else's\n";
    SystemCallSpy spy([&](std::string_view row, std::size_t) {
      if (!IsMoveRow(row)) return Step::Call();
      if (!fs::exists(scene.Target())) keyfold_test::WriteBytes(scene.Target(), theirs);
#ifndef _WIN32
      if (fallback.renameError != 0 && row == "renameat2") return Step::Fail(fallback.renameError);
#endif
      return Step::Call();
    });
    const keyfold_test::WriterOutcome outcome = scene.Run();
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.error, std::errc::file_exists) << outcome.error.message();
    EXPECT_EQ(scene.TargetText(), theirs);
    EXPECT_EQ(scene.Names(), scene.NamesAfter()) << spy.RowNames();
#ifdef _WIN32
    break;  // MoveFileExW is the one way
#endif
  }
}

// ---- every call failing in turn ---------------------------------------------------

// How a write or cleanup answers one call failing.
enum class Answer {
  kAsIfNoneFailed,    // made again (EINTR), another name, a fallback, or no harm
  kNote,              // written, with a note (an owner not kept)
  kFails,             // not written, for that reason; nothing changed
  kFailsInPlace,      // not written, for that reason; the new content is in place
  kLeftoverKept,      // the cleanup leaves the leftover
  kLeftoverEither,    // the cleanup may or may not have listed it
};

#ifdef _WIN32
Answer AnswerTo(WriterCase which, const std::string& row, bool afterMove, int error) {
  (void)afterMove;
  if (which == WriterCase::kCleanup) {
    if (row == "FindNextFileW") return Answer::kLeftoverEither;
    return Answer::kLeftoverKept;
  }
  // A target whose kind cannot be asked is written as a new one; the move
  // says why where that is wrong.
  if (row == "GetFileAttributesW") return Answer::kAsIfNoneFailed;
  if (row == "CreateFileW" && error == ERROR_FILE_EXISTS) return Answer::kAsIfNoneFailed;  // another name
  // Another writer's move over the same target, for a moment.
  if (row == "MoveFileExW" && (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)) {
    return Answer::kAsIfNoneFailed;
  }
  return Answer::kFails;
}
#else
Answer AnswerTo(WriterCase which, const std::string& row, bool afterMove, int error) {
  // Gone whatever it answers, and after the last use.
  if (row == "close" || row == "closedir") return Answer::kAsIfNoneFailed;
  if (error == EINTR) return Answer::kAsIfNoneFailed;
  if (which == WriterCase::kCleanup) return row == "readdir" ? Answer::kLeftoverEither : Answer::kLeftoverKept;
  if (row == "open" && error == EEXIST && !afterMove) return Answer::kAsIfNoneFailed;  // another name
  // The lock only keeps other hosts' cleanups away, as the age does.
  if (row == "flock") return Answer::kAsIfNoneFailed;
  if (row == "renameat2" && (error == EINVAL || error == ENOSYS)) return Answer::kAsIfNoneFailed;  // a link instead
  if (row == "fchown" && error == EPERM) return Answer::kNote;
  return afterMove ? Answer::kFailsInPlace : Answer::kFails;
}
#endif

// Where the move into place is in a journal, or its end.
std::size_t MoveIndex(const Journal& calls) {
  for (std::size_t i = calls.size(); i-- > 0;) {
    if (IsMove(calls[i]) && !calls[i].failed) return i;
  }
  return calls.size();
}

// One write or cleanup with the call `ordinal` failing with `error`, held
// against what `answer` promises.
void ExpectAnswer(WriterCase which, std::size_t ordinal, int error, Answer answer) {
  WriterScene scene(which);
  const keyfold_test::SystemCallSpy spy(keyfold_test::FailAt(ordinal, error));
  const keyfold_test::WriterOutcome outcome = scene.Run();
  const auto& failed = spy.Journal().at(ordinal);
  SCOPED_TRACE(std::string(Describe(which)) + ": call " + std::to_string(ordinal) + ", " + failed.row +
               ", fails with " + std::to_string(error) + " (" + spy.RowNames() + ")");
  ASSERT_TRUE(failed.planned);
  const bool write = which != WriterCase::kCleanup;
  switch (answer) {
    case Answer::kAsIfNoneFailed:
    case Answer::kNote:
      if (write) {
        EXPECT_TRUE(outcome.written) << outcome.error.message();
        EXPECT_EQ(outcome.note.empty(), answer != Answer::kNote) << outcome.note;
      } else {
        EXPECT_EQ(outcome.removed, 1u);
      }
      EXPECT_EQ(scene.TargetText(), write ? WriterScene::kNew : WriterScene::kOld);
      EXPECT_EQ(scene.Names(), scene.NamesAfter());
      break;
    case Answer::kFails:
    case Answer::kFailsInPlace:
      EXPECT_FALSE(outcome.written);
      EXPECT_TRUE(SameReason(outcome.error, error)) << outcome.error.message();
      EXPECT_EQ(outcome.error.message().find("may not survive a power loss") != std::string::npos,
                answer == Answer::kFailsInPlace)
          << outcome.error.message();
      if (answer == Answer::kFails) {
        EXPECT_EQ(scene.TargetText(), scene.HadOld() ? WriterScene::kOld : "(none)");
        EXPECT_EQ(scene.Names(), scene.NamesBefore());
      } else {
        EXPECT_EQ(scene.TargetText(), WriterScene::kNew);
        EXPECT_EQ(scene.Names(), scene.NamesAfter());
      }
      break;
    case Answer::kLeftoverKept:
    case Answer::kLeftoverEither:
      if (answer == Answer::kLeftoverKept) { EXPECT_EQ(outcome.removed, 0u); }
      EXPECT_EQ(scene.Names(), outcome.removed == 1 ? scene.NamesAfter() : scene.NamesBefore());
      EXPECT_EQ(scene.TargetText(), WriterScene::kOld);
      break;
  }
  if (!write) { EXPECT_TRUE(scene.PersonsFilesKept()); }
}

TEST(WriterCalls, EveryCallFailingInTurnIsAnsweredWithItsReasonAndLosesNothing) {
  std::string tried;
  for (const WriterCase which : keyfold_test::kWriterCases) {
    Journal clean;
    {
      WriterScene scene(which);
      const SystemCallSpy spy;
      ASSERT_TRUE(which == WriterCase::kCleanup ? scene.Run().removed == 1 : scene.Run().written);
      clean = spy.Journal();
    }
    const std::size_t move = MoveIndex(clean);
    std::size_t failures = 0;
    for (std::size_t ordinal = 0; ordinal < clean.size(); ++ordinal) {
      for (const int error : ErrorsOf(clean[ordinal].row)) {
        ++failures;
        ExpectAnswer(which, ordinal, error, AnswerTo(which, clean[ordinal].row, ordinal > move, error));
      }
    }
    tried += std::string(tried.empty() ? "" : "; ") + Describe(which) + ": " + std::to_string(failures) +
             " failures at " + std::to_string(clean.size()) + " calls";
  }
  std::cout << "calls failed in turn: " << tried << "\n";
}

#ifndef _WIN32
// A plan that fails the `nth` call (1 first) of `row` with `error`.
keyfold_test::CallPlan FailNth(std::string row, int nth, int error) {
  return [row, nth, error, seen = 0](std::string_view called, std::size_t) mutable {
    return called == row && ++seen == nth ? Step::Fail(error) : Step::Call();
  };
}

// The folder is synced after the move, by its own open and fsync (on
// Windows the move itself is written through, and fails as a move).
TEST(WriterCalls, FolderSyncThatFailsFailsTheWriteAndSaysTheNewContentIsInPlace) {
  const struct {
    const char* row;
    int nth;  // the temporary's open and fsync come first
    int error;
  } cases[] = {{"fsync", 2, EIO}, {"fsync", 2, ENOSPC}, {"open", 2, EACCES}};
  for (const WriterCase which : keyfold_test::kWriteCases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(Describe(which)) + ", " + c.row + " " + std::to_string(c.nth));
      WriterScene scene(which);
      SystemCallSpy spy(FailNth(c.row, c.nth, c.error));
      const keyfold_test::WriterOutcome outcome = scene.Run();
      EXPECT_FALSE(outcome.written);
      EXPECT_EQ(outcome.error, std::error_code(c.error, std::generic_category()).default_error_condition());
      EXPECT_NE(outcome.error.message().find("the new content is in place but may not survive a power loss"),
                std::string::npos)
          << outcome.error.message();
      EXPECT_EQ(scene.TargetText(), WriterScene::kNew);
      EXPECT_EQ(scene.Names(), scene.NamesAfter()) << spy.RowNames();
    }
  }
}

using keyfold_test::kTheirGroup;
using keyfold_test::kTheirUser;

// The file replaced, as the system reports it, belongs to another user and
// group; where the test runs as root the file is really theirs (WriterScene).
int LstatOwnedByThem(const char* path, struct stat* status) {
  const int result = hostkit::os::Calls().lstat.system(path, status);
  if (result == 0 && S_ISREG(status->st_mode)) {
    status->st_uid = kTheirUser;
    status->st_gid = kTheirGroup;
  }
  return result;
}

std::string Me() { return getpwuid(geteuid())->pw_name; }
std::string MyGroup() { return getgrgid(getegid())->gr_name; }

TEST(WriterCalls, ReplacingKeepsOwnerAndGroupOrSucceedsSayingWhoOwnsTheFileNow) {
  const struct {
    const char* what;
    int refusals;  // fchown calls answered EPERM, as to a user who is not root
    bool needsRoot;
    uid_t owner;
    gid_t group;
    std::string note;
  } cases[] = {
      {"both kept", 0, true, kTheirUser, kTheirGroup, ""},
      {"the group kept", 1, true, geteuid(), kTheirGroup,
       " is now owned by " + Me() + ", not 4242 (its group, 4243, is kept): only root can keep another user's files"},
      {"neither kept", 2, false, geteuid(), getegid(),
       " is now owned by " + Me() + " and group " + MyGroup() +
           ", not 4242 and group 4243: only root can keep another user's files"},
  };
  for (const auto& c : cases) {
    if (c.needsRoot && geteuid() != 0) continue;
    SCOPED_TRACE(c.what);
    WriterScene scene(WriterCase::kReplaceExisting);
    ASSERT_EQ(::chmod(scene.Target().c_str(), 0640), 0);
    hostkit::os::ScopedRow theirs(hostkit::os::Calls().lstat, &LstatOwnedByThem);
    int refused = 0;
    SystemCallSpy spy([&](std::string_view row, std::size_t) {
      return row == "fchown" && refused++ < c.refusals ? Step::Fail(EPERM) : Step::Call();
    });
    const keyfold_test::WriterOutcome outcome = scene.Run();
    ASSERT_TRUE(outcome.written) << outcome.error.message();
    EXPECT_EQ(outcome.note, c.note.empty() ? "" : "Réglage v1.2.shortcut" + c.note);
    struct stat made {};
    ASSERT_EQ(::stat(scene.Target().c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0640u);
    EXPECT_EQ(made.st_uid, c.owner);
    EXPECT_EQ(made.st_gid, c.group);
    EXPECT_EQ(scene.TargetText(), WriterScene::kNew);
  }
}

// Root's new file in another user's folder goes to that user, so that their
// next start can read it; a system that refuses leaves a note.
TEST(WriterCalls, RootsNewFileInAnotherUsersFolderGoesToThatUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "fchown refused" : "fchown allowed");
    WriterScene scene(WriterCase::kReplaceNew);
    ASSERT_EQ(::chown(scene.Folder().c_str(), kTheirUser, kTheirGroup), 0);
    SystemCallSpy spy([&](std::string_view row, std::size_t) {
      return refused && row == "fchown" ? Step::Fail(EPERM) : Step::Call();
    });
    const keyfold_test::WriterOutcome outcome = scene.Run();
    ASSERT_TRUE(outcome.written) << outcome.error.message();
    struct stat made {};
    ASSERT_EQ(::stat(scene.Target().c_str(), &made), 0);
    EXPECT_EQ(made.st_uid, refused ? 0u : kTheirUser);
    EXPECT_EQ(made.st_gid, refused ? 0u : kTheirGroup);
    EXPECT_EQ(outcome.note, refused ? "Réglage v1.2.shortcut is owned by root, not by 4242 who owns its folder: the "
                                      "system did not let root give it away"
                                    : "");
  }
}
#endif

}  // namespace
