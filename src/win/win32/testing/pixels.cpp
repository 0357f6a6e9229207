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

// The system draws straight onto the screen: what was drawn is what is shown.
Picture ShownClientArea(HWND hwnd) {
    Picture picture;
    ::HWND real = win32::RealWindow(hwnd);
    ::RECT client{};
    if (!real || !::GetClientRect(real, &client)) return picture;
    const int width = client.right;
    const int height = client.bottom;
    ::HDC screen = ::GetDC(real);
    ::HDC copy = ::CreateCompatibleDC(screen);
    ::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ::HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        ::HGDIOBJ old = ::SelectObject(copy, bitmap);
        if (::BitBlt(copy, 0, 0, width, height, screen, 0, 0, SRCCOPY)) {
            ::GdiFlush();
            const auto* pixels = static_cast<const DWORD*>(bits);
            picture.width = width;
            picture.height = height;
            picture.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
            for (DWORD& pixel : picture.pixels) pixel &= 0xFFFFFFu;
        }
        ::SelectObject(copy, old);
    }
    if (bitmap) ::DeleteObject(bitmap);
    ::DeleteDC(copy);
    ::ReleaseDC(real, screen);
    return picture;
}

}  // namespace win::testing
