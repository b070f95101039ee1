// The three timed workloads of one folder size, and a check, made before any
// timing, that each of them sees the folder the way it was made.
#pragma once

#include "bench/collecting_reporter.h"
#include "bench/menu_session.h"
#include "bench/set_folder.h"

namespace keyfold_bench {

// Throws std::runtime_error, saying what differs, when a workload does not
// see every entry of `folder`, or the sub-menu does not hold every saved set
// with the ids and labels the plug-in gives them.
void CheckWorkloads(const SetFolder& folder, MenuSession& session);

// Registers "BareListing/<sets>", "HostIteration/<sets>" and
// "BuildSubMenu/<sets>" with Google Benchmark and tells `reporter` about
// them. `folder` and `session` must outlive the benchmark run.
void RegisterWorkloads(const SetFolder& folder, MenuSession& session,
                       CollectingReporter& reporter);

}  // namespace keyfold_bench
