// Icon resources as plain pixel images, for the window class, the About box and the desktop.
// The same picture, drawn to scale, is hourmill.svg.
#pragma once

namespace resources {

struct IconImage {
    int width, height;
    const unsigned* argb;  // width * height pixels, row by row from the top, 0xAARRGGBB
};

// The icon called `name` (matched regardless of case; the program's is "HOURMILL"), or
// nullptr.
const IconImage* FindIcon(const char* name);

}  // namespace resources
