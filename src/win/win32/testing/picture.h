// Pictures of windows as the screen shows them, frame and all, for the hooks that save or read
// them.
#pragma once

#include <string>

#include "win/testing.h"
#include "win/win32/backend.h"

namespace win::testing {

// Empty when the window is not on the screen.
Picture TakePicture(::HWND real);
// The pixels of `dc` in the rectangle at (x, y), width by height; empty when it cannot be read.
Picture CopyPixels(::HDC dc, int x, int y, int width, int height);
// As PNG.
bool SavePicture(const Picture& picture, const std::string& path);

}  // namespace win::testing
