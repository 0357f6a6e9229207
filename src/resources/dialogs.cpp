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

constexpr DialogTemplate kDialogs[] = {
    {"ABOUTBOX", "About HourMill", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 144,
     85, kAboutBox, Count(kAboutBox), nullptr, 0},
    {"ABORTDLG", "HourMill Printing", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20,
     90, 64, kAbortDlg, Count(kAbortDlg), nullptr, 0},
};

}  // namespace

const DialogTemplate* FindDialog(const char* name) {
    for (const DialogTemplate& dialog : kDialogs) {
        if (SameName(dialog.name, name)) return &dialog;
    }
    return nullptr;
}

}  // namespace resources
