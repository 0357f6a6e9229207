/*
 * Compares the whole menu of the program with a written-out list. The menu is a tree of item
 * arrays, which Flatten walks into a list of rows, each popup followed at once by its items,
 * checking on the way that the tree is well formed. The test then compares the rows one by one, so
 * any change to a text, command, flag or the order of items has to be made in the list too.
 */
#include "resources/resources.h"

#include <gtest/gtest.h>

#include "ids/commands.h"

#include <string>
#include <vector>

namespace {

using namespace ids;
using namespace resources;
using win::MenuItem;
using win::MenuResource;
using win::MF_CHECKED;
using win::MF_GRAYED;
using win::MF_POPUP;
using win::MF_SEPARATOR;

const win::MenuResource* FindMenu(const char* name) {
    return resources::Table().FindMenu(name);
}

// One item of the menu tree, flattened; depth 0 is the menu bar.
struct Row {
    int depth;
    std::string text;  // "---" for a separator
    unsigned id;
    unsigned flags;
    // EXPECT_EQ on rows needs this; all four fields count.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by the type's namespace and prints a failing row with it, indented by
// depth. std::hex stays set on a stream, so std::dec puts it back.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << std::string(static_cast<std::size_t>(row.depth) * 2, ' ') << '"' << row.text
               << "\" id " << row.id << " flags 0x" << std::hex << row.flags << std::dec;
}

void Flatten(const MenuItem* items, int count, int depth, std::vector<Row>& rows) {
    for (int i = 0; i < count; ++i) {
        const MenuItem& item = items[i];
        // A separator's null text becomes "---", as a std::string cannot be made from null.
        rows.push_back({depth, item.text != nullptr ? item.text : "---", item.id, item.flags});
        // A popup and its items belong together: one without the other is a broken tree.
        EXPECT_EQ((item.flags & MF_POPUP) != 0, item.popup != nullptr) << rows.back();
        EXPECT_EQ(item.popup != nullptr, item.popupCount > 0) << rows.back();
        // Only separators go without a text, and every separator does; the mnemonic check of the
        // catalogs tells them by the null text.
        EXPECT_EQ(item.text == nullptr, (item.flags & MF_SEPARATOR) != 0) << rows.back();
        // This must come last: the recursion adds rows, and rows.back() above would no longer be
        // this item.
        if (item.popup != nullptr) Flatten(item.popup, item.popupCount, depth + 1, rows);
    }
}

TEST(Menu, HourMillMenuBarIsComplete) {
    const MenuResource* menu = FindMenu("hourMill");
    ASSERT_NE(menu, nullptr);
    std::vector<Row> rows;
    Flatten(menu->items, menu->count, 0, rows);

    // Popups carry id 0 like the separators, for they send no command of their own. The flags are
    // compared whole, so an item grayed or checked in the template must be listed so.
    const std::vector<Row> expected = {
        {0, "&File", 0, MF_POPUP},
        {1, "&New Tape\tCtrl+N", kCmdNewTape, 0},
        {1, "&Open Tape...\tCtrl+O", kCmdOpenTape, 0},
        {1, "&Save Tape", kCmdSaveTape, MF_GRAYED},
        {1, "Save Tape &As...", kCmdSaveTapeAs, MF_GRAYED},
        {1, "---", 0, MF_SEPARATOR},
        {1, "&Print Tape...", kCmdPrintTape, MF_GRAYED},
        {1, "P&rinter Setup...", kCmdPrinterSetup, 0},
        {1, "---", 0, MF_SEPARATOR},
        {1, "E&xit\tAlt+F4", kCmdExit, 0},
        {0, "&Edit", 0, MF_POPUP},
        {1, "&Copy\tCtrl+C", kCmdCopy, 0},
        {1, "&Paste\tCtrl+V", kCmdPaste, MF_GRAYED},
        {0, "&Options", 0, MF_POPUP},
        {1, "&Show Tape", kCmdShowTape, MF_CHECKED},
        {1, "&Convert Time", 0, MF_POPUP},
        {2, "&Days...", kCmdConvertDays, 0},
        {2, "&Film Frames...", kCmdConvertFilmFrames, 0},
        {2, "&TV Frames...", kCmdConvertTvFrames, 0},
        {2, "&Spoken Words...", kCmdConvertSpokenWords, 0},
        {1, "C&lock Calculator...", kCmdClockCalculator, 0},
        {1, "&Time Zones...", kCmdTimeZones, 0},
        {0, "&Help", 0, MF_POPUP},
        {1, "&Contents", kCmdHelpContents, 0},
        {1, "---", 0, MF_SEPARATOR},
        {1, "&Using Help", kCmdUsingHelp, 0},
        {1, "---", 0, MF_SEPARATOR},
        {1, "&About HourMill...", kCmdAbout, 0},
    };
    // Ends the test on a different count, since the loop would otherwise index past the end of
    // expected.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i;
}

}  // namespace
