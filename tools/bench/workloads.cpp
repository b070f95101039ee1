#include "bench/workloads.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bare_listing.h"
#include "bench/host_listing.h"
#include "command/shortcuts_ids.h"
#include "hostkit/path_rules.h"

namespace keyfold_bench {

namespace {

// Ids of the sub-menu that are not saved sets: start-up set, standard set,
// separator and the three actions.
constexpr int kFixedEntries = 6;

void Expect(bool holds, const std::string& what) {
  if (!holds) throw std::runtime_error(what);
}

std::string Wanted(const char* what, long long want, long long got) {
  return std::string(what) + ": expected " + std::to_string(want) + ", got " + std::to_string(got);
}

void CheckSubMenu(const SetFolder& folder, const hostkit::SubMenu& menu) {
  const int sets = folder.SavedSets();
  Expect(menu.built, "BuildSubMenu answered FALSE");
  Expect(static_cast<int>(menu.entries.size()) == sets + kFixedEntries,
         Wanted("sub-menu entries", sets + kFixedEntries, static_cast<long long>(menu.entries.size())));
  std::vector<std::string> labels;
  for (const hostkit::MenuEntry& entry : menu.entries) {
    if (entry.id < SUBID_FIRST_SAVED) continue;
    Expect(entry.id == SUBID_FIRST_SAVED + static_cast<int32_t>(labels.size()),
           "saved-set ids do not run from SUBID_FIRST_SAVED without a gap");
    labels.push_back(entry.label);
  }
  std::sort(labels.begin(), labels.end());
  for (int i = 0; i < sets; ++i) {
    Expect(i < static_cast<int>(labels.size()) && labels[i] == SetFolder::SavedSetName(i),
           "saved set " + SetFolder::SavedSetName(i) + " is not labelled in the sub-menu");
  }
}

std::string SetsFolderText(const SetFolder& folder) {
  return hostkit::paths::FromFileSystem(folder.SetsFolder());
}

}  // namespace

void CheckWorkloads(const SetFolder& folder, MenuSession& session) {
  const int entries = folder.SavedSets() + SetFolder::kOtherEntries;

  const std::vector<std::string> names = ListNames(folder.SetsFolder());
  Expect(static_cast<int>(names.size()) == entries,
         Wanted("bare listing entries", entries, static_cast<long long>(names.size())));

  const auto listing = ListThroughHost(session.Interface(), SetsFolderText(folder));
  Expect(listing.has_value(), "the host gave no folder iterator");
  Expect(listing->entries == entries, Wanted("host iterator entries", entries, listing->entries));
  Expect(listing->folders == SetFolder::kFolders,
         Wanted("host iterator folders", SetFolder::kFolders, listing->folders));
  Expect(listing->hidden == SetFolder::kHidden,
         Wanted("host iterator hidden entries", SetFolder::kHidden, listing->hidden));

  CheckSubMenu(folder, session.Build());
  Expect(session.Host().Problems().empty(), "the host reported a problem: " +
                                                (session.Host().Problems().empty()
                                                     ? std::string()
                                                     : session.Host().Problems().front()));
}

void RegisterWorkloads(const SetFolder& folder, MenuSession& session,
                       CollectingReporter& reporter) {
  const std::string sets = std::to_string(folder.SavedSets());
  const std::string setsFolder = SetsFolderText(folder);

  const std::string bare = "BareListing/" + sets;
  benchmark::RegisterBenchmark(bare.c_str(), [&folder](benchmark::State& state) {
    for (auto _ : state) {
      std::vector<std::string> names = ListNames(folder.SetsFolder());
      benchmark::DoNotOptimize(names.data());
    }
  })->Unit(benchmark::kMillisecond);
  reporter.Expect(bare, folder.SavedSets(), Workload::kBareListing);

  const std::string iteration = "HostIteration/" + sets;
  benchmark::RegisterBenchmark(iteration.c_str(), [&session, setsFolder](benchmark::State& state) {
    for (auto _ : state) {
      auto listing = ListThroughHost(session.Interface(), setsFolder);
      if (!listing) {
        state.SkipWithError("the host gave no folder iterator");
        break;
      }
      benchmark::DoNotOptimize(listing->named);
    }
  })->Unit(benchmark::kMillisecond);
  reporter.Expect(iteration, folder.SavedSets(), Workload::kHostIteration);

  const std::string build = "BuildSubMenu/" + sets;
  benchmark::RegisterBenchmark(build.c_str(), [&session](benchmark::State& state) {
    hostkit::Host& host = session.Host();
    const int64_t blocksBefore = host.Accounts().Memory().blocksGiven;
    const int64_t callsBefore = host.Calls().ServiceCallCount();
    for (auto _ : state) {
      hostkit::SubMenu menu = session.Build();
      if (!menu.built) {
        state.SkipWithError("BuildSubMenu answered FALSE");
        break;
      }
      benchmark::DoNotOptimize(menu.entries.data());
    }
    const auto perBuild = benchmark::Counter::kAvgIterations;
    state.counters["allocs/build"] = benchmark::Counter(
        static_cast<double>(host.Accounts().Memory().blocksGiven - blocksBefore), perBuild);
    state.counters["calls/build"] = benchmark::Counter(
        static_cast<double>(host.Calls().ServiceCallCount() - callsBefore), perBuild);
  })->Unit(benchmark::kMillisecond);
  reporter.Expect(build, folder.SavedSets(), Workload::kBuildSubMenu);
}

}  // namespace keyfold_bench
