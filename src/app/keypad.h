// The Keypad: 27 keys drawn on the main window's client area as coloured rounded rectangles,
// and the memory cell. A key is a region, not a control: a click on one posts the message the
// keyboard would have made, so the calculator sees mouse and keyboard alike. A key the
// calculator acts on is shown inverted until the next tick of the main timer.
#pragma once

#include "app/geometry.h"
#include "frame/look.h"
#include "win/win.h"

namespace app {

class Keypad {
  public:
    // WM_CREATE: one brush per key colour. In the desktop's colours every key is drawn in its
    // text colour, and the colour groups differ by the weight of their outlines.
    void CreateBrushes(const Look& look);
    // WM_SYSCOLORCHANGE: the brushes again, for the look the desktop asks for now.
    void FollowLook(const Look& look);
    // Once at start-up, from the narrow window's client area: makes the key regions.
    void Layout(const win::RECT& clientRect, int frameBottom);
    // Tells screen readers of the keys, each a push button named by its label that presses as
    // a click on it does, and of the memory cell; once the regions are made.
    void Describe(win::HWND window) const;
    // Brushes and regions go at the close request.
    void Release();

    void Paint(win::HWND window, const win::RECT& displayFrame, bool memoryHoldsValue);
    // The key under a point in client coordinates, or 0.
    int KeyAt(int x, int y) const;
    void OnClick(win::HWND window, int x, int y);

    // Inverts the key until the next tick; while one key is inverted, others do not flash.
    void FlashKey(win::HWND window, int id);
    void OnTimer(win::HWND window);
    int KeyFlash() const { return keyFlash_; }

    void DrawMemoryMark(win::HWND window, bool holdsValue);
    const win::RECT& MemoryIndicator() const { return memoryIndicator_; }

  private:
    void ReleaseBrushes();
    void DrawMemoryMark(win::HDC dc, bool holdsValue);
    void DescribeMemoryCell(win::HWND window, bool holdsValue) const;

    win::HRGN regions_[28] = {};
    win::HBRUSH brushes_[3] = {};  // red, green, blue
    win::COLORREF colours_[3] = {};
    int outlines_[3] = {1, 1, 1};  // how wide each group's outline is
    win::HBRUSH frameBrush_{};     // the frames of the Display and the memory cell
    Look look_;
    win::RECT memoryIndicator_;
    int keyFlash_ = 0;
};

}  // namespace app
