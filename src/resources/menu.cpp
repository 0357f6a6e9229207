#include "resources/menu.h"

#include "resources/lookup.h"

namespace resources {

namespace {

template <int N>
constexpr MenuItem Popup(const char* text, const MenuItem (&items)[N]) {
    return {text, 0, MF_POPUP, items, N};
}
constexpr MenuItem Item(const char* text, unsigned id, unsigned flags = 0) {
    return {text, id, flags, nullptr, 0};
}
constexpr MenuItem kSeparator = {nullptr, 0, MF_SEPARATOR, nullptr, 0};

constexpr MenuItem kFile[] = {
    Item("&New Tape\tCtrl+N", 1050),
    Item("&Open Tape...\tCtrl+O", 1060),
    Item("&Save Tape", 1070, MF_GRAYED),
    Item("Save Tape &As...", 1080, MF_GRAYED),
    kSeparator,
    Item("&Print Tape...", 1100, MF_GRAYED),
    Item("P&rinter Setup...", 1150),
    kSeparator,
    Item("E&xit\tAlt+F4", 1200),
};

constexpr MenuItem kEdit[] = {
    Item("&Copy\tCtrl+C", 2050),
    Item("&Paste\tCtrl+V", 2100, MF_GRAYED),
};

constexpr MenuItem kConvertTime[] = {
    Item("&Days...", 3101),
    Item("&Film Frames...", 3102),
    Item("&TV Frames...", 3103),
    Item("&Spoken Words...", 3104),
};

constexpr MenuItem kOptions[] = {
    Item("&Show Tape", 3050, MF_CHECKED),
    Popup("&Convert Time", kConvertTime),
    Item("C&lock Calculator...", 3070),
    Item("&Time Zones...", 3060),
};

constexpr MenuItem kHelp[] = {
    Item("&Contents", 4050),          kSeparator, Item("&Using Help", 4150), kSeparator,
    Item("&About HourMill...", 4250),
};

constexpr MenuItem kMenuBar[] = {
    Popup("&File", kFile),
    Popup("&Edit", kEdit),
    Popup("&Options", kOptions),
    Popup("&Help", kHelp),
};

struct NamedMenu {
    const char* name;
    MenuResource menu;
};

constexpr NamedMenu kMenus[] = {
    {"hourMill", {kMenuBar, static_cast<int>(sizeof kMenuBar / sizeof kMenuBar[0])}},
};

}  // namespace

const MenuResource* FindMenu(const char* name) {
    for (const NamedMenu& entry : kMenus) {
        if (SameName(entry.name, name)) return &entry.menu;
    }
    return nullptr;
}

}  // namespace resources
