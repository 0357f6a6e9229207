/*
 * Centres dialogs, colours their items and toggles menu checks; the about dialog's procedure uses
 * the first two. The brushes are shared by all dialogs: SetBrushes stores a copy, and
 * ColourDialogItem paints with whatever was stored last.
 */
#include "frame/dialog_frame.h"

#include <cstdint>

namespace app {

using namespace win;

namespace {

DialogBrushes brushes;

}  // namespace

const DialogBrushes& Brushes() {
    return brushes;
}
void SetBrushes(const DialogBrushes& b) {
    brushes = b;
}

void CentreDialog(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    // With the corner moved to 0,0, right and bottom are the width and height. The mask below
    // clears bits 1 and 2 of x: a 300-wide dialog on a 640-wide screen gets 170 + 4 = 174, which
    // becomes 168.
    OffsetRect(&r, -r.left, -r.top);
    // 16-bit arithmetic, and the same mask as the main window's default place.
    auto x =
        static_cast<std::int16_t>(((GetSystemMetrics(SM_CXSCREEN) - r.right) / 2 + 4) & 0xFFF9);
    auto y = static_cast<std::int16_t>((GetSystemMetrics(SM_CYSCREEN) - r.bottom) / 2);
    MoveWindow(window, x, y, r.right, r.bottom, FALSE);
}

BOOL ColourDialogItem(unsigned colourSet, int kind, HDC dc) {
    // The range is checked before the shift, which is undefined for a count of 32 or more. FALSE
    // leaves the item to the default colours.
    if (kind < 0 || kind > 31 || (colourSet & (1u << kind)) == 0) return FALSE;
    if (brushes.look.system && brushes.face != HBRUSH{}) {
        // No stipple behind the texts: one plain colour, the desktop's.
        SetBkColor(dc, brushes.look.face);
        SetTextColor(dc, brushes.look.faceText);
        return static_cast<BOOL>(static_cast<WORD>(brushes.face));
    }
    SetBkColor(dc, RGB(192, 192, 192));
    SetTextColor(dc, RGB(0, 0, 0));
    HBRUSH brush = kind == CTLCOLOR_DLG ? brushes.pattern : brushes.grey;
    // Without a pattern the dialog keeps the platform's background.
    return static_cast<BOOL>(static_cast<WORD>(brush));
}

int ToggleMenuCheck(HWND window, UINT id) {
    HMENU menu = GetMenu(window);
    // The result is the new state, 1 for checked, not the one found.
    if (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) {
        CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
        return 0;
    }
    CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
    return 1;
}

BOOL HMABOUTMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            CentreDialog(dialog);
            return TRUE;
        case WM_CTLCOLOR:
            return ColourDialogItem(kAboutColours, HIWORD(lParam), static_cast<HDC>(wParam));
        case WM_CLOSE:
            // Posted as a Cancel command, so the close box ends the dialog through the same
            // branch, with result 0.
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK) EndDialog(dialog, 1);
            if (wParam == IDCANCEL) EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace app
