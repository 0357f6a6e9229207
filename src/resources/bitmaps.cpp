#include "resources/resources.h"

namespace resources {

namespace {

// Bitmap 1 is the 8 x 8 four-bit checkerboard behind the dialogs' stippled grey background:
// counted from the top-left, pixel (x, y) is dark grey where x + y is even and white where it
// is odd.
//
// Bitmap 1: header, the sixteen VGA colours, 8 rows of 4 bytes (two pixels a byte, the left one
// in the high nibble). Colour 8 is dark grey, 15 white.
constexpr unsigned char kCheckerboard[] = {
    // BITMAPINFOHEADER
    40, 0, 0, 0,  // biSize
    8, 0, 0, 0,   // biWidth
    8, 0, 0, 0,   // biHeight: positive, so the rows run bottom-up
    1, 0,         // biPlanes
    4, 0,         // biBitCount
    0, 0, 0, 0,   // biCompression: none
    32, 0, 0, 0,  // biSizeImage
    0, 0, 0, 0,   // biXPelsPerMeter
    0, 0, 0, 0,   // biYPelsPerMeter
    16, 0, 0, 0,  // biClrUsed
    0, 0, 0, 0,   // biClrImportant: all
    // Colour table, blue, green, red, reserved
    0, 0, 0, 0,        // 0 black
    0, 0, 128, 0,      // 1 dark red
    0, 128, 0, 0,      // 2 dark green
    0, 128, 128, 0,    // 3 dark yellow
    128, 0, 0, 0,      // 4 dark blue
    128, 0, 128, 0,    // 5 dark magenta
    128, 128, 0, 0,    // 6 dark cyan
    192, 192, 192, 0,  // 7 light grey
    128, 128, 128, 0,  // 8 dark grey
    0, 0, 255, 0,      // 9 red
    0, 255, 0, 0,      // 10 green
    0, 255, 255, 0,    // 11 yellow
    255, 0, 0, 0,      // 12 blue
    255, 0, 255, 0,    // 13 magenta
    255, 255, 0, 0,    // 14 cyan
    255, 255, 255, 0,  // 15 white
    // Pixels, bottom row (y = 7) first
    0xF8, 0xF8, 0xF8, 0xF8,  // y = 7
    0x8F, 0x8F, 0x8F, 0x8F,  // y = 6
    0xF8, 0xF8, 0xF8, 0xF8,  // y = 5
    0x8F, 0x8F, 0x8F, 0x8F,  // y = 4
    0xF8, 0xF8, 0xF8, 0xF8,  // y = 3
    0x8F, 0x8F, 0x8F, 0x8F,  // y = 2
    0xF8, 0xF8, 0xF8, 0xF8,  // y = 1
    0x8F, 0x8F, 0x8F, 0x8F,  // y = 0, the top row
};

static_assert(sizeof kCheckerboard == 40 + 16 * 4 + 8 * 4);

constexpr win::BitmapResource kBitmaps[] = {
    {1, kCheckerboard, sizeof kCheckerboard},
};

}  // namespace

std::span<const win::BitmapResource> Bitmaps() {
    return kBitmaps;
}

}  // namespace resources
