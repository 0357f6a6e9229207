// Regions are the system's: the hit test agrees with the box.
#include <gtest/gtest.h>

#include "resources/resources.h"
#include "win/testing.h"
#include "win/win.h"

namespace {

using namespace win;

TEST(Regions, HitTestAgreesWithTheBox) {
    win::testing::Platform platform{resources::Table()};
    HRGN rgn = CreateRoundRectRgn(10, 10, 50, 30, 12, 12);
    RECT box;
    ASSERT_NE(GetRgnBox(rgn, &box), 0);
    EXPECT_TRUE(PtInRegion(rgn, 30, 20));
    EXPECT_FALSE(PtInRegion(rgn, box.left, box.top));  // a rounded corner
    EXPECT_FALSE(PtInRegion(rgn, box.right, 20));
    EXPECT_TRUE(DeleteObject(rgn));
    EXPECT_FALSE(PtInRegion(rgn, 30, 20));
}

}  // namespace
