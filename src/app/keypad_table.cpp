#include "app/keypad_table.h"

namespace app {

using win::VK_DELETE;
using win::WM_CHAR;
using win::WM_COMMAND;
using win::WM_KEYDOWN;
using namespace ids;

namespace {
constexpr KeyColour R = KeyColour::Red;
constexpr KeyColour G = KeyColour::Green;
constexpr KeyColour B = KeyColour::Blue;
constexpr int kBottomRow = 5;
// The characters that C and Back type.
constexpr win::WPARAM kEscape = 27;
constexpr win::WPARAM kBackspace = 8;
}  // namespace

// A click sends what the keyboard would, so the engine sees one kind of input: characters,
// the Delete key for CE, and the memory commands.
const KeyInfo kKeys[kKeyCount] = {
    {kKeyMC, "MC", G, 0, 1, WM_COMMAND, kCmdMemoryClear},
    {kKeyMR, "MR", G, 0, 2, WM_COMMAND, kCmdMemoryRecall},
    {kKeyMPlus, "M+", G, 0, 4, WM_COMMAND, kCmdMemoryAdd},
    {kKeyMS, "MS", G, 0, 3, WM_COMMAND, kCmdMemoryStore},
    {kKeyCE, "CE", R, 1, 0, WM_KEYDOWN, VK_DELETE},
    {kKeyC, "C", R, 0, 0, WM_CHAR, kEscape},
    {kKeyHours, "Hours", R, 0, kBottomRow, WM_CHAR, 'h'},
    {kKeyMinutes, "Minutes", R, 1, kBottomRow, WM_CHAR, 'm'},
    {kKeySeconds, "Seconds", R, 2, kBottomRow, WM_CHAR, 's'},
    {kKey1, "1", B, 1, 3, WM_CHAR, '1'},
    {kKey2, "2", B, 2, 3, WM_CHAR, '2'},
    {kKey3, "3", B, 3, 3, WM_CHAR, '3'},
    {kKey4, "4", B, 1, 2, WM_CHAR, '4'},
    {kKey5, "5", B, 2, 2, WM_CHAR, '5'},
    {kKey6, "6", B, 3, 2, WM_CHAR, '6'},
    {kKey7, "7", B, 1, 1, WM_CHAR, '7'},
    {kKey8, "8", B, 2, 1, WM_CHAR, '8'},
    {kKey9, "9", B, 3, 1, WM_CHAR, '9'},
    {kKey0, "0", B, 1, 4, WM_CHAR, '0'},
    {kKeyColon, ":", B, 2, 4, WM_CHAR, ':'},
    {kKeyPoint, ".", B, 3, 4, WM_CHAR, '.'},
    {kKeyBack, "Back", R, 2, 0, WM_CHAR, kBackspace},
    {kKeyEquals, "=", R, 4, 4, WM_CHAR, '='},
    {kKeyPlus, "+", R, 4, 3, WM_CHAR, '+'},
    {kKeyMinus, "-", R, 4, 2, WM_CHAR, '-'},
    {kKeyDivide, "/", R, 4, 0, WM_CHAR, '/'},
    {kKeyTimes, "*", R, 4, 1, WM_CHAR, '*'},
};

const int kHitOrder[kKeyCount] = {
    kKey1,      kKey2,     kKey3,      kKey4,     kKey5,       kKey6,      kKey7,
    kKey8,      kKey9,     kKey0,      kKeyBack,  kKeyPlus,    kKeyMinus,  kKeyTimes,
    kKeyDivide, kKeyColon, kKeyEquals, kKeyPoint, kKeyC,       kKeyCE,     kKeyMC,
    kKeyMR,     kKeyMS,    kKeyMPlus,  kKeyHours, kKeyMinutes, kKeySeconds};

// Column by column, top to bottom, except that "=" leads the last column; the bottom row last.
const int kPaintOrder[kKeyCount] = {
    kKeyC,     kKeyMC,    kKeyMR,   kKeyMS,    kKeyMPlus,   kKeyCE,     kKey7,
    kKey4,     kKey1,     kKey0,    kKeyBack,  kKey8,       kKey5,      kKey2,
    kKeyColon, kKey9,     kKey6,    kKey3,     kKeyPoint,   kKeyEquals, kKeyDivide,
    kKeyTimes, kKeyMinus, kKeyPlus, kKeyHours, kKeyMinutes, kKeySeconds};

}  // namespace app
