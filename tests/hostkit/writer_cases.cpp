/*
 * Prepares a folder for one WriterCase, runs the file writer or its cleanup there, and offers both
 * the folder's real state and the state to expect. TargetText, Files and Names read the disk,
 * while NamesBefore and NamesAfter are worked out from the case alone, so a test can compare the
 * two sides. The constructor must have set up the folder before Run is given its target.
 */
#include "tests/hostkit/writer_cases.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "hostkit/path_rules.h"

namespace keyfold_test {
namespace fs = std::filesystem;

namespace {

std::string NameOf(const fs::path& file) { return hostkit::paths::FromFileSystem(file.filename()); }

void MakeOld(const fs::path& file) {
  // One minute beyond the age limit, so the file is clearly past it and not on the boundary.
  fs::last_write_time(file, fs::last_write_time(file) - hostkit::kLeftoverTemporaryAge - std::chrono::minutes(1));
}

}  // namespace

const char* Describe(WriterCase which) {
  switch (which) {
    case WriterCase::kReplaceExisting: return "kReplace over an earlier file";
    case WriterCase::kReplaceNew: return "kReplace of a new file";
    case WriterCase::kKeepNew: return "kKeep";
    case WriterCase::kCleanup: return "RemoveLeftoverTemporaries";
  }
  return "?";
}

WriterScene::WriterScene(WriterCase which)
    : case_(which), folder_(root_.Path() / hostkit::paths::ToFileSystem("Sätze")) {
  fs::create_directories(folder_);
  target_ = folder_ / hostkit::paths::ToFileSystem("Réglage v1.2.shortcut");
  if (HadOld()) WriteBytes(target_, kOld);
#ifndef _WIN32
  // Only root may give a file away, so for other users the earlier file keeps its owner.
  if (case_ == WriterCase::kReplaceExisting && ::geteuid() == 0 &&
      ::chown(target_.c_str(), kTheirUser, kTheirGroup) != 0) {
    throw std::system_error(errno, std::generic_category(), "chown");
  }
#endif
  if (case_ == WriterCase::kCleanup) {
    // The name comes from the writer itself, so it has the form the cleanup looks for.
    leftover_ = hostkit::TemporaryNameBeside(target_);
    WriteBytes(leftover_, "KEYFOLD-SHORTCUTS 1\nE\tMo");
    MakeOld(leftover_);
    // These are aged as well, so that their youth cannot be what spares them.
    for (const char* name : kPersonsHiddenFiles) {
      WriteBytes(folder_ / hostkit::paths::ToFileSystem(name), kPersons);
      MakeOld(folder_ / hostkit::paths::ToFileSystem(name));
    }
  }
}

WriterOutcome WriterScene::Run(WriterCase which, const fs::path& target) {
  WriterOutcome outcome;
  if (which == WriterCase::kCleanup) {
    outcome.removed = hostkit::RemoveLeftoverTemporaries(target.parent_path());
    return outcome;
  }
  const hostkit::ExistingTarget existing =
      which == WriterCase::kKeepNew ? hostkit::ExistingTarget::kKeep : hostkit::ExistingTarget::kReplace;
  // Assigns only the base part; `removed` stays 0 for a write.
  static_cast<hostkit::WriteOutcome&>(outcome) = hostkit::WriteWholeFile(target, kNew, existing);
  return outcome;
}

std::string WriterScene::TargetText() const {
  std::error_code error;
  // symlink_status does not follow links, so a dangling link is not reported as "(none)". A lookup
  // that fails is.
  if (!fs::exists(fs::symlink_status(target_, error))) return "(none)";
  return ReadBytes(target_);
}

std::map<std::string, std::string> WriterScene::Files() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder_)) files[NameOf(entry.path())] = ReadBytes(entry.path());
  return files;
}

std::vector<std::string> WriterScene::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, content] : Files()) names.push_back(name);
  return names;
}

std::vector<std::string> WriterScene::NamesBefore() const {
  std::vector<std::string> names;
  if (HadOld()) names.push_back(NameOf(target_));
  if (case_ == WriterCase::kCleanup) {
    names.push_back(NameOf(leftover_));
    for (const char* name : kPersonsHiddenFiles) names.push_back(name);
  }
  // Sorted to match Names, whose order comes from the map in Files.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> WriterScene::NamesAfter() const {
  std::vector<std::string> names = NamesBefore();
  if (case_ == WriterCase::kCleanup) {
    // NamesBefore has put the leftover in for this case, so find cannot miss.
    names.erase(std::find(names.begin(), names.end(), NameOf(leftover_)));
  } else if (!HadOld()) {
    names.push_back(NameOf(target_));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool WriterScene::PersonsFilesKept() const {
  const std::map<std::string, std::string> files = Files();
  return std::all_of(std::begin(kPersonsHiddenFiles), std::end(kPersonsHiddenFiles), [&](const char* name) {
    const auto found = files.find(name);
    // The content is compared too: a file emptied or rewritten under its old name counts as not
    // kept.
    return found != files.end() && found->second == kPersons;
  });
}

}  // namespace keyfold_test
