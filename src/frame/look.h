// The colours the program draws in. On an ordinary light desktop its own classic look: keys
// outlined in red, green and blue, grey dialogs on a stipple. Where the desktop asks for high
// contrast, or its windows are dark, the desktop's own colours on plain backgrounds instead, so
// that every text stands out as the person chose.
#pragma once

#include "win/win.h"

namespace app {

struct Look {
    bool system = false;  // the desktop's colours, not the classic look
    win::COLORREF window = win::RGB(255, 255, 255);
    win::COLORREF windowText = win::RGB(0, 0, 0);
    win::COLORREF face = win::RGB(192, 192, 192);  // the dialogs' background
    win::COLORREF faceText = win::RGB(0, 0, 0);
};

// High contrast asked for, or a window colour darker than the text on it (a dark desktop).
bool UsesSystemColours(bool highContrast, win::COLORREF window, win::COLORREF windowText);
// The look the desktop asks for now.
Look DesktopLook();

// How many times lighter the lighter colour is, 1 to 21, as WCAG measures it: text wants 4.5.
double ContrastRatio(win::COLORREF a, win::COLORREF b);

}  // namespace app
