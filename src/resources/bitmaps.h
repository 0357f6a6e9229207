// Bitmap resources as packed device-independent bitmaps: a BITMAPINFOHEADER (40 bytes,
// little-endian), the colour table of RGBQUADs (blue, green, red, 0), then the pixel rows,
// bottom row first, each padded to a multiple of four bytes.
#pragma once

#include <cstddef>

namespace resources {

// Bitmap 1 is the 8 x 8 four-bit checkerboard behind the dialogs' stippled grey background:
// counted from the top-left, pixel (x, y) is dark grey where x + y is even and white where it
// is odd.
//
// The packed bitmap with resource number `id` and its size in bytes in *size (when size is not
// nullptr), or nullptr (and *size 0) when there is none.
const unsigned char* FindBitmap(unsigned id, std::size_t* size);

}  // namespace resources
