// The things the file writer does that its tests follow call by call, each
// in a folder of its own prepared for it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "hostkit/file_writer.h"
#include "tests/support/temp_folder.h"

namespace keyfold_test {

enum class WriterCase {
  kReplaceExisting,  // WriteWholeFile, kReplace, over an earlier file
  kReplaceNew,       // WriteWholeFile, kReplace, where nothing is
  kKeepNew,          // WriteWholeFile, kKeep, where nothing is
  kCleanup,          // RemoveLeftoverTemporaries beside a set, a person's
                     // hidden files and an old leftover temporary
};

inline constexpr WriterCase kWriteCases[] = {WriterCase::kReplaceExisting, WriterCase::kReplaceNew,
                                             WriterCase::kKeepNew};
inline constexpr WriterCase kWriterCases[] = {WriterCase::kReplaceExisting, WriterCase::kReplaceNew,
                                              WriterCase::kKeepNew, WriterCase::kCleanup};

const char* Describe(WriterCase which);

struct WriterOutcome : hostkit::WriteOutcome {
  std::size_t removed = 0;  // by a cleanup
};

class WriterScene {
 public:
  static constexpr const char* kOld = "KEYFOLD-SHORTCUTS 1\nE\tMove\nEND 1\n";
  static constexpr const char* kNew = "KEYFOLD-SHORTCUTS 1\nCtrl+Z\tUndo\nR\tRotate\nEND 2\n";
  static constexpr const char* kPersons = "a person's own file\n";

  explicit WriterScene(WriterCase which);

  WriterCase Case() const { return case_; }
  const std::filesystem::path& Folder() const { return folder_; }
  const std::filesystem::path& Target() const { return target_; }
  // The leftover temporary of the cleanup case.
  const std::filesystem::path& Leftover() const { return leftover_; }
  bool HadOld() const { return case_ == WriterCase::kReplaceExisting || case_ == WriterCase::kCleanup; }

  WriterOutcome Run() const { return Run(case_, target_); }
  // What Run does, for a process that runs it in a folder prepared by
  // another.
  static WriterOutcome Run(WriterCase which, const std::filesystem::path& target);

  // The target's content, or "(none)" when there is none.
  std::string TargetText() const;
  // The folder's files and their contents, by name.
  std::map<std::string, std::string> Files() const;
  // The folder's names, sorted.
  std::vector<std::string> Names() const;
  // The names there were before the run; with the target after a write
  // that made it, without the leftover after a cleanup that took it.
  std::vector<std::string> NamesBefore() const;
  std::vector<std::string> NamesAfter() const;
  // Whether the person's hidden files are there as they were.
  bool PersonsFilesKept() const;

 private:
  WriterCase case_;
  TempFolder root_;
  std::filesystem::path folder_;
  std::filesystem::path target_;
  std::filesystem::path leftover_;
};

#ifndef _WIN32
// Where the tests run as root, the earlier file of kReplaceExisting belongs
// to this user and group, so that a write gives them to the new file.
inline constexpr unsigned kTheirUser = 4242;
inline constexpr unsigned kTheirGroup = 4243;
#endif

// Hidden files a person named in the writer's patterns, old enough for a
// cleanup, which no cleanup may take.
inline const char* const kPersonsHiddenFiles[] = {".my notes.tmp-0000000000000000", ".prefs backup.copy-1.tmp"};

}  // namespace keyfold_test
