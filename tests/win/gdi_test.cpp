// Drawing into a window's client area, and round-rectangle regions.

#include "platform_fixture.h"

namespace wintest {
namespace {

// Draws through device contexts onto a window's client area and reads its pixels back to check
// what each call touched. SetUp makes a window for each test, which takes a context from GetDC or
// BeginPaint, draws, gives it back and compares single pixels or whole rectangles. The expected
// values rest on a white background and on right and bottom edges being exclusive. Pixels are read
// as 0xRRGGBB, while RGB() packs red into the low byte, so the two forms cannot be compared
// directly.
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kBlack = 0x000000;

class WinGdiTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The text test scans columns 0 to 299 and the last test asserts a shown width of 300, so
        // a new width here must be carried to both.
        hwnd_ = MainWindow(300, 260);
    }

    DWORD Pixel(int x, int y) const { return win::testing::PixelAt(hwnd_, x, y); }

    // Whether any pixel of the rectangle differs from `colour`.
    bool AnyOtherThan(DWORD colour, RECT r) const {
        // Right and bottom are left out, as in the drawing calls, so a RECT given to one of them
        // can be scanned unchanged. An empty rectangle answers false.
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (Pixel(x, y) != colour) return true;
            }
        }
        return false;
    }

    HWND hwnd_{};
};

// The "MS" key of a keypad laid out in a 244 × 242 client area.
constexpr RECT kKey{4, 139, 48, 168};

TEST_F(WinGdiTest, RoundedCornersAreOutsideTheRegionAndTheMiddleInside) {
    // The box is 44 wide and 29 high. A 14 by 14 corner ellipse curves over about 7 pixels each
    // way, so the middle of each edge stays straight and reaches the box.
    HRGN rgn = CreateRoundRectRgn(kKey.left, kKey.top, kKey.right, kKey.bottom, 14, 14);
    ASSERT_NE(rgn, HRGN{});
    // With exclusive edges at 48 and 168, the last column is 47 and the last row 167, which gives
    // the corner points their coordinates.
    struct {
        int x, y;
        BOOL inside;
    } const points[] = {
        {4, 139, FALSE}, {47, 139, FALSE}, {4, 167, FALSE},  {47, 167, FALSE},  // box corners
        {26, 153, TRUE}, {4, 153, TRUE},   {47, 153, TRUE},  {26, 139, TRUE},
        {26, 167, TRUE}, {48, 153, FALSE}, {26, 168, FALSE},  // right and bottom lie outside
        {3, 153, FALSE},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(PtInRegion(rgn, p.x, p.y), p.inside);
    }
    // Cutting the corners does not shrink the bounding box, since the straight part of each edge
    // still touches its side.
    RECT box;
    EXPECT_NE(GetRgnBox(rgn, &box), 0);
    EXPECT_EQ(box.left, kKey.left);
    EXPECT_EQ(box.top, kKey.top);
    EXPECT_EQ(box.right, kKey.right);
    EXPECT_EQ(box.bottom, kKey.bottom);
    EXPECT_TRUE(DeleteObject(rgn));
    // The same point was inside before the deletion, so FALSE here comes from the handle no longer
    // naming a region.
    EXPECT_FALSE(PtInRegion(rgn, 26, 153));
}

TEST_F(WinGdiTest, InvertingARegionTwiceRestoresEveryPixel) {
    HRGN rgn = CreateRoundRectRgn(kKey.left, kKey.top, kKey.right, kKey.bottom, 14, 14);
    HDC dc = GetDC(hwnd_);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The frame gives the inversion a coloured pixel to act on besides the white background.
    FrameRgn(dc, rgn, red, 1, 1);
    // Each colour bit is flipped: 0xFF0000 becomes 0xFFFFFF - 0xFF0000 = 0x00FFFF. A second pass
    // over the same region therefore gives back the first colours.
    InvertRgn(dc, rgn);
    EXPECT_EQ(Pixel(26, 153), kBlack);   // white inside becomes black
    EXPECT_EQ(Pixel(4, 153), 0x00FFFF);  // the red frame becomes cyan
    EXPECT_EQ(Pixel(4, 139), kWhite);    // outside the rounded corner: untouched
    InvertRgn(dc, rgn);
    EXPECT_EQ(Pixel(26, 153), kWhite);
    EXPECT_EQ(Pixel(4, 153), 0xFF0000u);
    ReleaseDC(hwnd_, dc);
    DeleteObject(red);
}

TEST_F(WinGdiTest, FrameOutlinesTheRegionWithinItsOwnPixels) {
    HRGN rgn = CreateRoundRectRgn(kKey.left, kKey.top, kKey.right, kKey.bottom, 14, 14);
    HDC dc = GetDC(hwnd_);
    // The frame is one pixel thick and lies inside the region: column 4 is black and column 5 is
    // already white.
    FrameRgn(dc, rgn, GetStockObject(BLACK_BRUSH), 1, 1);
    ReleaseDC(hwnd_, dc);
    EXPECT_EQ(Pixel(4, 153), kBlack);
    EXPECT_EQ(Pixel(47, 153), kBlack);
    EXPECT_EQ(Pixel(26, 139), kBlack);
    EXPECT_EQ(Pixel(26, 167), kBlack);
    EXPECT_EQ(Pixel(5, 153), kWhite);
    EXPECT_EQ(Pixel(26, 153), kWhite);
    EXPECT_EQ(Pixel(4, 139), kWhite);
    // Every pixel drawn is in the region.
    for (int y = kKey.top - 1; y <= kKey.bottom; ++y) {
        // Both loops go one pixel beyond the box, columns 3 to 48 and rows 138 to 168, so a frame
        // spilling over any edge is caught.
        for (int x = kKey.left - 1; x <= kKey.right; ++x) {
            if (Pixel(x, y) != kWhite) {
                EXPECT_TRUE(PtInRegion(rgn, x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(WinGdiTest, FrameAndFillCoverRightAndBottomExclusively) {
    HDC dc = GetDC(hwnd_);
    const RECT frame{10, 10, 20, 20};
    // The frame lies on rows and columns 10 to 19, so (19, 19) is its far corner and (20, 20) is
    // outside.
    FrameRect(dc, &frame, GetStockObject(BLACK_BRUSH));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // Four by three pixels: columns 40 to 43 and rows 40 to 42.
    const RECT fill{40, 40, 44, 43};
    FillRect(dc, &fill, blue);
    ReleaseDC(hwnd_, dc);
    EXPECT_EQ(Pixel(10, 10), kBlack);
    EXPECT_EQ(Pixel(19, 19), kBlack);
    EXPECT_EQ(Pixel(19, 10), kBlack);
    EXPECT_EQ(Pixel(15, 15), kWhite);
    EXPECT_EQ(Pixel(20, 20), kWhite);
    EXPECT_EQ(Pixel(43, 42), 0x0000FFu);
    EXPECT_EQ(Pixel(44, 42), kWhite);
    EXPECT_EQ(Pixel(43, 43), kWhite);
    // The stock brush survives deletion; a deleted brush draws nothing.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(DeleteObject(blue));
    dc = GetDC(hwnd_);
    const RECT more{60, 60, 62, 62};
    // FillRect answers 0 on failure. Both fills use the same rectangle, so the black pixel read at
    // the end comes from the stock brush.
    EXPECT_EQ(FillRect(dc, &more, blue), 0);
    EXPECT_NE(FillRect(dc, &more, GetStockObject(BLACK_BRUSH)), 0);
    ReleaseDC(hwnd_, dc);
    EXPECT_EQ(Pixel(61, 61), kBlack);
}

TEST_F(WinGdiTest, PaintErasesAndDrawsOnlyTheUpdateArea) {
    HDC dc = GetDC(hwnd_);
    RECT all;
    GetClientRect(hwnd_, &all);
    // On a black area, erased pixels show as white and untouched ones stay black.
    FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
    ReleaseDC(hwnd_, dc);

    const RECT part{0, 0, 30, 20};
    win::testing::InvalidateRect(hwnd_, &part, TRUE);
    PAINTSTRUCT ps;
    // The TRUE given to InvalidateRect makes BeginPaint erase the update area, and the context it
    // returns is clipped to that area.
    HDC paint = BeginPaint(hwnd_, &ps);
    EXPECT_EQ(ps.rcPaint.right, 30);
    EXPECT_EQ(ps.rcPaint.bottom, 20);
    EXPECT_EQ(Pixel(5, 5), kWhite);    // erased with the class background
    EXPECT_EQ(Pixel(50, 50), kBlack);  // outside the update area: as it was
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // The fill asks for the whole client area, but the clip lets only the 30 by 20 part through.
    FillRect(paint, &all, blue);
    EndPaint(hwnd_, &ps);
    EXPECT_EQ(Pixel(5, 5), 0x0000FFu);
    EXPECT_EQ(Pixel(50, 50), kBlack);
    MSG msg;
    // BeginPaint validated the update area, so no further WM_PAINT is due.
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(WinGdiTest, CentredTextLiesInsideItsRectangleAndOpaqueFillsBehindIt) {
    HDC dc = GetDC(hwnd_);
    RECT r{20, 20, 120, 60};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 255));
    // A length of -1 has the text end at its null character; the second call below counts its two
    // characters instead.
    const int height = DrawText(dc, "MR", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    EXPECT_EQ(height, FontHeight());
    EXPECT_TRUE(AnyOtherThan(kWhite, r));
    EXPECT_FALSE(AnyOtherThan(kWhite, RECT{0, 0, 300, 19}));
    EXPECT_FALSE(AnyOtherThan(kWhite, RECT{0, 61, 300, 100}));
    // Centred: nothing drawn in the rectangle's left and right quarters.
    EXPECT_FALSE(AnyOtherThan(kWhite, RECT{20, 20, 45, 60}));
    // The rectangle is 100 wide, so a quarter is 25 and the letters must lie in columns 45 to 94.
    EXPECT_FALSE(AnyOtherThan(kWhite, RECT{95, 20, 120, 60}));

    RECT o{20, 100, 120, 140};
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 255, 0));
    DrawText(dc, "MR", 2, &o, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The top row of the text's box lies above every letter: only the fill is there.
    const int boxTop = 100 + (40 - height) / 2;
    // Column 70 is the middle of 20 to 120. A text height of 16, for example, would put boxTop at
    // 100 + (40 - 16) / 2 = 112.
    EXPECT_EQ(Pixel(70, boxTop), 0x00FF00u);
    // The opaque fill covers the text's own box, not the whole rectangle, whose corner stays
    // white.
    EXPECT_EQ(Pixel(21, 101), kWhite);
    ReleaseDC(hwnd_, dc);
}

TEST_F(WinGdiTest, DrawingFromGetDCStaysUntilTheNextPaint) {
    HDC dc = GetDC(hwnd_);
    const RECT r{100, 100, 110, 110};
    FillRect(dc, &r, GetStockObject(BLACK_BRUSH));
    ReleaseDC(hwnd_, dc);
    // Nothing has been invalidated since the drawing, so running the queue must leave the square
    // alone.
    win::testing::RunUntilIdle();
    EXPECT_EQ(Pixel(105, 105), kBlack);
    win::testing::InvalidateRect(hwnd_, nullptr, TRUE);
    win::testing::RunUntilIdle();  // DefWindowProc paints: the background returns
    EXPECT_EQ(Pixel(105, 105), kWhite);
}

// Each row draws once, from GetDC, outside any paint.
struct OutOfPaintCase {
    const char* name;
    // A lambda without captures converts to this plain pointer, so the region comes in as an
    // argument; rows that need none ignore it.
    void (*draw)(HDC dc, HRGN key);
};

const OutOfPaintCase kOutOfPaint[] = {
    {"FillRect",
     [](HDC dc, HRGN) {
         const RECT r{10, 10, 40, 30};
         FillRect(dc, &r, GetStockObject(BLACK_BRUSH));
     }},
    {"FrameRect",
     [](HDC dc, HRGN) {
         const RECT r{50, 10, 90, 40};
         FrameRect(dc, &r, GetStockObject(BLACK_BRUSH));
     }},
    {"TextOut", [](HDC dc, HRGN) { TextOut(dc, 120, 12, "12:30:45 W", 10); }},
    {"DrawText",
     [](HDC dc, HRGN) {
         RECT r{20, 200, 280, 240};
         SetBkColor(dc, RGB(0, 255, 0));
         DrawText(dc, "Minutes", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
     }},
    {"InvertRgn", [](HDC dc, HRGN key) { InvertRgn(dc, key); }},
    {"FrameRgn",
     [](HDC dc, HRGN key) {
         HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
         FrameRgn(dc, key, red, 2, 2);
         DeleteObject(red);
     }},
};

// What a context draws outside a paint reaches the screen, all of it, and nothing else on the
// screen is lost: after each drawing the screen shows every pixel the window holds.
TEST_F(WinGdiTest, DrawingOutsideAPaintReachesTheScreen) {
    // Paints still pending are handled first, so they cannot overwrite a row's drawing later.
    win::testing::RunUntilIdle();
    HRGN key = CreateRoundRectRgn(kKey.left, kKey.top, kKey.right, kKey.bottom, 12, 12);
    // The rows share one window and nothing is cleared between them, so each comparison also
    // covers what earlier rows drew.
    for (const OutOfPaintCase& c : kOutOfPaint) {
        SCOPED_TRACE(c.name);
        HDC dc = GetDC(hwnd_);
        c.draw(dc, key);
        ReleaseDC(hwnd_, dc);
        win::testing::RunUntilIdle();
        const win::testing::Picture shown = win::testing::ShownClientArea(hwnd_);
        ASSERT_EQ(shown.width, 300);
        ASSERT_GT(shown.height, 0);
        int differing = 0;
        // Each mismatch adds 1, so a failure reports one total instead of a message for each
        // pixel.
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) differing += shown.At(x, y) != Pixel(x, y);
        }
        EXPECT_EQ(differing, 0);
    }
    DeleteObject(key);
}

}  // namespace
}  // namespace wintest
