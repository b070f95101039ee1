/*
 * Passes runs on to the console and keeps a measurement for each folder size and workload. Expect
 * has to come before the run, because ReportRuns drops results whose name was not announced.
 */
#include "bench/collecting_reporter.h"

namespace keyfold_bench {

namespace {

double CounterValue(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  auto found = run.counters.find(name);
  return found == run.counters.end() ? 0.0 : found->second.value;
}

}  // namespace

void CollectingReporter::Expect(const std::string& name, int sets, Workload workload) {
  expected_[name] = {sets, workload};
}

bool CollectingReporter::ReportContext(const Context& context) {
  // Returning true lets the benchmarks go ahead, here without printing the description again.
  if (contextShown_) return true;
  contextShown_ = true;
  return ConsoleReporter::ReportContext(context);
}

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Skips aggregates such as mean and median, which repetitions add.
    if (run.run_type != Run::RT_Iteration) continue;
    if (run.error_occurred) {
      failures_.push_back(run.benchmark_name() + ": " + run.error_message);
      continue;
    }
    auto found = expected_.find(run.run_name.function_name);
    if (found == expected_.end() || run.iterations <= 0) continue;
    const auto [sets, workload] = found->second;
    Measurement& m = results_[sets].Of(workload);
    // The time covers all iterations: 2 s over 1000 of them is 0.002 s each. Repeated runs keep
    // the smallest time, but the counters of the latest run.
    const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
    if (!m.measured || seconds < m.seconds) m.seconds = seconds;
    m.measured = true;
    m.allocations = CounterValue(run, "allocs/build");
    m.hostCalls = CounterValue(run, "calls/build");
  }
}

}  // namespace keyfold_bench
