// The key table of the Keypad: what each of the 27 keys is called, its colour, where it sits
// and what a click on it sends. Pure data.
#pragma once

#include "ids/commands.h"
#include "win/win.h"

namespace app {

enum class KeyColour { Red, Green, Blue };

struct KeyInfo {
    int id;  // ids::KeyId
    const char* label;
    KeyColour colour;
    int column;         // 0..4; for the bottom row 0, 1, 2 = left, middle, right
    int row;            // 0..5; row 5 is the bottom row of three wide keys
    win::UINT message;  // what a click posts to the main window, lParam 0
    win::WPARAM wParam;
};

// Indexed by id - 1.
extern const KeyInfo kKeys[ids::kKeyCount];
// The order in which a click looks for the key under the pointer.
extern const int kHitOrder[ids::kKeyCount];
// The order in which the keys are painted.
extern const int kPaintOrder[ids::kKeyCount];

inline const KeyInfo& KeyById(int id) {
    return kKeys[id - 1];
}

}  // namespace app
