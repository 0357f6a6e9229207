/*
 * Builds the program's menu bar as constant arrays that point to one another. A popup entry holds
 * the address and length of its item array, so the arrays are defined from the innermost outwards:
 * the Convert Time items before Options, and Options before the bar. Menus() hands out the whole
 * tree through a single named entry.
 */
#include "ids/commands.h"
#include "resources/resources.h"

namespace resources {

using namespace ids;

namespace {

using win::MenuItem;
using win::MF_CHECKED;
using win::MF_GRAYED;
using win::MF_POPUP;
using win::MF_SEPARATOR;

// N is deduced from the array, so the count follows when an item is added: kEdit gives 2. Only the
// address is kept, so the array must live as long as the menu, as the namespace-level ones here
// do.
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

// The division counts the bar's entries, 4 here.
constexpr win::MenuResource kMenus[] = {
    {"hourMill", kMenuBar, static_cast<int>(sizeof kMenuBar / sizeof kMenuBar[0])},
};

}  // namespace

std::span<const win::MenuResource> Menus() {
    return kMenus;
}

}  // namespace resources
