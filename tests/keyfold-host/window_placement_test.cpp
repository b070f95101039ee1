// Where the window's dialogs and boxes open (window_placement.h): centred
// over the window they belong to, moved onto the work area where they would
// reach past it, and the top left on it for one larger than the screen.
#include <gtest/gtest.h>

#include "keyfold-host/window/window_placement.h"

namespace keyfold_host {
namespace {

TEST(WindowPlacement, CentresOverTheOwnerAndKeepsTheStartOnTheScreen) {
  // A 1000-pixel work area from 0, an owner over [200, 600).
  const struct {
    const char* what;
    LONG size, from, to;
    LONG start;
  } cases[] = {
      {"centred over its owner", 100, 200, 600, 350},
      {"moved in at the right edge", 300, 800, 1000, 700},
      {"moved in at the left edge", 300, -200, 100, 0},
      {"as large as the screen", 1000, 200, 600, 0},
      {"larger than the screen, its top left kept on it", 1500, 200, 600, 0},
      {"larger than the screen, over an owner past its edge", 1500, 900, 1400, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CentredStart(c.size, c.from, c.to, 0, 1000), c.start) << c.what;
  // A work area that does not start at 0 (a second monitor, a task bar).
  EXPECT_EQ(CentredStart(1500, 1200, 1600, 1000, 2000), 1000);
  EXPECT_EQ(CentredStart(100, 1200, 1600, 1000, 2000), 1350);
}

}  // namespace
}  // namespace keyfold_host
