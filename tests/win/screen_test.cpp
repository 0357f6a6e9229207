#include <gtest/gtest.h>

#include <ostream>

#include "resources/resources.h"
#include "support/case_name.h"
#include "win/testing.h"
#include "win/win.h"

namespace {

using namespace win;

// A window of 450 × 284 placed at `at`, against the one screen of the offscreen platform.
struct PlaceCase {
    const char* what;
    int x, y;  // 20000 + d stands for d from the right or bottom edge
    bool onScreen;
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.what; }
};

class MonitorFromRectTest : public ::testing::TestWithParam<PlaceCase> {
  protected:
    win::testing::Platform platform{resources::Table()};
};

TEST_P(MonitorFromRectTest, FindsAMonitorForAnyPlaceThatShowsSomeOfTheWindow) {
    const int sw = GetSystemMetrics(SM_CXSCREEN);
    const int sh = GetSystemMetrics(SM_CYSCREEN);
    const PlaceCase& c = GetParam();
    // Offsets of 10000 and more stand for "from the right or bottom edge".
    const int x = c.x >= 10000 ? sw + (c.x - 20000) : c.x;
    const int y = c.y >= 10000 ? sh + (c.y - 20000) : c.y;
    RECT r{x, y, x + 450, y + 284};
    EXPECT_EQ(MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != HMONITOR{}, c.onScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Places, MonitorFromRectTest,
    ::testing::Values(PlaceCase{"on screen", 100, 100, true},
                      PlaceCase{"dragged partly off the left edge", -12, 40, true},
                      PlaceCase{"partly off the top-left corner", -449, -283, true},
                      PlaceCase{"partly off the bottom-right corner", 19999, 19999, true},
                      PlaceCase{"just off the left edge", -450, 40, false},
                      PlaceCase{"just off the top edge", 40, -284, false},
                      PlaceCase{"on a monitor to the right", 20000, 40, false},
                      PlaceCase{"on a monitor below", 40, 20000, false},
                      PlaceCase{"far away", 30000, -30000, false}),
    test_support::PrintedName());

}  // namespace
