// What one run of the benchmark measured, per folder size, and the report
// made from it: a table of times and ratios, the targets met or missed, and
// one summary line per size.
#pragma once

#include <map>
#include <ostream>

namespace keyfold_bench {

enum class Workload {
  kBareListing,    // opendir/readdir into a vector of names: the floor
  kHostIteration,  // the host's folder iterator, as the catalogue uses it
  kBuildSubMenu,   // the plug-in's whole sub-menu, through the host
};

struct Measurement {
  bool measured = false;
  // CPU time per iteration, the least over the repetitions.
  double seconds = 0;
  // Per build, from the host's accounts (BuildSubMenu only).
  double allocations = 0;
  double hostCalls = 0;
};

struct SizeResults {
  Measurement bareListing;
  Measurement hostIteration;
  Measurement buildSubMenu;
  Measurement& Of(Workload workload);
};

// Keyed by the number of saved sets in the folder.
using Results = std::map<int, SizeResults>;

// The limits the sub-menu is held to.
struct Targets {
  // BuildSubMenu over the bare listing, from this many sets up.
  double maxBuildOverListing = 1.5;
  int buildOverListingFrom = 10000;
  // A build at ten times the sets costs at most this many times as much.
  double maxGrowthPerTenfold = 12;
};

// Writes the table, the targets and, last, one line per size:
// "sets=N build/list=R allocs/build=A". Answers whether every target that
// the measured sizes can show was met.
bool WriteReport(std::ostream& out, const Results& results, const Targets& targets = {});

}  // namespace keyfold_bench
