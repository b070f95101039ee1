// The things the file writer does that its tests follow call by call, each
// in a folder of its own prepared for it.
#pragma once

#include <cstddef>
#include <filesystem>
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
};

inline constexpr WriterCase kWriterCases[] = {WriterCase::kReplaceExisting, WriterCase::kReplaceNew,
                                              WriterCase::kKeepNew};

const char* Describe(WriterCase which);

using WriterOutcome = hostkit::WriteOutcome;

class WriterScene {
 public:
  static constexpr const char* kOld = "KEYFOLD-SHORTCUTS 1\nE\tMove\nEND 1\n";
  static constexpr const char* kNew = "KEYFOLD-SHORTCUTS 1\nCtrl+Z\tUndo\nR\tRotate\nEND 2\n";

  explicit WriterScene(WriterCase which);

  WriterCase Case() const { return case_; }
  const std::filesystem::path& Folder() const { return folder_; }
  const std::filesystem::path& Target() const { return target_; }
  bool HadOld() const { return case_ == WriterCase::kReplaceExisting; }

  WriterOutcome Run() const;
  // The target's content, or "(none)" when there is none.
  std::string TargetText() const;
  // The folder's names, sorted.
  std::vector<std::string> Names() const;
  // The names there were before the run, and with the target after a
  // write that made it.
  std::vector<std::string> NamesBefore() const;
  std::vector<std::string> NamesAfterWrite() const;

 private:
  WriterCase case_;
  TempFolder root_;
  std::filesystem::path folder_;
  std::filesystem::path target_;
};

}  // namespace keyfold_test
