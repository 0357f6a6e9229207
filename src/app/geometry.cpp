#include "app/geometry.h"

#include "app/keypad_table.h"
#include "tape/tape.h"

namespace app {

using win::POINT;
using win::RECT;

namespace {

// A 16-bit signed number whose every operation wraps as the original arithmetic did;
// C++ division already truncates toward zero.
struct S16 {
    std::int16_t v;

    // Implicit, so that the formulas read as written.
    S16(int x) : v(static_cast<std::int16_t>(x)) {}  // NOLINT(google-explicit-constructor)
};

// The operands widen to int, and the constructor cuts the result back to 16 bits: 32767 + 1
// becomes -32768.
S16 operator+(S16 a, S16 b) {
    return S16(a.v + b.v);
}
S16 operator-(S16 a, S16 b) {
    return S16(a.v - b.v);
}
S16 operator*(S16 a, S16 b) {
    return S16(a.v * b.v);
}
S16 operator/(S16 a, S16 b) {
    return S16(a.v / b.v);
}

RECT MakeRect(S16 left, S16 top, S16 width, S16 height) {
    return RECT{left.v, top.v, (left + width).v, (top + height).v};
}

}  // namespace

namespace {

S16 Max(S16 a, S16 b) {
    return a.v < b.v ? b : a;
}

// The formulas take a system font whose width and height keep the proportion of 8 x 16; with
// any other, each size is at least what the parts it holds need, which at 8 x 16 is the
// formula's own figure. The Display holds 22 average letters; 14 pixels beside its frame leave
// room for a window's borders; 60 pixels above and below the Tape for its caption, menu bar
// and borders. The Tape is never narrower than at 16 pixels, for its lines end 160 pixels in
// whatever the font, and holds as many letters as the Display, its border and its scroll bar.
constexpr int kDisplayLetters = 22;
constexpr int kBesideFrame = 14;
constexpr int kAroundTape = 60;
constexpr int kTapeLinesBy = 16;

S16 DisplayWidth(BaseUnits u) {
    return Max(S16(11) * u.by, S16(kDisplayLetters) * u.bx);
}

S16 TapeWidth(BaseUnits u) {
    return Max(S16(11) * Max(u.by, kTapeLinesBy) + 16, S16(kDisplayLetters) * u.bx + 16);
}

}  // namespace

std::int16_t NarrowWidth(BaseUnits u) {
    const S16 byFont = S16(123) * u.bx / 4;
    return Max(byFont, S16(DisplayFrame(u).right) + kBesideFrame).v;
}

std::int16_t WindowHeight(BaseUnits u) {
    const S16 byFont = S16(142) * u.by / 8;
    return Max(byFont, S16(tape::kVisibleLines) * u.by + kAroundTape).v;
}

RECT DisplayFrame(BaseUnits u) {
    const S16 bx = u.bx;
    const S16 by = u.by;
    return RECT{(S16(3) * by - 8).v, 4, (S16(3) * by + DisplayWidth(u) + 8).v, (bx + by + 12).v};
}

RECT DisplayRect(BaseUnits u) {
    const S16 bx = u.bx;
    const S16 by = u.by;
    return MakeRect(S16(3) * by, bx + 4, DisplayWidth(u), by);
}

std::int16_t WideWidth(BaseUnits u) {
    return (TapeWidth(u) + NarrowWidth(u) + 12).v;
}

RECT TapeRect(BaseUnits u, const RECT& clientRect) {
    const S16 by = u.by;
    // As tall as the lines it shows at once.
    const S16 height = S16(tape::kVisibleLines) * by;
    return MakeRect(S16(clientRect.right) + 4, (S16(clientRect.bottom) - height) / 2, TapeWidth(u),
                    height);
}

POINT DefaultPosition(BaseUnits u, int screenWidth, int screenHeight) {
    const S16 centred = (S16(screenWidth) - WideWidth(u)) / 2 + 4;
    // The mask applies to the 16-bit pattern, so a negative x stays negative.
    const S16 x = static_cast<std::uint16_t>(static_cast<std::uint16_t>(centred.v) & 0xFFF9u);
    const S16 y = (S16(screenHeight) - WindowHeight(u)) / 2;
    return POINT{x.v, y.v};
}

KeypadLayout LayoutKeypad(const RECT& clientRect, int frameBottom) {
    const S16 right = clientRect.right;
    const S16 bottom = clientRect.bottom;
    const S16 frame = frameBottom;

    const S16 w = (right - 24) / 5;
    const S16 h = (bottom - frame - 28) / 6;
    const S16 t0 = frame + 4;
    const S16 ellipseWidth = w / 3;
    const S16 ellipseHeight = h / 2;

    constexpr int kBottomRow = 5;

    KeypadLayout layout;
    const S16 wide = (right - 16) / 3;
    for (int id = ids::kKeyMC; id <= ids::kKeyCount; ++id) {
        const KeyInfo& info = KeyById(id);
        KeyShape& key = layout.keys[id];
        const S16 top = t0 + S16(info.row) * (h + 4);
        if (info.row == kBottomRow) {
            const S16 left = S16(4) + S16(info.column) * (wide + 4);
            key.rect = MakeRect(left, top, wide, h);
        } else {
            const S16 left = S16(4) + S16(info.column) * (w + 4);
            key.rect = MakeRect(left, top, w, h);
        }
        key.ellipseWidth = ellipseWidth.v;
        key.ellipseHeight = ellipseHeight.v;
    }
    const S16 memoryLeft = S16(3) * w + 16;
    layout.memoryIndicator = RECT{memoryLeft.v, t0.v, (memoryLeft + w).v, (t0 + h).v};
    return layout;
}

}  // namespace app
