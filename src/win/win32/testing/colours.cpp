// The desktop's colours as a person changes them: the session's system colours, put back when
// the platform goes, and pictures of a window's client area.

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"
#include "win/win32/testing/picture.h"

namespace win::testing {

namespace {

constexpr int kIndices[] = {COLOR_WINDOW,       COLOR_WINDOWTEXT, COLOR_BTNFACE,
                            COLOR_BTNTEXT,      COLOR_HIGHLIGHT,  COLOR_HIGHLIGHTTEXT,
                            COLOR_MENU,         COLOR_MENUTEXT,   COLOR_3DLIGHT,
                            COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,  COLOR_WINDOWFRAME};
constexpr int kCount = static_cast<int>(sizeof kIndices / sizeof kIndices[0]);

std::optional<std::vector<::COLORREF>> original;

void Apply(const std::vector<::COLORREF>& colours) {
    ::SetSysColors(kCount, kIndices, colours.data());
}

::COLORREF Shade(::COLORREF c, int percent) {
    const auto part = [percent](int v) {
        return static_cast<BYTE>(std::min(255, v * percent / 100));
    };
    return RGB(part(GetRValue(c)), part(GetGValue(c)), part(GetBValue(c)));
}

}  // namespace

// The platform puts the session's own colours back as it goes (testing/platform.cpp).
void RestoreDesktopColours() {
    if (original) Apply(*std::exchange(original, std::nullopt));
}

void SetDesktopColours(const std::optional<DesktopColours>& colours) {
    if (!colours) {
        RestoreDesktopColours();
        return;
    }
    if (!original) {
        std::vector<::COLORREF> now;
        for (int index : kIndices) now.push_back(::GetSysColor(index));
        original = now;
    }
    const DesktopColours& c = *colours;
    // The system tells every window of the change (WM_SYSCOLORCHANGE), as the desktop's
    // settings do. Wine keeps no high-contrast setting; Windows' own is asked for too.
    ::HIGHCONTRASTA hc{};
    hc.cbSize = sizeof hc;
    hc.dwFlags = c.highContrast ? HCF_HIGHCONTRASTON : 0;
    ::SystemParametersInfoA(SPI_SETHIGHCONTRAST, sizeof hc, &hc, SPIF_SENDCHANGE);
    Apply({c.window, c.windowText, c.face, c.faceText, c.highlight, c.highlightText, c.face,
           c.faceText, Shade(c.face, 130), Shade(c.face, 140), Shade(c.face, 60), c.windowText});
}

Picture ClientPicture(HWND hwnd) {
    ::HWND real = win32::RealWindow(hwnd);
    Picture whole = TakePicture(real);
    Picture picture;
    ::RECT frame{};
    ::RECT client{};
    ::POINT origin{0, 0};
    if (whole.pixels.empty() || !::GetWindowRect(real, &frame) || !::GetClientRect(real, &client) ||
        !::ClientToScreen(real, &origin))
        return picture;
    const int left = origin.x - frame.left;
    const int top = origin.y - frame.top;
    picture.width = std::min(client.right, whole.width - left);
    picture.height = std::min(client.bottom, whole.height - top);
    if (picture.width <= 0 || picture.height <= 0) return Picture{};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(whole.At(left + x, top + y));
    return picture;
}

}  // namespace win::testing
