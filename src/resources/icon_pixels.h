// The pixels of the icons, generated from hourmill.svg by tools/make_icon_pixels.py.
#pragma once

namespace resources {

// 32 x 32, row by row from the top, 0xAARRGGBB with straight (not premultiplied) alpha.
extern const unsigned kHourMillIcon32[32 * 32];

}  // namespace resources
