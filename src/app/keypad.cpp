#include "app/keypad.h"

#include "app/keypad_table.h"

namespace app {

using namespace win;

namespace {

int ColourIndex(KeyColour c) {
    return static_cast<int>(c);
}

bool IsKey(int id) {
    return id >= ids::kKeyMC && id <= ids::kKeyCount;
}

// The memory cell's number among the areas screen readers know, after the keys'.
constexpr UINT kMemoryCellArea = ids::kKeyCount + 1;

}  // namespace

void Keypad::CreateBrushes(const Look& look) {
    look_ = look;
    if (look.system) {
        // The pure green of the memory keys is far too light on a light window, and any of the
        // three may vanish on a dark one: one ink, the desktop's, and the groups told apart by
        // their outlines, thin for the digits, heavier for the operations, heaviest for memory.
        for (COLORREF& c : colours_) c = look.windowText;
        outlines_[ColourIndex(KeyColour::Blue)] = 1;
        outlines_[ColourIndex(KeyColour::Red)] = 2;
        outlines_[ColourIndex(KeyColour::Green)] = 3;
        frameBrush_ = CreateSolidBrush(look.windowText);
    } else {
        colours_[ColourIndex(KeyColour::Red)] = RGB(255, 0, 0);
        colours_[ColourIndex(KeyColour::Green)] = RGB(0, 255, 0);
        colours_[ColourIndex(KeyColour::Blue)] = RGB(0, 0, 255);
        for (int& width : outlines_) width = 1;
        frameBrush_ = GetStockObject(BLACK_BRUSH);
    }
    for (int i = 0; i < 3; ++i) brushes_[i] = CreateSolidBrush(colours_[i]);
}

void Keypad::FollowLook(const Look& look) {
    ReleaseBrushes();
    CreateBrushes(look);
}

void Keypad::ReleaseBrushes() {
    for (HBRUSH& b : brushes_) {
        if (b != HBRUSH{}) DeleteObject(b);
        b = HBRUSH{};
    }
    // The stock brush is never deleted (DeleteObject leaves it).
    if (frameBrush_ != HBRUSH{}) DeleteObject(frameBrush_);
    frameBrush_ = HBRUSH{};
}

void Keypad::Layout(const RECT& clientRect, int frameBottom) {
    KeypadLayout layout = LayoutKeypad(clientRect, frameBottom);
    for (int id = ids::kKeyMC; id <= ids::kKeyCount; ++id) {
        const KeyShape& k = layout.keys[id];
        regions_[id] = CreateRoundRectRgn(k.rect.left, k.rect.top, k.rect.right, k.rect.bottom,
                                          k.ellipseWidth, k.ellipseHeight);
    }
    memoryIndicator_ = layout.memoryIndicator;
}

void Keypad::Describe(HWND window) const {
    for (int id = ids::kKeyMC; id <= ids::kKeyCount; ++id) {
        if (regions_[id] == HRGN{}) continue;
        const KeyInfo& key = KeyById(id);
        ACCESSIBLEAREA area;
        area.id = static_cast<UINT>(id);
        GetRgnBox(regions_[id], &area.rect);
        area.name = key.label;
        area.message = key.message;
        area.wParam = key.wParam;
        SetAccessibleArea(window, &area);
    }
    DescribeMemoryCell(window, false);
}

void Keypad::DescribeMemoryCell(HWND window, bool holdsValue) const {
    ACCESSIBLEAREA area;
    area.id = kMemoryCellArea;
    area.rect = memoryIndicator_;
    area.name = "Memory";
    area.value = holdsValue ? "M" : "";
    SetAccessibleArea(window, &area);
}

void Keypad::Release() {
    ReleaseBrushes();
    for (HRGN& r : regions_) {
        if (r != HRGN{}) DeleteObject(r);
        r = HRGN{};
    }
}

void Keypad::Paint(HWND window, const RECT& displayFrame, bool memoryHoldsValue) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SetBkMode(dc, TRANSPARENT);
    FrameRect(dc, &memoryIndicator_, frameBrush_);
    FrameRect(dc, &displayFrame, frameBrush_);
    for (int id : kPaintOrder) {
        if (regions_[id] == HRGN{}) continue;
        const KeyInfo& key = KeyById(id);
        int colour = ColourIndex(key.colour);
        SetTextColor(dc, colours_[colour]);
        FrameRgn(dc, regions_[id], brushes_[colour], outlines_[colour], outlines_[colour]);
        RECT box;
        GetRgnBox(regions_[id], &box);
        DrawText(dc, key.label, -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    // A key still flashing is drawn inverted, so that the next tick puts it back to normal
    // rather than leaving it inverted; and the mark must say what the memory holds even after
    // a repaint.
    if (IsKey(keyFlash_) && regions_[keyFlash_] != HRGN{}) InvertRgn(dc, regions_[keyFlash_]);
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, look_.system ? look_.windowText : RGB(0, 0, 0));
    DrawMemoryMark(dc, memoryHoldsValue);
    EndPaint(window, &ps);
}

int Keypad::KeyAt(int x, int y) const {
    // The first region in kHitOrder that holds the point wins; a click in a gap between keys gives
    // 0.
    for (int id : kHitOrder) {
        if (regions_[id] != HRGN{} && PtInRegion(regions_[id], x, y)) return id;
    }
    return 0;
}

void Keypad::OnClick(HWND window, int x, int y) {
    int id = KeyAt(x, y);
    if (id == 0) return;
    const KeyInfo& key = KeyById(id);
    // Posting puts the key into the message queue behind input already waiting there, rather than
    // handling it inside the click.
    PostMessage(window, key.message, key.wParam, 0);
}

void Keypad::FlashKey(HWND window, int id) {
    // The id is checked before it is used as an index, so 0 or anything above the last key does
    // nothing.
    if (!IsKey(id) || regions_[id] == HRGN{}) return;
    HDC dc = GetDC(window);
    // Inverting twice restores the pixels, so the id is kept until OnTimer inverts the same region
    // again. A second key pressed before that tick leaves keyFlash_ alone.
    if (keyFlash_ == 0) {
        InvertRgn(dc, regions_[id]);
        keyFlash_ = id;
    }
    ReleaseDC(window, dc);
}

void Keypad::OnTimer(HWND window) {
    if (!IsKey(keyFlash_)) return;
    HDC dc = GetDC(window);
    InvertRgn(dc, regions_[keyFlash_]);
    ReleaseDC(window, dc);
    keyFlash_ = 0;
}

// For changes between repaints: draws at once on the window's own context and also updates the
// screen reader's text, which the overload used by Paint does not.
void Keypad::DrawMemoryMark(HWND window, bool holdsValue) {
    HDC dc = GetDC(window);
    DrawMemoryMark(dc, holdsValue);
    ReleaseDC(window, dc);
    DescribeMemoryCell(window, holdsValue);
}

void Keypad::DrawMemoryMark(HDC dc, bool holdsValue) {
    // Three blanks of a narrow font may not cover a whole "M": clear the cell's inside first.
    RECT inside{memoryIndicator_.left + 1, memoryIndicator_.top + 1, memoryIndicator_.right - 1,
                memoryIndicator_.bottom - 1};
    if (look_.system) {
        SetTextColor(dc, look_.windowText);
        SetBkColor(dc, look_.window);
    }
    HBRUSH background = CreateSolidBrush(look_.system ? look_.window : RGB(255, 255, 255));
    FillRect(dc, &inside, background);
    DeleteObject(background);
    RECT cell = memoryIndicator_;
    DrawText(dc, holdsValue ? "M" : "   ", -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace app
