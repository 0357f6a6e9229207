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

constexpr int kIndices[] = {
    COLOR_WINDOW,        COLOR_WINDOWTEXT,   COLOR_BTNFACE,   COLOR_BTNTEXT,    COLOR_HIGHLIGHT,
    COLOR_HIGHLIGHTTEXT, COLOR_MENU,         COLOR_MENUTEXT,  COLOR_MENUBAR,    COLOR_MENUHILIGHT,
    COLOR_3DLIGHT,       COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_WINDOWFRAME,
    COLOR_GRAYTEXT,      COLOR_SCROLLBAR};
constexpr int kCount = static_cast<int>(sizeof kIndices / sizeof kIndices[0]);

std::optional<std::vector<::COLORREF>> original;

void Apply(const std::vector<::COLORREF>& colours) {
    ::SetSysColors(kCount, kIndices, colours.data());
}

// A colour `percent` of the way from one to the other.
::COLORREF Mix(::COLORREF from, ::COLORREF to, int percent) {
    const auto part = [percent](int a, int b) {
        return static_cast<BYTE>(a + (b - a) * percent / 100);
    };
    return RGB(part(GetRValue(from), GetRValue(to)), part(GetGValue(from), GetGValue(to)),
               part(GetBValue(from), GetBValue(to)));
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
    // The edges of buttons and frames between the face and its text, as a scheme has them.
    Apply({c.window, c.windowText, c.face, c.faceText, c.highlight, c.highlightText, c.face,
           c.faceText, c.face, c.highlight, Mix(c.face, c.faceText, 60),
           Mix(c.face, c.faceText, 80), Mix(c.face, c.faceText, 40), Mix(c.face, c.faceText, 20),
           c.windowText, Mix(c.face, c.faceText, 50), c.face});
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
    const int left = static_cast<int>(origin.x - frame.left);
    const int top = static_cast<int>(origin.y - frame.top);
    picture.width = std::min(static_cast<int>(client.right), whole.width - left);
    picture.height = std::min(static_cast<int>(client.bottom), whole.height - top);
    if (picture.width <= 0 || picture.height <= 0) return Picture{};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(whole.At(left + x, top + y));
    return picture;
}

}  // namespace win::testing
