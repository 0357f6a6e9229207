/*
 * Checks the constant keypad data against expectations written out by hand: ids, cells, messages
 * sent, colours, and the hit and paint orders. The tests read kKeys directly or reach a key
 * through KeyById, and start no window or engine. Both order tests go through ExpectEveryKeyOnce
 * before they look at the sequence itself.
 */
#include "app/keypad_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using app::KeyColour;
using app::KeyInfo;
using app::kKeys;

TEST(KeypadTable, IdsAreTheirIndexPlusOne) {
    for (int i = 0; i < 27; ++i) EXPECT_EQ(kKeys[i].id, i + 1);
}

// The Keypad as a person sees it; "M" marks the memory cell, which is not a key.
TEST(KeypadTable, CellsMakeTheKeypadAsSeen) {
    const std::string expected[5][5] = {
        {"C", "CE", "Back", "M", "/"}, {"MC", "7", "8", "9", "*"}, {"MR", "4", "5", "6", "-"},
        {"MS", "1", "2", "3", "+"},    {"M+", "0", ":", ".", "="},
    };
    const std::string expectedBottom[3] = {"Hours", "Minutes", "Seconds"};

    std::string grid[5][5];
    std::string bottom[3];
    // No entry of kKeys fills this cell, so it is set beforehand; a key placed here by mistake
    // then fails the empty-cell check.
    grid[0][3] = "M";
    for (const KeyInfo& key : kKeys) {
        ASSERT_TRUE(key.row >= 0 && key.row <= 5) << key.label;
        std::string& cell = key.row == 5 ? bottom[key.column] : grid[key.row][key.column];
        EXPECT_TRUE(cell.empty()) << key.label << " shares a cell with " << cell;
        cell = key.label;
    }
    // A cell that no key claimed is still empty and differs from its expected label here.
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) EXPECT_EQ(grid[r][c], expected[r][c]) << r << "," << c;
    }
    for (int c = 0; c < 3; ++c) EXPECT_EQ(bottom[c], expectedBottom[c]);
}

// A click must send exactly what the keyboard sends for the same key, or the engine would
// treat a click differently from a keystroke.
TEST(KeypadTable, ClickSendsWhatTheKeyboardWould) {
    struct Named {
        const char* label;
        win::UINT message;
        win::WPARAM wParam;
    };
    const Named named[] = {
        {"MC", win::WM_COMMAND, ids::kCmdMemoryClear},
        {"MR", win::WM_COMMAND, ids::kCmdMemoryRecall},
        {"M+", win::WM_COMMAND, ids::kCmdMemoryAdd},
        {"MS", win::WM_COMMAND, ids::kCmdMemoryStore},
        {"CE", win::WM_KEYDOWN, win::VK_DELETE},
        {"C", win::WM_CHAR, 27},
        {"Back", win::WM_CHAR, 8},
        {"Hours", win::WM_CHAR, 'h'},
        {"Minutes", win::WM_CHAR, 'm'},
        {"Seconds", win::WM_CHAR, 's'},
    };
    for (const KeyInfo& key : kKeys) {
        const std::string label = key.label;
        // The list is searched first because a one-character label is not always what is sent: "C"
        // sends 27, not its letter. A longer label missing from the list stops the test at the
        // length check below.
        const auto match = std::find_if(std::begin(named), std::end(named),
                                        [&](const Named& s) { return label == s.label; });
        if (match != std::end(named)) {
            EXPECT_EQ(key.message, match->message) << label;
            EXPECT_EQ(key.wParam, match->wParam) << label;
        } else {
            // Digits, ':', '.' and the operators type their own label.
            ASSERT_EQ(label.size(), 1u) << label;
            EXPECT_EQ(key.message, win::WM_CHAR) << label;
            EXPECT_EQ(key.wParam, static_cast<win::WPARAM>(label[0])) << label;
        }
    }
}

TEST(KeypadTable, ColoursGroupTheKeys) {
    for (const KeyInfo& key : kKeys) {
        const std::string label = key.label;
        const bool entry = label.size() == 1 &&
                           ((label[0] >= '0' && label[0] <= '9') || label == ":" || label == ".");
        // The length test keeps "Minutes" out of the memory group: it starts with M but has seven
        // characters, so it is expected Red, as "CE" is.
        const bool memory = label.size() == 2 && label[0] == 'M';
        const KeyColour expected =
            entry ? KeyColour::Blue : (memory ? KeyColour::Green : KeyColour::Red);
        EXPECT_EQ(key.colour, expected) << label;
    }
}

void ExpectEveryKeyOnce(const int (&order)[27]) {
    // The set drops duplicates, so 27 distinct values with smallest 1 and largest 27 can only be
    // each id once.
    const std::set<int> ids(std::begin(order), std::end(order));
    EXPECT_EQ(ids.size(), 27u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 27);
}

TEST(KeypadTable, HitOrderVisitsEveryKeyOnceDigitsFirst) {
    ExpectEveryKeyOnce(app::kHitOrder);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(app::KeyById(app::kHitOrder[i]).label[0], '1' + i);
}

TEST(KeypadTable, PaintOrderGoesColumnByColumnThenTheBottomRow) {
    ExpectEveryKeyOnce(app::kPaintOrder);
    std::vector<const KeyInfo*> grid;
    // The grid has 25 cells and one is the memory cell, which leaves 24 keys ahead of the bottom
    // row.
    for (int i = 0; i < 24; ++i) grid.push_back(&app::KeyById(app::kPaintOrder[i]));
    // "=" leads the last column; take it out and the rest is in column, then row, order.
    const auto lastColumn =
        std::find_if(grid.begin(), grid.end(), [](const KeyInfo* k) { return k->column == 4; });
    ASSERT_NE(lastColumn, grid.end());
    EXPECT_STREQ((*lastColumn)->label, "=");
    // "=" sits at column 4, row 4 but comes before "/" at column 4, row 0, so leaving it in would
    // fail the sort check.
    grid.erase(lastColumn);
    EXPECT_TRUE(std::is_sorted(grid.begin(), grid.end(), [](const KeyInfo* a, const KeyInfo* b) {
        return std::tie(a->column, a->row) < std::tie(b->column, b->row);
    }));
    for (const KeyInfo* k : grid) EXPECT_LT(k->row, 5) << k->label;
    // Positions 24, 25 and 26 must hold ids 7, 8 and 9; since ids follow table position, moving
    // those entries in kKeys affects this line too.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(app::kPaintOrder[24 + i], 7 + i);
}

}  // namespace
