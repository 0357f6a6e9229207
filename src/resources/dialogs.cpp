#include "resources/dialogs.h"

#include "resources/lookup.h"

namespace resources {

namespace {

template <int N>
constexpr int Count(const DialogControl (&)[N]) {
    return N;
}

constexpr unsigned kChild = WS_CHILD | WS_VISIBLE;

constexpr DialogControl kAboutBox[] = {
    {202, ControlKind::Icon, "HOURMILL", 62, 2, 16, 16, kChild},
    {-1, ControlKind::StaticCentred, "HourMill for Windows", 34, 19, 76, 8, kChild | WS_GROUP},
    {-1, ControlKind::StaticCentred, "Version 1.0", 52, 55, 40, 8, kChild | WS_GROUP},
    {1, ControlKind::DefPushButton, "OK", 53, 66, 37, 16, kChild | WS_TABSTOP},
};

// The printing dialog: the Tape's name goes into control 402 when it opens.
constexpr DialogControl kAbortDlg[] = {
    {2, ControlKind::DefPushButton, "Cancel", 29, 44, 32, 14, kChild | WS_TABSTOP},
    {-1, ControlKind::StaticCentred, "Sending", 0, 8, 90, 8, kChild | WS_GROUP},
    {402, ControlKind::StaticCentred, "text", 0, 18, 90, 8, kChild | WS_GROUP},
    {-1, ControlKind::StaticCentred, "to print spooler.", 0, 28, 90, 8, kChild | WS_GROUP},
};

// Each clock's text lies across the middle of its four spin arrows, between their upper and
// lower arrows; the arrows are tab stops, so the clocks can be set from the keyboard.
constexpr unsigned kSpin = kChild | WS_TABSTOP;
constexpr DialogControl kClock[] = {
    {302, ControlKind::ScrollBarVert, nullptr, 54, 8, 10, 29, kSpin | WS_GROUP},
    {303, ControlKind::ScrollBarVert, nullptr, 67, 8, 10, 29, kSpin},
    {304, ControlKind::ScrollBarVert, nullptr, 80, 8, 10, 29, kSpin},
    {305, ControlKind::ScrollBarVert, nullptr, 93, 8, 10, 29, kSpin},
    {301, ControlKind::StaticLeft, "", 54, 19, 51, 8, kChild | WS_GROUP},
    {307, ControlKind::ScrollBarVert, nullptr, 54, 41, 10, 29, kSpin | WS_GROUP},
    {308, ControlKind::ScrollBarVert, nullptr, 67, 41, 10, 29, kSpin},
    {309, ControlKind::ScrollBarVert, nullptr, 80, 41, 10, 29, kSpin},
    {310, ControlKind::ScrollBarVert, nullptr, 93, 41, 10, 29, kSpin},
    {306, ControlKind::StaticLeft, "", 54, 52, 51, 8, kChild | WS_GROUP},
    {-1, ControlKind::Frame, nullptr, 35, 77, 86, 1, kChild},
    {311, ControlKind::StaticCentred, " ", 22, 86, 112, 8, kChild | WS_GROUP},
    {1, ControlKind::DefPushButton, "OK", 22, 103, 30, 10, kChild | WS_TABSTOP | WS_GROUP},
    {312, ControlKind::PushButton, "Copy", 63, 103, 30, 10, kChild | WS_TABSTOP},
    {313, ControlKind::PushButton, "Help", 104, 103, 30, 10, kChild | WS_TABSTOP},
};

constexpr DialogTemplate kDialogs[] = {
    {"ABOUTBOX", "About HourMill", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 144,
     85, kAboutBox, Count(kAboutBox), nullptr, 0},
    {"ABORTDLG", "HourMill Printing", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20,
     90, 64, kAbortDlg, Count(kAbortDlg), nullptr, 0},
    {"CLOCK", "Clock Calculator", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     81, 70, 156, 123, kClock, Count(kClock), "Helv", 12},
};

}  // namespace

const DialogTemplate* FindDialog(const char* name) {
    for (const DialogTemplate& dialog : kDialogs) {
        if (SameName(dialog.name, name)) return &dialog;
    }
    return nullptr;
}

}  // namespace resources
