#include "app/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include "support/case_name.h"

namespace {

using app::BaseUnits;
using win::POINT;
using win::RECT;

// Makes one assertion compare all four edges, since RECT has no equality operator. The last two
// values are the right and bottom edges, not a width and a height.
auto Tie(const RECT& r) {
    return std::make_tuple(r.left, r.top, r.right, r.bottom);
}

// Rectangles that only share an edge do not overlap, because right and bottom count as outside:
// with a.right = 4 and b.left = 4 the second comparison is false.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// With these units the divisions by 4 and 8 leave no remainder: 123 * 8 / 4 = 246 and 142 * 16 / 8
// = 284. Rounding needs other units, such as the 7 and 15 used further down.
constexpr BaseUnits kUnits{8, 16};

TEST(Geometry, WindowPartsFromBaseUnits) {
    EXPECT_EQ(app::NarrowWidth(kUnits), 246);
    EXPECT_EQ(app::WindowHeight(kUnits), 284);
    EXPECT_EQ(app::WideWidth(kUnits), 450);
    // The frame is 192 x 32, and the Display lies 8 pixels inside it on every side: 40 + 8 = 48,
    // 232 - 8 = 224.
    EXPECT_EQ(Tie(app::DisplayFrame(kUnits)), std::make_tuple(40, 4, 232, 36));
    // (48, 12), 176 x 16: the Display's left follows by and its top bx.
    EXPECT_EQ(Tie(app::DisplayRect(kUnits)), std::make_tuple(48, 12, 224, 28));
}

TEST(Geometry, TapeStandsRightOfTheNarrowClientAreaCentredVertically) {
    const RECT client{0, 0, 244, 242};
    // Width 192, height 224; (242 - 224) / 2 = 9.
    EXPECT_EQ(Tie(app::TapeRect(kUnits, client)), std::make_tuple(248, 9, 440, 233));
    // A client area shorter than the Tape puts it above the top; the division truncates
    // toward zero: (201 - 224) / 2 = -11, not -12.
    EXPECT_EQ(app::TapeRect(kUnits, RECT{0, 0, 244, 201}).top, -11);
}

TEST(Geometry, NarrowWidthTruncates) {
    // 123 * 9 / 4 = 276.75, 142 * 17 / 8 = 301.75.
    EXPECT_EQ(app::NarrowWidth(BaseUnits{9, 17}), 276);
    EXPECT_EQ(app::WindowHeight(BaseUnits{9, 17}), 301);
}

struct PositionCase {
    int screenWidth;
    int screenHeight;
    POINT expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PositionCase.
void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.screenWidth << "x" << c.screenHeight;
}

class DefaultPositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(DefaultPositionTest, CentresTheWideWindowWithTheMask) {
    const PositionCase& c = GetParam();
    const POINT p = app::DefaultPosition(kUnits, c.screenWidth, c.screenHeight);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DefaultPositionTest,
    testing::Values(
        // 99 & 0xFFF9 = 97: the lowest bit survives the mask.
        PositionCase{640, 480, {97, 98}},
        // 291 & 0xFFF9 = 289.
        PositionCase{1024, 768, {289, 242}},
        // A screen narrower and shorter than the window: (401 - 450) / 2 = -24 (truncated),
        // + 4 = -20, masked as a 16-bit pattern gives -24 (not 65512); (283 - 284) / 2 = 0.
        PositionCase{401, 283, {-24, 0}}),
    test_support::PrintedName());

TEST(LayoutKeypad, KeysOfTheNarrowWindow) {
    const app::KeypadLayout layout = app::LayoutKeypad(RECT{0, 0, 244, 242}, 36);

    // Id of a key in each column (row 1) and each row (column 1).
    const int byColumn[5] = {1, 16, 17, 18, 27};
    // Columns repeat every 48 pixels, a key of 44 and a gap of 4. Five keys and six gaps fill the
    // client width: 5 * 44 + 6 * 4 = 244.
    const int columnLefts[5] = {4, 52, 100, 148, 196};
    for (int c = 0; c < 5; ++c) {
        const RECT& r = layout.keys[byColumn[c]].rect;
        EXPECT_EQ(r.left, columnLefts[c]) << "column " << c;
        EXPECT_EQ(r.right, columnLefts[c] + 44) << "column " << c;
    }
    const int byRow[5] = {5, 16, 13, 10, 19};
    // The first row starts 4 below the 36 passed in, and rows repeat every 33 pixels: 29 of key
    // and 4 of gap.
    const int rowTops[5] = {40, 73, 106, 139, 172};
    for (int r = 0; r < 5; ++r) {
        const RECT& k = layout.keys[byRow[r]].rect;
        EXPECT_EQ(k.top, rowTops[r]) << "row " << r;
        EXPECT_EQ(k.bottom, rowTops[r] + 29) << "row " << r;
    }
    EXPECT_EQ(layout.keys[27].rect.right, 240);  // 4 pixels from the client edge

    // Hours, Minutes, Seconds: a third of the width each.
    const int wideLefts[3] = {4, 84, 164};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Tie(layout.keys[7 + i].rect),
                  std::make_tuple(wideLefts[i], 205, wideLefts[i] + 76, 234))
            << "bottom key " << i;
    }

    for (int id = 1; id <= 27; ++id) {
        EXPECT_EQ(layout.keys[id].ellipseWidth, 14) << "key " << id;
        EXPECT_EQ(layout.keys[id].ellipseHeight, 14) << "key " << id;
    }
    EXPECT_EQ(Tie(layout.memoryIndicator), std::make_tuple(148, 40, 192, 69));
}

TEST(LayoutKeypad, KeysAndTheMemoryCellNeverOverlapAndStayInTheClientArea) {
    const RECT client{0, 0, 244, 242};
    const app::KeypadLayout layout = app::LayoutKeypad(client, 36);
    for (int a = 1; a <= 27; ++a) {
        const RECT& ra = layout.keys[a].rect;
        EXPECT_FALSE(Overlap(ra, layout.memoryIndicator)) << "key " << a;
        EXPECT_TRUE(ra.left >= 0 && ra.top > 36 && ra.right <= client.right &&
                    ra.bottom <= client.bottom)
            << "key " << a;
        for (int b = a + 1; b <= 27; ++b) {
            EXPECT_FALSE(Overlap(ra, layout.keys[b].rect)) << "keys " << a << " and " << b;
        }
    }
}

// Fonts of every proportion, and the frames two platforms put around a client area: none
// across and a menu bar (Qt), and three-pixel borders with a caption and a menu bar (Windows).
struct FontCase {
    BaseUnits units;
    int frameWidth;
    int frameHeight;
};

void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.units.bx << "x" << c.units.by << " frame " << c.frameWidth << "x" << c.frameHeight;
}

class LayoutForAnyFont : public testing::TestWithParam<FontCase> {};

TEST_P(LayoutForAnyFont, NothingOverlapsOrLeavesTheWindow) {
    const FontCase& c = GetParam();
    const BaseUnits u = c.units;
    const RECT narrow{0, 0, app::NarrowWidth(u) - c.frameWidth,
                      app::WindowHeight(u) - c.frameHeight};
    const RECT wide{0, 0, app::WideWidth(u) - c.frameWidth, narrow.bottom};
    const RECT frame = app::DisplayFrame(u);
    const RECT display = app::DisplayRect(u);
    const RECT tape = app::TapeRect(u, narrow);

    EXPECT_TRUE(Inside(frame, narrow)) << "the Display's frame is cut";
    EXPECT_TRUE(
        Inside(display, RECT{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}))
        << "the Display crosses its frame";
    EXPECT_TRUE(Inside(tape, wide)) << "the Tape is cut";
    EXPECT_FALSE(Overlap(tape, frame)) << "the Tape covers the Display";
    // The Tape's lines end 160 pixels in, whatever the font; its symbol, border and scroll bar
    // need what they need at 16 pixels. A long text takes its letters' widths.
    EXPECT_GE(tape.right - tape.left, std::max(192, 22 * u.bx + 16));
    EXPECT_GE(display.right - display.left, 22 * u.bx);

    const app::KeypadLayout keys = app::LayoutKeypad(narrow, frame.bottom);
    for (int id = 1; id <= 27; ++id) {
        const RECT& k = keys.keys[id].rect;
        EXPECT_TRUE(Inside(k, narrow)) << "key " << id;
        EXPECT_GT(k.top, frame.bottom) << "key " << id;
        EXPECT_FALSE(Overlap(k, tape)) << "key " << id;
        // A label one font line tall fits.
        EXPECT_GE(k.bottom - k.top, u.by) << "key " << id;
    }
}

TEST(Geometry, WithTheProportionOf8By16TheFormulasStand) {
    for (const BaseUnits u : {BaseUnits{8, 16}, BaseUnits{10, 20}, BaseUnits{12, 24}}) {
        EXPECT_EQ(app::NarrowWidth(u), 123 * u.bx / 4);
        EXPECT_EQ(app::WindowHeight(u), 142 * u.by / 8);
        const RECT frame = app::DisplayFrame(u);
        EXPECT_EQ(app::WideWidth(u), frame.right - frame.left + app::NarrowWidth(u) + 12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, LayoutForAnyFont,
    testing::Values(
        // Liberation Sans under Wine: the formulas gave a window narrower than its Display.
        FontCase{{7, 16}, 6, 49}, FontCase{{7, 16}, 0, 42},
        // Wine with other fonts: a Tape too narrow for its lines.
        FontCase{{8, 13}, 6, 49}, FontCase{{8, 13}, 0, 42},
        // Noto Sans on Linux, as the program takes it.
        FontCase{{8, 19}, 0, 42}, FontCase{{8, 19}, 6, 49},
        // DejaVu Sans on Linux.
        FontCase{{9, 16}, 0, 42}, FontCase{{8, 16}, 6, 49}, FontCase{{6, 12}, 6, 49},
        FontCase{{6, 12}, 0, 42}, FontCase{{12, 12}, 6, 49}, FontCase{{6, 24}, 6, 52},
        FontCase{{12, 24}, 6, 56}, FontCase{{10, 20}, 0, 46}, FontCase{{7, 14}, 6, 49},
        FontCase{{12, 16}, 6, 49}),
    [](const testing::TestParamInfo<FontCase>& row) {
        const FontCase& c = row.param;
        return std::to_string(c.units.bx) + "x" + std::to_string(c.units.by) + "_frame" +
               std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight);
    });

}  // namespace
