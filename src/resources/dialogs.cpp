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

constexpr DialogTemplate kDialogs[] = {
    {"ABOUTBOX", "About HourMill", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 144,
     85, kAboutBox, Count(kAboutBox), nullptr, 0},
};

}  // namespace

const DialogTemplate* FindDialog(const char* name) {
    for (const DialogTemplate& dialog : kDialogs) {
        if (SameName(dialog.name, name)) return &dialog;
    }
    return nullptr;
}

}  // namespace resources
