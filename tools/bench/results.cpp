#include "bench/results.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace keyfold_bench {

namespace {

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Milliseconds(const Measurement& m) {
  return m.measured ? Format("%.3f", m.seconds * 1e3) : std::string("-");
}

std::string Ratio(const Measurement& part, const Measurement& whole) {
  if (!part.measured || !whole.measured || whole.seconds <= 0) return "-";
  return Format("%.2f", part.seconds / whole.seconds);
}

// Every build allocates the same, so the average is normally whole.
std::string Count(double value) {
  return std::fabs(value - std::round(value)) < 1e-6 ? Format("%.0f", value) : Format("%.2f", value);
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

bool Verdict(std::ostream& out, int& judged, bool met, const std::string& what) {
  out << (met ? "met     " : "MISSED  ") << what << '\n';
  ++judged;
  return met;
}

}  // namespace

Measurement& SizeResults::Of(Workload workload) {
  switch (workload) {
    case Workload::kBareListing: return bareListing;
    case Workload::kHostIteration: return hostIteration;
    case Workload::kBuildSubMenu: break;
  }
  return buildSubMenu;
}

bool WriteReport(std::ostream& out, const Results& results, const Targets& targets) {
  out << "\nCPU time per run in milliseconds (least of the repetitions)\n";
  const std::size_t w = 14;
  out << Padded("sets", 8) << Padded("bare list", w) << Padded("host iterator", w)
      << Padded("BuildSubMenu", w) << Padded("iterator/list", w) << Padded("build/list", w)
      << Padded("allocs/build", w) << Padded("calls/build", w) << '\n';
  for (const auto& [sets, r] : results) {
    out << Padded(std::to_string(sets), 8) << Padded(Milliseconds(r.bareListing), w)
        << Padded(Milliseconds(r.hostIteration), w) << Padded(Milliseconds(r.buildSubMenu), w)
        << Padded(Ratio(r.hostIteration, r.bareListing), w)
        << Padded(Ratio(r.buildSubMenu, r.bareListing), w)
        << Padded(r.buildSubMenu.measured ? Count(r.buildSubMenu.allocations) : "-", w)
        << Padded(r.buildSubMenu.measured ? Count(r.buildSubMenu.hostCalls) : "-", w) << '\n';
  }

  out << "\nTargets\n";
  bool allMet = true;
  int judged = 0;
  for (const auto& [sets, r] : results) {
    if (sets < targets.buildOverListingFrom) continue;
    if (!r.buildSubMenu.measured || !r.bareListing.measured) continue;
    const double ratio = r.buildSubMenu.seconds / r.bareListing.seconds;
    allMet &= Verdict(out, judged, ratio <= targets.maxBuildOverListing,
                      "build/list at " + std::to_string(sets) + " sets: " + Format("%.2f", ratio) +
                          " (at most " + Format("%.2f", targets.maxBuildOverListing) + ")");
  }
  for (const auto& [small, a] : results) {
    const auto tenfold = results.find(small * 10);
    if (small < targets.buildOverListingFrom || tenfold == results.end()) continue;
    const Measurement& b = tenfold->second.buildSubMenu;
    if (!a.buildSubMenu.measured || !b.measured || a.buildSubMenu.seconds <= 0) continue;
    const double growth = b.seconds / a.buildSubMenu.seconds;
    allMet &= Verdict(out, judged, growth <= targets.maxGrowthPerTenfold,
                      "build at " + std::to_string(small * 10) + " sets over " +
                          std::to_string(small) + ": " + Format("%.2f", growth) + " (at most " +
                          Format("%.2f", targets.maxGrowthPerTenfold) + ")");
  }
  // Proportional or better: never more allocations per set than at a
  // smaller folder.
  const Measurement* previous = nullptr;
  int previousSets = 0;
  for (const auto& [sets, r] : results) {
    if (!r.buildSubMenu.measured) continue;
    if (previous != nullptr && previousSets > 0) {
      const double limit = previous->allocations * sets / previousSets;
      allMet &= Verdict(out, judged, r.buildSubMenu.allocations <= limit,
                        "allocs/build at " + std::to_string(sets) + " sets: " +
                            Count(r.buildSubMenu.allocations) + " (at most " + Count(limit) +
                            ", proportional to " + std::to_string(previousSets) + " sets)");
    }
    previous = &r.buildSubMenu;
    previousSets = sets;
  }

  if (judged == 0) out << "(none at these sizes)\n";

  out << '\n';
  for (const auto& [sets, r] : results) {
    out << "sets=" << sets << " build/list=" << Ratio(r.buildSubMenu, r.bareListing)
        << " allocs/build=" << (r.buildSubMenu.measured ? Count(r.buildSubMenu.allocations) : "-")
        << '\n';
  }
  return allMet;
}

}  // namespace keyfold_bench
