// The window's geometry as plain arithmetic on the dialog base units, the client size and the
// screen: 16-bit signed, every division truncating toward zero.
#pragma once

#include <cstdint>

#include "ids/commands.h"
#include "win/win.h"

namespace app {

struct BaseUnits {
    int bx = 0;  // horizontal dialog base unit, pixels
    int by = 0;  // vertical
};

std::int16_t NarrowWidth(BaseUnits u);
std::int16_t WindowHeight(BaseUnits u);
win::RECT DisplayFrame(BaseUnits u);
win::RECT DisplayRect(BaseUnits u);  // left, top, right = left + width, bottom = top + height
std::int16_t WideWidth(BaseUnits u);
win::RECT TapeRect(BaseUnits u, const win::RECT& clientRect);
win::POINT DefaultPosition(BaseUnits u, int screenWidth, int screenHeight);

// One key of the Keypad: its rounded rectangle and the full size of the corner ellipse.
struct KeyShape {
    win::RECT rect;
    int ellipseWidth = 0;
    int ellipseHeight = 0;
};

struct KeypadLayout {
    KeyShape keys[ids::kKeyCount + 1];  // by key id; [0] unused
    win::RECT memoryIndicator;
};

KeypadLayout LayoutKeypad(const win::RECT& clientRect, int frameBottom);

}  // namespace app
