#include "app/keypad_table.h"

namespace app {

using win::VK_DELETE;
using win::WM_CHAR;
using win::WM_COMMAND;
using win::WM_KEYDOWN;

namespace {
constexpr KeyColour R = KeyColour::Red;
constexpr KeyColour G = KeyColour::Green;
constexpr KeyColour B = KeyColour::Blue;
constexpr int kBottomRow = 5;
}  // namespace

// A click sends what the keyboard would, so the engine sees one kind of input: characters,
// the Delete key for CE, and the memory commands.
const KeyInfo kKeys[27] = {
    {1, "MC", G, 0, 1, WM_COMMAND, 5000},
    {2, "MR", G, 0, 2, WM_COMMAND, 5100},
    {3, "M+", G, 0, 4, WM_COMMAND, 5300},
    {4, "MS", G, 0, 3, WM_COMMAND, 5200},
    {5, "CE", R, 1, 0, WM_KEYDOWN, VK_DELETE},
    {6, "C", R, 0, 0, WM_CHAR, 27},
    {7, "Hours", R, 0, kBottomRow, WM_CHAR, 'h'},
    {8, "Minutes", R, 1, kBottomRow, WM_CHAR, 'm'},
    {9, "Seconds", R, 2, kBottomRow, WM_CHAR, 's'},
    {10, "1", B, 1, 3, WM_CHAR, '1'},
    {11, "2", B, 2, 3, WM_CHAR, '2'},
    {12, "3", B, 3, 3, WM_CHAR, '3'},
    {13, "4", B, 1, 2, WM_CHAR, '4'},
    {14, "5", B, 2, 2, WM_CHAR, '5'},
    {15, "6", B, 3, 2, WM_CHAR, '6'},
    {16, "7", B, 1, 1, WM_CHAR, '7'},
    {17, "8", B, 2, 1, WM_CHAR, '8'},
    {18, "9", B, 3, 1, WM_CHAR, '9'},
    {19, "0", B, 1, 4, WM_CHAR, '0'},
    {20, ":", B, 2, 4, WM_CHAR, ':'},
    {21, ".", B, 3, 4, WM_CHAR, '.'},
    {22, "Back", R, 2, 0, WM_CHAR, 8},
    {23, "=", R, 4, 4, WM_CHAR, '='},
    {24, "+", R, 4, 3, WM_CHAR, '+'},
    {25, "-", R, 4, 2, WM_CHAR, '-'},
    {26, "/", R, 4, 0, WM_CHAR, '/'},
    {27, "*", R, 4, 1, WM_CHAR, '*'},
};

const int kHitOrder[27] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 22, 24, 25, 27,
                           26, 20, 23, 21, 6,  5,  1,  2,  4,  3,  7,  8,  9};

// Column by column, top to bottom, except that "=" leads the last column; the bottom row last.
const int kPaintOrder[27] = {6,  1,  2,  4,  3,  5,  16, 13, 10, 19, 22, 17, 14, 11,
                             20, 18, 15, 12, 21, 23, 26, 27, 25, 24, 7,  8,  9};

}  // namespace app
