// The clock calculator dialog ("CLOCK"): the spin arrows of two clocks, the difference in words,
// Copy and Help. The clocks are read from the settings when it opens and written back when it
// closes, however it closes; the arithmetic and the texts are clock/clock.h's.
#pragma once

#include "win/win.h"

namespace clocks {

// The control ids of the dialog beyond its spin arrows.
constexpr int kClock1Text = 301;
constexpr int kClock2Text = 306;
constexpr int kDifferenceText = 311;
constexpr int kCopyButton = 312;
constexpr int kHelpButton = 313;

win::BOOL CLOCKMSGPROC(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

}  // namespace clocks
