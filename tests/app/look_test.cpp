// Which look the program takes from the desktop's colours, and the contrast it is measured by.

#include <gtest/gtest.h>

#include "frame/look.h"

namespace {

using win::RGB;

TEST(Look, ContrastIsWcagsRatio) {
    EXPECT_DOUBLE_EQ(app::ContrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0);
    EXPECT_DOUBLE_EQ(app::ContrastRatio(RGB(255, 255, 255), RGB(0, 0, 0)), 21.0);
    // The classic memory keys: pure green on white is far below the 4.5 text wants.
    EXPECT_NEAR(app::ContrastRatio(RGB(0, 255, 0), RGB(255, 255, 255)), 1.37, 0.01);
    EXPECT_NEAR(app::ContrastRatio(RGB(0, 0, 255), RGB(255, 255, 255)), 8.59, 0.01);
}

struct LookCase {
    bool highContrast;
    win::COLORREF window;
    win::COLORREF windowText;
    bool system;
};

TEST(Look, TheDesktopsColoursWhereHighContrastIsAskedOrTheWindowsAreDark) {
    const LookCase cases[] = {
        {false, RGB(255, 255, 255), RGB(0, 0, 0), false},     // the classic desktop
        {false, RGB(240, 240, 240), RGB(20, 20, 20), false},  // any light one
        {true, RGB(255, 255, 255), RGB(0, 0, 0), true},       // high contrast, white
        {true, RGB(0, 0, 0), RGB(255, 255, 255), true},       // high contrast, black
        {false, RGB(30, 30, 30), RGB(238, 238, 236), true},   // dark
        {false, RGB(0, 0, 128), RGB(255, 255, 0), true},      // dark blue, yellow text
    };
    for (const LookCase& c : cases) {
        EXPECT_EQ(app::UsesSystemColours(c.highContrast, c.window, c.windowText), c.system)
            << std::hex << c.window << " " << c.windowText;
    }
}

}  // namespace
