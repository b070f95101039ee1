#include "tests/hostkit/writer_cases.h"

#include <algorithm>

#include "hostkit/path_rules.h"

namespace keyfold_test {
namespace fs = std::filesystem;

const char* Describe(WriterCase which) {
  switch (which) {
    case WriterCase::kReplaceExisting: return "kReplace over an earlier file";
    case WriterCase::kReplaceNew: return "kReplace of a new file";
    case WriterCase::kKeepNew: return "kKeep";
  }
  return "?";
}

WriterScene::WriterScene(WriterCase which)
    : case_(which), folder_(root_.Path() / hostkit::paths::ToFileSystem("Sätze")) {
  fs::create_directories(folder_);
  target_ = folder_ / hostkit::paths::ToFileSystem("Réglage v1.2.shortcut");
  if (HadOld()) WriteBytes(target_, kOld);
}

WriterOutcome WriterScene::Run() const {
  const hostkit::ExistingTarget existing =
      case_ == WriterCase::kKeepNew ? hostkit::ExistingTarget::kKeep : hostkit::ExistingTarget::kReplace;
  return hostkit::WriteWholeFile(target_, kNew, existing);
}

std::string WriterScene::TargetText() const {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(target_, error))) return "(none)";
  return ReadBytes(target_);
}

std::vector<std::string> WriterScene::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    names.push_back(hostkit::paths::FromFileSystem(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> WriterScene::NamesBefore() const {
  if (HadOld()) return {hostkit::paths::FromFileSystem(target_.filename())};
  return {};
}

std::vector<std::string> WriterScene::NamesAfterWrite() const {
  return {hostkit::paths::FromFileSystem(target_.filename())};
}

}  // namespace keyfold_test
