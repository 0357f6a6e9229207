#include "resources/resources.h"

#include <gtest/gtest.h>

namespace {

using win::IconImage;

const win::IconImage* FindIcon(const char* name) {
    return resources::Table().FindIcon(name);
}

unsigned At(const IconImage& icon, int x, int y) {
    return icon.argb[y * icon.width + x];
}
unsigned Alpha(unsigned argb) {
    return argb >> 24;
}
unsigned Red(unsigned argb) {
    return (argb >> 16) & 0xFF;
}
unsigned Blue(unsigned argb) {
    return argb & 0xFF;
}

TEST(Icon, HourMillIsA32PixelSquareWithATransparentSurround) {
    const IconImage* icon = FindIcon("HOURMILL");
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->width, 32);
    ASSERT_EQ(icon->height, 32);
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
        EXPECT_EQ(Alpha(At(*icon, x, y)), 0u) << x << "," << y;
    }
    int opaque = 0;
    for (int i = 0; i < 32 * 32; ++i) opaque += Alpha(icon->argb[i]) == 0xFF;
    // A picture, not an empty square nor a filled one.
    EXPECT_GT(opaque, 32 * 32 * 4 / 10);
    EXPECT_LT(opaque, 32 * 32 * 9 / 10);
}

// The clock's rim is blue and its hub red: a swapped channel order would show them the other
// way round.
TEST(Icon, ChannelsAreInArgbOrder) {
    const IconImage* icon = FindIcon("HOURMILL");
    ASSERT_NE(icon, nullptr);
    const unsigned rim = At(*icon, 12, 11);
    const unsigned hub = At(*icon, 12, 19);
    EXPECT_EQ(Alpha(rim), 0xFFu);
    EXPECT_GT(Blue(rim), Red(rim) + 64);
    EXPECT_EQ(Alpha(hub), 0xFFu);
    EXPECT_GT(Red(hub), Blue(hub) + 64);
}

}  // namespace
