#include "tests/hardening/set_versions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace keyfold_hardening {

namespace {

const std::string kSets = "user/shortcuts/";
const std::string kSetSuffix = ".shortcut";
const std::string kPreviousSuffix = ".previous";
const std::string kSwapSuffix = ".swap";


bool IsSetFile(const std::string& path, const std::string& bytes) {
  return path.starts_with(kSets) && path.ends_with(kSetSuffix) && path.find('/', kSets.size()) == std::string::npos &&
         bytes != "<folder>";
}

// The bytes of `path`, if it is there.
const std::string* Held(const Files& files, const std::string& path) {
  const auto found = files.find(path);
  return found == files.end() ? nullptr : &found->second;
}

// Whether the step copied the set `set` over its previous version.
bool KeptPrevious(const StepOutcome& step, const std::string& set) {
  const std::string copy = "file.CopyFile(\"" + set + "\", \"" + set + kPreviousSuffix + "\", ";
  return std::any_of(step.requests.begin(), step.requests.end(), [&](const std::string& request) {
    return request.starts_with(copy) && request.ends_with(") -> TRUE");
  });
}

}  // namespace

void ExpectNoVersionLost(const SessionRecord& run) {
  Files files = run.laidOut;
  // For each set file: the versions that must still be there.
  std::map<std::string, std::set<std::string>> kept;
  auto keepWhatIsHeld = [&](const std::string& set) {
    for (const std::string& path : {set, set + kPreviousSuffix}) {
      if (const std::string* bytes = Held(files, path)) kept[set].insert(*bytes);
    }
  };
  for (const auto& [path, bytes] : files) {
    if (IsSetFile(path, bytes)) keepWhatIsHeld(path);
  }

  for (std::size_t i = 0; i < run.steps.size(); ++i) {
    const StepOutcome& step = run.steps[i];
    if (!step.ran) continue;
    const Files before = files;
    Apply(step, files);
    const bool existenceDenied = std::find(step.refusedCalls.begin(), step.refusedCalls.end(), "file.FileExists") !=
                                 step.refusedCalls.end();
    for (auto& [set, versions] : kept) {
      if (KeptPrevious(step, set)) {
        // The earlier previous version is replaced by the set's own.
        if (const std::string* earlier = Held(before, set + kPreviousSuffix)) versions.erase(*earlier);
      }
      if (existenceDenied) versions.clear();
      const std::string holders[] = {set, set + kPreviousSuffix, set + kSwapSuffix};
      // A version lost is told of once, at the step that lost it.
      std::erase_if(versions, [&](const std::string& version) {
        const bool held = std::any_of(std::begin(holders), std::end(holders), [&](const std::string& path) {
          const std::string* bytes = Held(files, path);
          return bytes != nullptr && *bytes == version;
        });
        EXPECT_TRUE(held) << "step " << i << " lost a version of " << set << ":\n" << version;
        return !held;
      });
    }
    for (const auto& [path, bytes] : files) {
      if (IsSetFile(path, bytes)) keepWhatIsHeld(path);
    }
  }
}

}  // namespace keyfold_hardening
