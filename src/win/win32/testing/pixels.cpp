// The client area in the screen's pixels. The program draws in the pixels the system gives it
// (a program that does not say it knows the screen's scale is enlarged by the system as a
// whole), so a client pixel is one pixel of what it draws.

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"

namespace win::testing {

double DevicePixelRatio(HWND hwnd) {
    return win32::RealWindow(hwnd) ? 1.0 : 0.0;
}

DWORD DevicePixelAt(HWND hwnd, int x, int y) {
    return PixelAt(hwnd, x, y);
}

}  // namespace win::testing
