// keyfold-bench: the cost of building the Shortcuts sub-menu against the
// cost of listing the sets folder, at several folder sizes.
//
//   keyfold-bench [--sizes=100,10000,100000] [Google Benchmark options]
//
// For each size it makes a sets folder in the temporary folder, starts the
// built plug-in on hostkit's host over it, checks that every workload sees
// the whole folder, and times the bare listing, the host's folder iterator
// and the plug-in's BuildSubMenu in one run. It ends with a table, the
// targets met or missed, and one line per size:
// "sets=N build/list=R allocs/build=A".
//
// Exit status: 0 when everything was measured (a missed target is reported,
// not failed), 1 for bad options, 2 when a workload could not be set up or
// did not see what it should.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/collecting_reporter.h"
#include "bench/menu_session.h"
#include "bench/results.h"
#include "bench/set_folder.h"
#include "bench/workloads.h"

namespace {

constexpr std::string_view kSizesOption = "--sizes=";

// Takes --sizes=... out of the arguments; false when its value is not a
// list of positive numbers.
bool TakeSizes(int& argc, char** argv, std::vector<int>& sizes) {
  int kept = 1;
  bool valid = true;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.substr(0, kSizesOption.size()) != kSizesOption) {
      argv[kept++] = argv[i];
      continue;
    }
    sizes.clear();
    std::stringstream list{std::string(arg.substr(kSizesOption.size()))};
    for (std::string item; std::getline(list, item, ',');) {
      char* end = nullptr;
      long size = std::strtol(item.c_str(), &end, 10);
      if (item.empty() || *end != '\0' || size < 1 || size > 10'000'000) valid = false;
      else sizes.push_back(static_cast<int>(size));
    }
    if (sizes.empty()) valid = false;
  }
  argc = kept;
  argv[argc] = nullptr;
  return valid;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {100, 10'000, 100'000};
  if (!TakeSizes(argc, argv, sizes)) {
    std::cerr << "keyfold-bench: --sizes takes a comma-separated list of positive numbers\n";
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  keyfold_bench::CollectingReporter reporter;
  try {
    for (int sets : sizes) {
      keyfold_bench::SetFolder folder(sets);
      keyfold_bench::MenuSession session(folder.UserFolder(), KEYFOLD_BENCH_PLUGIN_DIR);
      keyfold_bench::CheckWorkloads(folder, session);
      keyfold_bench::RegisterWorkloads(folder, session, reporter);
      benchmark::RunSpecifiedBenchmarks(&reporter);
      benchmark::ClearRegisteredBenchmarks();
      session.Shutdown();
      if (!session.Host().Accounts().Balanced()) {
        throw std::runtime_error("the plug-in did not give back everything: " +
                                 session.Host().Accounts().Imbalances().front());
      }
    }
  } catch (const std::exception& failure) {
    std::cerr << "keyfold-bench: " << failure.what() << '\n';
    return 2;
  }
  benchmark::Shutdown();
  if (!reporter.Failures().empty()) {
    for (const std::string& failure : reporter.Failures()) std::cerr << "keyfold-bench: " << failure << '\n';
    return 2;
  }
  keyfold_bench::WriteReport(std::cout, reporter.Collected());
  return 0;
}
