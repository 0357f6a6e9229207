// The frame every dialog of the program shares: centred on the screen, grey controls with
// black text on a stippled grey background (or the desktop's colours, see frame/look.h), and the
// close box standing in for one of the dialog's buttons. Also the About box, the simplest dialog so
// framed.
#pragma once

#include "frame/look.h"
#include "win/win.h"

namespace app {

// The two brushes of the dialogs, made at start-up; pattern is none without bitmap 1. In the
// desktop's colours (look.system) the dialogs take face, a plain brush of the desktop's dialog
// colour, made again when the desktop's colours change.
struct DialogBrushes {
    win::HBRUSH grey{};
    win::HBRUSH pattern{};
    win::HBRUSH face{};
    Look look;
};
const DialogBrushes& Brushes();
void SetBrushes(const DialogBrushes& brushes);

// Which control kinds (CTLCOLOR_*) a dialog colours: bit k for kind k.
enum ColourSet : unsigned {
    kAboutColours = (1u << win::CTLCOLOR_MSGBOX) | (1u << win::CTLCOLOR_EDIT) |
                    (1u << win::CTLCOLOR_DLG) | (1u << win::CTLCOLOR_STATIC),
    kClockColours = kAboutColours,
    kTimeZoneColours = kAboutColours | (1u << win::CTLCOLOR_LISTBOX) | (1u << win::CTLCOLOR_BTN),
};

// Moves the window to the middle of the screen, x masked as the main window's default is.
void CentreDialog(win::HWND window);
// The answer to WM_CTLCOLOR: a brush (as the dialog procedure's result), or FALSE when the
// kind is not the dialog's to colour.
win::BOOL ColourDialogItem(unsigned colourSet, int kind, win::HDC dc);
// Flips the item's check mark in the window's menu bar; 1 if it is now checked.
int ToggleMenuCheck(win::HWND window, win::UINT id);

win::BOOL HMABOUTMSGPROC(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                         win::LPARAM lParam);

}  // namespace app
