/*
 * Decides which colours the program draws in and measures how far apart two colours are.
 * DesktopLook queries the desktop and lets UsesSystemColours rule on the answer; that test and
 * ContrastRatio both rest on RelativeLuminance.
 */
#include "frame/look.h"

#include <algorithm>
#include <cmath>

namespace app {

using namespace win;

namespace {

double Linear(BYTE channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(COLORREF c) {
    return 0.2126 * Linear(GetRValue(c)) + 0.7152 * Linear(GetGValue(c)) +
           0.0722 * Linear(GetBValue(c));
}

}  // namespace

double ContrastRatio(COLORREF a, COLORREF b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 keeps black from dividing by zero: white against black gives 1.05 / 0.05 = 21, a
    // colour against itself 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The window must be strictly darker: equal luminances keep the classic look unless high contrast
// is on.
bool UsesSystemColours(bool highContrast, COLORREF window, COLORREF windowText) {
    return highContrast || RelativeLuminance(window) < RelativeLuminance(windowText);
}

Look DesktopLook() {
    HIGHCONTRAST hc;
    const bool highContrast = SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) &&
                              (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
    Look look;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
    if (!UsesSystemColours(highContrast, window, windowText)) return look;
    look.system = true;
    look.window = window;
    look.windowText = windowText;
    look.face = GetSysColor(COLOR_BTNFACE);
    look.faceText = GetSysColor(COLOR_BTNTEXT);
    return look;
}

}  // namespace app
