// The client area in the screen's pixels: the program's pixel is DPI / 96 of them, and the
// backend draws in them, so a picture of the screen shows what the program drew as sharp as the
// screen can.

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"
#include "win/win32/testing/picture.h"

namespace win::testing {

double DevicePixelRatio(HWND hwnd) {
    ::HWND real = win32::RealWindow(hwnd);
    return real ? static_cast<double>(win32::DpiOf(real)) / win32::kPlainDpi : 0.0;
}

DWORD DevicePixelAt(HWND hwnd, int x, int y) {
    ::HWND real = win32::RealWindow(hwnd);
    ::RECT client{};
    if (!real || !::GetClientRect(real, &client) || x < 0 || y < 0 || x >= client.right ||
        y >= client.bottom)
        return 0;
    ::HDC dc = ::GetDC(real);
    const COLORREF pixel = ::GetPixel(dc, x, y);
    ::ReleaseDC(real, dc);
    if (pixel == CLR_INVALID) return 0;
    return (static_cast<DWORD>(GetRValue(pixel)) << 16) | (GetGValue(pixel) << 8) |
           GetBValue(pixel);
}

// The screen's pixel under the centre of the program's.
DWORD PixelAt(HWND hwnd, int x, int y) {
    const double scale = DevicePixelRatio(hwnd);
    if (x < 0 || y < 0 || scale <= 0) return 0;
    return DevicePixelAt(hwnd, static_cast<int>((x + 0.5) * scale),
                         static_cast<int>((y + 0.5) * scale));
}

// The system draws straight onto the screen: what was drawn is what is shown.
Picture ShownClientArea(HWND hwnd) {
    ::HWND real = win32::RealWindow(hwnd);
    ::RECT client{};
    if (!real || !::GetClientRect(real, &client)) return Picture{};
    ::HDC screen = ::GetDC(real);
    Picture picture = CopyPixels(screen, 0, 0, client.right, client.bottom);
    ::ReleaseDC(real, screen);
    return picture;
}

}  // namespace win::testing
