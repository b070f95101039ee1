// Google Benchmark's console output, plus the measurements kept for the
// report at the end. Benchmarks are looked up by the name they were
// registered under (Expect), so the console shows them as they are.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/results.h"

namespace keyfold_bench {

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  // Runs of the benchmark registered as `name` measure `workload` at `sets`.
  void Expect(const std::string& name, int sets, Workload workload);

  // The machine's description once, however often benchmarks are run.
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;

  const Results& Collected() const { return results_; }
  // Names of benchmarks that reported an error.
  const std::vector<std::string>& Failures() const { return failures_; }

 private:
  std::map<std::string, std::pair<int, Workload>> expected_;
  Results results_;
  std::vector<std::string> failures_;
  bool contextShown_ = false;
};

}  // namespace keyfold_bench
