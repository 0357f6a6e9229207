// Bitmap resources loaded into global blocks, the pattern brush made of one, icons and strings,
// all from the resource table the platform was made with.

#include <cstring>
#include <string>
#include <utility>

#include "platform_fixture.h"
#include "resources/resources.h"

namespace wintest {
namespace {

using WinResourceTest = PlatformTest;

constexpr DWORD kDarkGrey = 0x808080;
constexpr DWORD kWhite = 0xFFFFFF;

TEST_F(WinResourceTest, BitmapOneLoadsAsItsBytesAndNothingElseIsFound) {
    // The expected bytes come straight from the table, so the test follows the data through find,
    // load and lock without repeating the bitmap here.
    const win::BitmapResource* bitmap = resources::Table().FindBitmap(1);
    ASSERT_NE(bitmap, nullptr);
    const unsigned char* bytes = bitmap->bits;
    const std::size_t size = bitmap->size;
    HRSRC res = FindResource(HINSTANCE{1}, MAKEINTRESOURCE_1, RT_BITMAP);
    ASSERT_NE(res, HRSRC{});
    HGLOBAL loaded = LoadResource(HINSTANCE{1}, res);
    const void* locked = LockResource(loaded);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(std::memcmp(locked, bytes, size), 0);
    GlobalUnlock(loaded);
    EXPECT_FALSE(FreeResource(loaded));  // zero: freed

    EXPECT_EQ(FindResource(HINSTANCE{1}, "#2", RT_BITMAP), HRSRC{});
    // "#1" is the same resource as MAKEINTRESOURCE_1, so here only the type makes the search fail.
    // The neighbouring lines vary the number and the name instead.
    EXPECT_EQ(FindResource(HINSTANCE{1}, "#1", RT_BITMAP + 1), HRSRC{});
    EXPECT_EQ(FindResource(HINSTANCE{1}, "CHECKER", RT_BITMAP), HRSRC{});
}

TEST_F(WinResourceTest, APatternBrushOfBitmapOneTilesTheCheckerboardFromTheClientOrigin) {
    HWND hwnd = MainWindow();
    // As the program makes it: the brush straight from the loaded resource, which then goes.
    HGLOBAL bits = LoadResource(HINSTANCE{1}, FindResource(HINSTANCE{1}, "#1", RT_BITMAP));
    LockResource(bits);
    LOGBRUSH lb;
    lb.lbStyle = BS_DIBPATTERN;
    lb.lbColor = DIB_RGB_COLORS;
    // For BS_DIBPATTERN the hatch field carries the handle of the global block holding the bitmap,
    // and lbColor says how its colour table is to be read.
    lb.lbHatch = bits;
    HBRUSH pattern = CreateBrushIndirect(&lb);
    GlobalUnlock(bits);
    // The block is released before the brush is first used, so the brush must not depend on it
    // afterwards.
    FreeResource(bits);
    ASSERT_NE(pattern, HBRUSH{});

    HDC dc = GetDC(hwnd);
    const RECT area{3, 5, 40, 30};  // not on a tile's edge, wider than a tile
    FillRect(dc, &area, pattern);
    ReleaseDC(hwnd, dc);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // The pattern is anchored at the client origin, not at the corner of the filled area.
            // At (3,5) the sum is 8, so the pixel is dark grey; at (4,5) it is 9, so white.
            ASSERT_EQ(win::testing::PixelAt(hwnd, x, y), (x + y) % 2 == 0 ? kDarkGrey : kWhite)
                << x << "," << y;
        }
    }
    EXPECT_EQ(win::testing::PixelAt(hwnd, 2, 5), kWhite);  // the window's own background
    EXPECT_EQ(win::testing::PixelAt(hwnd, 3, 4), kWhite);
    // Its sum is 8, so a fill reaching one column too far left would turn this pixel dark grey.
    EXPECT_EQ(win::testing::PixelAt(hwnd, 2, 6), kWhite);
    EXPECT_TRUE(DeleteObject(pattern));
    // The handle died with the first call, so deleting it again reports failure.
    EXPECT_FALSE(DeleteObject(pattern));

    LOGBRUSH solid;
    solid.lbStyle = BS_SOLID;
    solid.lbColor = RGB(10, 200, 30);
    HBRUSH green = CreateBrushIndirect(&solid);
    dc = GetDC(hwnd);
    FillRect(dc, &area, green);
    ReleaseDC(hwnd, dc);
    // PixelAt puts red in the high byte, the reverse of RGB(): 10, 200 and 30 are 0x0A, 0xC8 and
    // 0x1E.
    EXPECT_EQ(win::testing::PixelAt(hwnd, 20, 20), 0x0AC81Eu);

    // The style is still BS_DIBPATTERN from above; only the bitmap is taken away.
    lb.lbHatch = HGLOBAL{};  // no bitmap
    EXPECT_EQ(CreateBrushIndirect(&lb), HBRUSH{});
}

TEST_F(WinResourceTest, TheClassIconIsTheWindowsIcon) {
    EXPECT_EQ(LoadIcon(HINSTANCE{1}, "no such icon"), HICON{});
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.hIcon = LoadIcon(HINSTANCE{1}, "hourmill");
    wc.lpszClassName = "WithIcon";
    ASSERT_NE(wc.hIcon, HICON{});
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND hwnd =
        CreateWindow("WithIcon", "", WS_OVERLAPPED, 0, 0, 100, 100, HWND{}, 0, HINSTANCE{1});
    // The icon was loaded as "hourmill" and is found here in capitals, so icon names ignore case.
    const win::IconImage* icon = resources::Table().FindIcon("HOURMILL");
    ASSERT_NE(icon, nullptr);
    int opaque = 0;
    for (int y = 0; y < icon->height; ++y) {
        for (int x = 0; x < icon->width; ++x) {
            // Pixels lie row by row, with alpha in the top byte. Only fully opaque ones are
            // compared.
            const DWORD want = icon->argb[y * icon->width + x];
            if ((want >> 24) != 0xFF) continue;  // blended pixels round differently
            ++opaque;
            ASSERT_EQ(win::testing::WindowIconPixel(hwnd, x, y), want) << x << "," << y;
        }
    }
    // Without this, an icon whose pixels were all skipped would pass unnoticed.
    EXPECT_GT(opaque, 100);
}

// The string table, as LoadString gives it to the program.
TEST_F(WinResourceTest, LoadStringCopiesTheTableEntry) {
    const std::pair<unsigned, const char*> table[] = {
        {1, "Error registering window class"},
        {2, "Window creation failed!"},
        {3, "Time Zones (*.TZT)|*.TZT|"},
        {4, "TZT|"},
        {5, "Tape (*.TAP)|*.TAP|"},
        {6, "TAP|"},
        {7, "Unable to open "},
    };
    for (const auto& [id, text] : table) {
        char buffer[128] = {};
        // LoadString returns the length without the closing zero, and the buffer is larger than
        // the longest entry, so nothing is cut.
        EXPECT_EQ(win::LoadString(win::HINSTANCE{}, id, buffer, sizeof buffer),
                  static_cast<int>(std::string(text).size()))
            << id;
        EXPECT_STREQ(buffer, text) << id;
    }
}

TEST_F(WinResourceTest, LoadStringCutsToTheBufferAndKnowsNothingElse) {
    char buffer[8] = "#######";
    // The size includes the closing zero: 6 gives five letters and a zero at index 5. Index 6 must
    // keep its '#', which shows nothing was written past the limit.
    EXPECT_EQ(win::LoadString(win::HINSTANCE{}, 1, buffer, 6), 5);
    EXPECT_STREQ(buffer, "Error");
    EXPECT_EQ(buffer[6], '#');
    // A size of 1 leaves room for the zero alone, so the text is empty and the count 0.
    EXPECT_EQ(win::LoadString(win::HINSTANCE{}, 1, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    // The table holds 1 to 7, so 0 and 8 are the numbers just outside it.
    for (unsigned id : {0u, 8u, 253u}) {
        EXPECT_EQ(win::LoadString(win::HINSTANCE{}, id, buffer, sizeof buffer), 0) << id;
    }
}

// The platform's resources are those of the table it was made with, whoever filled it.
TEST(WinResourceTable, ThePlatformLoadsFromTheTableItWasMadeWith) {
    // Number 7 also exists in the program's own table with another text, so reading "seven" shows
    // which table was used.
    static constexpr StringResource kStrings[] = {{7, "seven"}};
    ResourceTable table;
    table.strings = kStrings;
    const win::testing::Platform platform{table};
    char buffer[16] = "";
    EXPECT_EQ(LoadString(HINSTANCE{1}, 7, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "seven");
    // The program's own resources are not in it.
    EXPECT_EQ(LoadString(HINSTANCE{1}, 1, buffer, sizeof buffer), 0);
    EXPECT_EQ(LoadAccelerators(HINSTANCE{1}, "hourMill"), HACCEL{});
    EXPECT_EQ(FindResource(HINSTANCE{1}, MAKEINTRESOURCE_1, RT_BITMAP), HRSRC{});
}

}  // namespace
}  // namespace wintest
