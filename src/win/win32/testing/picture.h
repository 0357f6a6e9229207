// Pictures of windows as the screen shows them, frame and all, for the hooks that save or read
// them.
#pragma once

#include <string>

#include "win/testing.h"
#include "win/win32/backend.h"

namespace win::testing {

// Empty when the window is not on the screen.
Picture TakePicture(::HWND real);
// As PNG.
bool SavePicture(const Picture& picture, const std::string& path);

}  // namespace win::testing
