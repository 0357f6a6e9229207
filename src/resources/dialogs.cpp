/*
 * Holds the program's four dialogs as constant tables: an array of controls for each dialog, and
 * kDialogs, which joins each array to a name, caption, style, size and font. Dialogs() hands out a
 * view of kDialogs, so nothing is built at run time. The English texts are also the keys of the
 * translations: LocalTable in languages.cpp copies these tables and looks each text up under
 * "dialog " and the dialog's name. After a text is reworded or a dialog renamed here, the catalogs
 * need the same change, or the English text shows.
 */
#include "resources/resources.h"

#include "ids/commands.h"

namespace resources {

using namespace ids;

namespace {

using win::ControlKind;
using win::DialogControl;
using win::DS_MODALFRAME;
using win::WS_CAPTION;
using win::WS_CHILD;
using win::WS_GROUP;
using win::WS_POPUP;
using win::WS_SYSMENU;
using win::WS_TABSTOP;
using win::WS_VISIBLE;
using win::WS_VSCROLL;

// Takes the array by reference because a plain pointer would lose its length. The counts in
// kDialogs therefore follow by themselves when a control is added or removed; only the array's
// name has to be the same in both places of an entry.
template <int N>
constexpr int Count(const DialogControl (&)[N]) {
    return N;
}

// The styles that every control here starts from. Without WS_CHILD a control would not belong to
// the dialog's window, and without WS_VISIBLE it would exist but not be drawn.
constexpr unsigned kChild = WS_CHILD | WS_VISIBLE;

// In a Windows dialog, button 1 is what Enter falls back on and button 2 is what Escape and the
// close box send, so those two ids are not free for other controls. The icon's text is the name of
// an icon resource, not words to show, and has to match the entry in icon.cpp. The texts are
// centred on x = 72, half the width of 144: the program's name starts at 34 and is 76 wide, and 34
// + 76 / 2 = 72.
constexpr DialogControl kAboutBox[] = {
    {202, ControlKind::Icon, "HOURMILL", 62, 2, 16, 16, kChild},
    {-1, ControlKind::StaticCentred, "HourMill for Windows", 34, 19, 76, 8, kChild | WS_GROUP},
    {-1, ControlKind::StaticCentred, "Version 1.0", 52, 55, 40, 8, kChild | WS_GROUP},
    {1, ControlKind::DefPushButton, "OK", 53, 66, 37, 16, kChild | WS_TABSTOP},
};

// The printing dialog: the Tape's name goes into control kPrintedTitleId when it opens.
constexpr DialogControl kAbortDlg[] = {
    {2, ControlKind::DefPushButton, "Cancel", 29, 44, 32, 14, kChild | WS_TABSTOP},
    {-1, ControlKind::StaticCentred, "Sending", 0, 8, 90, 8, kChild | WS_GROUP},
    {kPrintedTitleId, ControlKind::StaticCentred, "text", 0, 18, 90, 8, kChild | WS_GROUP},
    {-1, ControlKind::StaticCentred, "to print spooler.", 0, 28, 90, 8, kChild | WS_GROUP},
};

// Each clock's text lies across the middle of its four spin arrows, between their upper and
// lower arrows; the arrows are tab stops, so the clocks can be set from the keyboard. A scroll
// bar shows no text: its text is the name a screen reader gives the spin.
constexpr unsigned kSpin = kChild | WS_TABSTOP;
// The order of the entries is the order in which Tab visits the controls: the four spins of clock
// 1, those of clock 2, then the buttons. WS_GROUP starts a new group for the arrow keys, so the
// flag on text 301 ends the first clock's group of spins. The spins stand 13 units apart (54, 67,
// 80, 93), and clock 2 repeats clock 1 33 units lower: 8 becomes 41 and 19 becomes 52. A clock is
// moved by changing all five of its entries alike.
constexpr DialogControl kClock[] = {
    {302, ControlKind::ScrollBarVert, "Clock 1 hours", 54, 8, 10, 29, kSpin | WS_GROUP},
    {303, ControlKind::ScrollBarVert, "Clock 1 minutes", 67, 8, 10, 29, kSpin},
    {304, ControlKind::ScrollBarVert, "Clock 1 seconds", 80, 8, 10, 29, kSpin},
    {305, ControlKind::ScrollBarVert, "Clock 1 AM/PM", 93, 8, 10, 29, kSpin},
    {301, ControlKind::StaticLeft, "", 54, 19, 51, 8, kChild | WS_GROUP},
    {307, ControlKind::ScrollBarVert, "Clock 2 hours", 54, 41, 10, 29, kSpin | WS_GROUP},
    {308, ControlKind::ScrollBarVert, "Clock 2 minutes", 67, 41, 10, 29, kSpin},
    {309, ControlKind::ScrollBarVert, "Clock 2 seconds", 80, 41, 10, 29, kSpin},
    {310, ControlKind::ScrollBarVert, "Clock 2 AM/PM", 93, 41, 10, 29, kSpin},
    {306, ControlKind::StaticLeft, "", 54, 52, 51, 8, kChild | WS_GROUP},
    {-1, ControlKind::Frame, nullptr, 35, 77, 86, 1, kChild},
    {311, ControlKind::StaticCentred, " ", 22, 86, 112, 8, kChild | WS_GROUP},
    {1, ControlKind::DefPushButton, "OK", 22, 103, 30, 10, kChild | WS_TABSTOP | WS_GROUP},
    {312, ControlKind::PushButton, "Copy", 63, 103, 30, 10, kChild | WS_TABSTOP},
    {313, ControlKind::PushButton, "Help", 104, 103, 30, 10, kChild | WS_TABSTOP},
};

// The time-zone calculator: two zones, each with its calculated and its current time.
constexpr DialogControl kTimeZones[] = {
    {1, ControlKind::PushButton, "OK", 63, 176, 40, 14, kChild | WS_TABSTOP},
    {221, ControlKind::PushButton, "Zone", 119, 176, 40, 14, kChild | WS_TABSTOP},
    {220, ControlKind::PushButton, "Help", 175, 176, 40, 14, kChild | WS_TABSTOP},
    {-1, ControlKind::StaticLeft, "Zone 1:", 3, 8, 29, 11, kChild},
    {201, ControlKind::ComboDropDownList, nullptr, 35, 7, 239, 189,
     kChild | WS_VSCROLL | WS_TABSTOP},
    {-1, ControlKind::StaticLeft, "12 hr.:", 12, 35, 23, 8, kChild},
    {202, ControlKind::StaticLeft, nullptr, 40, 35, 32, 8, kChild},
    {-1, ControlKind::GroupBox, "Zone 1 Calculated Time", 3, 23, 184, 60, kChild},
    {-1, ControlKind::StaticLeft, "24 hr.:", 12, 47, 23, 8, kChild},
    {203, ControlKind::StaticLeft, nullptr, 40, 47, 20, 10, kChild},
    {-1, ControlKind::GroupBox, "Change Time", 91, 27, 91, 52, kChild},
    {-1, ControlKind::StaticLeft, "Hours", 94, 48, 20, 8, kChild},
    {204, ControlKind::ScrollBarVert, "Zone 1 hours", 118, 39, 10, 27, kChild | WS_TABSTOP},
    {-1, ControlKind::StaticLeft, "Minutes", 137, 48, 27, 8, kChild},
    {205, ControlKind::ScrollBarVert, "Zone 1 minutes", 167, 39, 10, 27, kChild | WS_TABSTOP},
    {206, ControlKind::CheckBox, "Daylight Savings Time", 94, 66, 85, 10, kChild | WS_TABSTOP},
    {108, ControlKind::GreyRect, nullptr, 0, 88, 278, 1, kChild},
    {-1, ControlKind::StaticLeft, "Zone 2:", 3, 96, 26, 8, kChild},
    {207, ControlKind::ComboDropDownList, nullptr, 35, 94, 239, 102,
     kChild | WS_VSCROLL | WS_TABSTOP},
    {-1, ControlKind::GroupBox, "Zone 2 Calculated Time", 3, 110, 184, 60, kChild},
    {-1, ControlKind::StaticLeft, "12 hr.:", 12, 122, 23, 8, kChild},
    {-1, ControlKind::StaticLeft, "24 hr.:", 12, 134, 23, 8, kChild},
    {209, ControlKind::StaticLeft, nullptr, 40, 122, 32, 8, kChild},
    {212, ControlKind::StaticLeft, nullptr, 40, 134, 20, 8, kChild},
    {-1, ControlKind::GroupBox, "Change Time", 91, 115, 91, 50, kChild},
    {-1, ControlKind::StaticLeft, "Hours", 94, 136, 20, 8, kChild},
    {-1, ControlKind::StaticLeft, "Minutes", 137, 136, 27, 8, kChild},
    {210, ControlKind::ScrollBarVert, "Zone 2 hours", 118, 127, 10, 27, kChild | WS_TABSTOP},
    {211, ControlKind::ScrollBarVert, "Zone 2 minutes", 167, 127, 10, 27, kChild | WS_TABSTOP},
    {208, ControlKind::CheckBox, "Daylight Savings Time", 94, 153, 85, 10, kChild | WS_TABSTOP},
    {-1, ControlKind::StaticLeft, "Day:", 12, 59, 20, 8, kChild},
    {213, ControlKind::StaticLeft, nullptr, 35, 59, 16, 8, kChild},
    {-1, ControlKind::StaticLeft, "Day:", 12, 146, 16, 8, kChild},
    {214, ControlKind::StaticLeft, nullptr, 35, 146, 16, 8, kChild},
    {-1, ControlKind::GroupBox, "Zone 1 Current Time", 191, 23, 85, 60, kChild},
    {-1, ControlKind::StaticLeft, "12 hr.:", 200, 35, 23, 8, kChild},
    {-1, ControlKind::StaticLeft, "24 hr.:", 200, 47, 23, 8, kChild},
    {-1, ControlKind::StaticLeft, "Day:", 200, 59, 20, 8, kChild},
    {215, ControlKind::StaticLeft, nullptr, 228, 35, 32, 8, kChild},
    {-1, ControlKind::GroupBox, "Zone 2 Current Time", 191, 110, 85, 60, kChild},
    {-1, ControlKind::StaticLeft, "12 hr.:", 200, 122, 23, 8, kChild},
    {-1, ControlKind::StaticLeft, "24 hr.:", 200, 134, 23, 8, kChild},
    {-1, ControlKind::StaticLeft, "Day:", 200, 146, 20, 8, kChild},
    {216, ControlKind::StaticLeft, nullptr, 228, 47, 20, 8, kChild},
    {217, ControlKind::StaticLeft, nullptr, 223, 59, 16, 8, kChild},
    {218, ControlKind::StaticLeft, nullptr, 228, 122, 32, 8, kChild},
    {222, ControlKind::StaticLeft, nullptr, 228, 134, 20, 8, kChild},
    {219, ControlKind::StaticLeft, nullptr, 223, 146, 16, 8, kChild},
    {-1, ControlKind::StaticLeft, "Date:", 200, 71, 20, 8, kChild},
    {226, ControlKind::StaticLeft, nullptr, 223, 71, 48, 8, kChild},
    {-1, ControlKind::StaticLeft, "Date:", 12, 71, 20, 8, kChild},
    {223, ControlKind::StaticLeft, nullptr, 35, 71, 48, 8, kChild},
    {-1, ControlKind::StaticLeft, "Date:", 12, 158, 20, 8, kChild},
    {224, ControlKind::StaticLeft, nullptr, 35, 158, 48, 8, kChild},
    {-1, ControlKind::StaticLeft, "Date:", 200, 158, 20, 8, kChild},
    {225, ControlKind::StaticLeft, nullptr, 223, 158, 48, 8, kChild},
};

// The four numbers after the style are x, y, width and height in dialog units. A unit is a quarter
// of the font's average character width across and an eighth of its height down, so CLOCK, 156
// wide, spans 39 average characters, and a change of font or point size scales the whole dialog
// with its controls. The entries with nullptr and 0 keep the system font. The calculators carry
// WS_VISIBLE and so appear as soon as they are created; the other two, if created modeless, stay
// hidden until something shows them.
constexpr win::DialogTemplate kDialogs[] = {
    {"ABOUTBOX", "About HourMill", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 144,
     85, kAboutBox, Count(kAboutBox), nullptr, 0},
    {"ABORTDLG", "HourMill Printing", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20,
     90, 64, kAbortDlg, Count(kAbortDlg), nullptr, 0},
    {"CLOCK", "Clock Calculator", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     81, 70, 156, 123, kClock, Count(kClock), "Helv", 12},
    {"TZTIME", "Time Zone Calculator",
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 19, 18, 278, 196, kTimeZones,
     Count(kTimeZones), "Helv", 8},
};

}  // namespace

std::span<const win::DialogTemplate> Dialogs() {
    // The view covers constants that last as long as the program, so callers may keep it and the
    // pointers in it. LocalTable does so: its copies still point to the names and fonts here.
    return kDialogs;
}

}  // namespace resources
