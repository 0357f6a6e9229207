/*
 * Builds a menu tree at compile time from constant arrays that point to one another, and finds it
 * by name. A popup refers to an array declared above it, so the innermost menus come first and the
 * bar last. The tree has static storage, so the pointers FindMenu hands out stay valid while the
 * program runs.
 */
#include "resources/menu.h"

#include "resources/commands.h"
#include "resources/lookup.h"

namespace resources {

namespace {

// N is deduced from the array, so popupCount follows the table when items are added: kConvertTime
// gives 4. Only a pointer to the items is kept, so the array must outlive the result.
template <int N>
constexpr MenuItem Popup(const char* text, const MenuItem (&items)[N]) {
    return {text, 0, MF_POPUP, items, N};
}
constexpr MenuItem Item(const char* text, unsigned id, unsigned flags = 0) {
    return {text, id, flags, nullptr, 0};
}
constexpr MenuItem kSeparator = {nullptr, 0, MF_SEPARATOR, nullptr, 0};

constexpr MenuItem kFile[] = {
    Item("&New Tape\tCtrl+N", kCmdNewTape),
    Item("&Open Tape...\tCtrl+O", kCmdOpenTape),
    Item("&Save Tape", kCmdSaveTape, MF_GRAYED),
    Item("Save Tape &As...", kCmdSaveTapeAs, MF_GRAYED),
    kSeparator,
    Item("&Print Tape...", kCmdPrintTape, MF_GRAYED),
    Item("P&rinter Setup...", kCmdPrinterSetup),
    kSeparator,
    Item("E&xit\tAlt+F4", kCmdExit),
};

constexpr MenuItem kEdit[] = {
    Item("&Copy\tCtrl+C", kCmdCopy),
    Item("&Paste\tCtrl+V", kCmdPaste, MF_GRAYED),
};

constexpr MenuItem kConvertTime[] = {
    Item("&Days...", kCmdConvertDays),
    Item("&Film Frames...", kCmdConvertFilmFrames),
    Item("&TV Frames...", kCmdConvertTvFrames),
    Item("&Spoken Words...", kCmdConvertSpokenWords),
};

constexpr MenuItem kOptions[] = {
    Item("&Show Tape", kCmdShowTape, MF_CHECKED),
    Popup("&Convert Time", kConvertTime),
    Item("C&lock Calculator...", kCmdClockCalculator),
    Item("&Time Zones...", kCmdTimeZones),
};

constexpr MenuItem kHelp[] = {
    Item("&Contents", kCmdHelpContents),   kSeparator,
    Item("&Using Help", kCmdUsingHelp),    kSeparator,
    Item("&About HourMill...", kCmdAbout),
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

// The count covers the top level only, 4 here; each popup carries the count of its own items.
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
