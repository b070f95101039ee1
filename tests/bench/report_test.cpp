// The report that ends a benchmark run: its closing lines and the verdicts
// on the targets.
#include "bench/results.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace keyfold_bench {
namespace {

Measurement Took(double milliseconds, double allocations = 0) {
  Measurement m;
  m.measured = true;
  m.seconds = milliseconds / 1000;
  m.allocations = allocations;
  return m;
}

SizeResults Size(double listMs, double buildMs, double allocations) {
  SizeResults r;
  r.bareListing = Took(listMs);
  r.hostIteration = Took(listMs * 1.1);
  r.buildSubMenu = Took(buildMs, allocations);
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ReportTest, EndsWithOneSummaryLinePerSizeInOrder) {
  Results results;
  results[100000] = Size(20, 28.126, 16);
  results[100] = Size(0.03, 0.06, 6);
  results[10000] = Size(2, 2.5, 13.5);
  std::ostringstream out;
  WriteReport(out, results);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"sets=100 build/list=2.00 allocs/build=6",
                                      "sets=10000 build/list=1.25 allocs/build=13.50",
                                      "sets=100000 build/list=1.41 allocs/build=16"}));
}

TEST(ReportTest, JudgesEachTarget) {
  struct Case {
    const char* what;
    Results results;
    bool met;
    const char* missed;  // part of the line of the missed target
  };
  const std::vector<Case> cases = {
      {"all met", {{10000, Size(2, 2.9, 13)}, {100000, Size(20, 29, 16)}}, true, nullptr},
      {"slow at 10000", {{10000, Size(2, 3.1, 13)}, {100000, Size(20, 29, 16)}}, false,
       "build/list at 10000 sets: 1.55"},
      {"small sizes are not held to the ratio", {{100, Size(0.01, 0.05, 6)}}, true, nullptr},
      {"faster than linear growth", {{10000, Size(2, 2.5, 13)}, {100000, Size(20, 30.5, 16)}},
       false, "build at 100000 sets over 10000: 12.20"},
      {"allocations beyond proportional",
       {{10000, Size(2, 2.5, 13)}, {100000, Size(20, 25, 131)}}, false,
       "allocs/build at 100000 sets: 131"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(WriteReport(out, c.results), c.met) << c.what << "\n" << out.str();
    if (c.missed != nullptr) {
      EXPECT_NE(out.str().find(std::string("MISSED  ") + c.missed), std::string::npos)
          << c.what << "\n" << out.str();
    } else {
      EXPECT_EQ(out.str().find("MISSED"), std::string::npos) << c.what << "\n" << out.str();
    }
  }
}

}  // namespace
}  // namespace keyfold_bench
