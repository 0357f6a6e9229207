/*
 * Checks how a Tape line is laid out and how the Tape drives its list box. The layout tests call
 * LayoutTapeLine with given pixel widths, so they need no window or font. The others start from a
 * newly cleared Tape in a real list box and watch two numbers that can differ: the list box's own
 * line count, and TapeCount, which is the place of the next written line. Keys go straight to
 * OnTapeKey unless a test sends them through the message loop.
 */
#include "tape/tape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "support/case_name.h"
#include "tape_fixture.h"
#include "win/testing.h"

using namespace win;
namespace wt = win::testing;

namespace {

// ---- Line layout ---------------------------------------------------------------------------

struct LayoutCase {
    const char* text;
    char symbol;
    int textWidth;
    int blankWidth;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& c) {
    return os << "'" << c.text << "' '" << c.symbol << "' " << c.textWidth << "px, blank "
              << c.blankWidth << "px";
}

class LayoutTapeLineTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTapeLineTest, RightAlignsTextBeforeTheSymbol) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(tape::LayoutTapeLine(c.text, c.symbol, c.textWidth, c.blankWidth), c.expected);
}

// In the row for 12345, (160 - 5) / 1 would give 155 blanks, but 49 less five characters, a space
// and the symbol leaves 42. In the last row (160 - 16) / 4 gives 36, and the six blanks after them
// are the text, the space and the symbol.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTapeLineTest,
                         ::testing::Values(
                             // (160 - 40) / 4 = 30 blanks.
                             LayoutCase{"1:00:00", '+', 40, 4, std::string(30, ' ') + "1:00:00 +"},
                             // The quotient truncates: (160 - 41) / 4 = 29.
                             LayoutCase{"1:00:00", '+', 41, 4, std::string(29, ' ') + "1:00:00 +"},
                             // Exactly 160 pixels or more: no blanks at all.
                             LayoutCase{"wide", 'T', 160, 4, "wide T"},
                             LayoutCase{"wider", 'T', 200, 4, "wider T"},
                             // Blanks never push a line past 49 characters.
                             LayoutCase{"12345", '=', 5, 1, std::string(42, ' ') + "12345 ="},
                             LayoutCase{"    ", ' ', 16, 4, std::string(36, ' ') + "      "}),
                         [](const ::testing::TestParamInfo<LayoutCase>& row) {
                             // Two rows differ only in 40 against 41 pixels, so the widths go into
                             // the name; GoogleTest refuses duplicate names.
                             const LayoutCase& c = row.param;
                             return test_support::CaseName(std::string(c.text) + " " + c.symbol) +
                                    "_" + std::to_string(c.textWidth) + "px_blank" +
                                    std::to_string(c.blankWidth) + "px";
                         });

TEST(LayoutTapeLine, TooLongATextIsCutToFitTheLine) {
    std::string text(60, 'x');
    std::string line = tape::LayoutTapeLine(text.c_str(), '+', 400, 4);
    EXPECT_EQ(line.size(), 49u);
    // Of the 60 characters 47 stay, since the space and the symbol take the last two of the 49
    // places; indexes 45 and 46 are the end of the text.
    EXPECT_EQ(line.substr(45), "xx +");
}

// ---- The list box ----------------------------------------------------------------------------

class TapeTest : public tape_test::TapeWindowTest {
  protected:
    void TearDown() override {
        TapeWindowTest::TearDown();
        // The capacity is not a member of the fixture, so a test that lowers it would otherwise
        // leave later tests with a short list box.
        wt::SetListboxCapacity(1'000'000);
    }

    int Selected() { return SendMessage(list, LB_GETCURSEL, 0, 0); }
    void Key(WPARAM vk) { state.OnTapeKey(vk); }
};

TEST_F(TapeTest, NewTapeHasLeadInTitleAndOneMoreLeadIn) {
    state.SetFile("/tmp/SUMS.TAP", "SUMS.TAP");
    EXPECT_EQ(state.NewTape(), 15);
    ASSERT_EQ(Count(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Line(i), i == 14 ? "UNTITLED" : " ") << i;
    EXPECT_EQ(wt::ListboxTopIndex(list), 2);
    EXPECT_EQ(wt::ListboxVisibleLines(list), 14);
    EXPECT_TRUE(state.TapeTitle().empty());
    EXPECT_TRUE(state.TapePath().empty());
}

// Every reader takes a line into room for 49 characters: no line the Tape puts in is longer.
TEST_F(TapeTest, NoLineIsLongerThanTheRoomOfAReader) {
    const std::string text(60, 'x');
    state.Load((text + '\0').c_str(), 1);
    EXPECT_EQ(Line(0), text.substr(0, 49));
    state.NewTape();
    state.SetFile("/tmp/" + text, text);
    state.WriteTitleLine();
    EXPECT_EQ(Line(tape::kTitleIndex), text.substr(0, 49));
}

TEST_F(TapeTest, FirstLineReplacesTheLastLeadInAndLaterOnesAppend) {
    Write("90", '+');
    ASSERT_EQ(Count(), 16);
    EXPECT_EQ(state.TapeCount(), 16);
    EXPECT_EQ(Line(14), "UNTITLED");
    EXPECT_NE(Line(15).find("90 +"), std::string::npos);
    Write("30", '=');
    Write(":02:00", 'T');
    ASSERT_EQ(Count(), 18);
    EXPECT_EQ(Line(17).substr(Line(17).size() - 8), ":02:00 T");
    // The newest line is the lowest of the fourteen visible.
    EXPECT_EQ(wt::ListboxTopIndex(list), 17 - 13);
}

TEST_F(TapeTest, WrittenTextsEndInOneColumn) {
    Write("1:00:00", '+');
    Write("5", '=');
    HDC dc = GetDC(list);
    auto rightEdge = [&](const std::string& line) {
        // Dropping the space and the symbol leaves the leading blanks and the text, whose width is
        // where the text ends.
        std::string text = line.substr(0, line.size() - 2);
        return LOWORD(
            static_cast<LPARAM>(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()))));
    };
    int blank = LOWORD(static_cast<LPARAM>(GetTextExtent(dc, " ", 1)));
    int long_edge = rightEdge(Line(15));
    int short_edge = rightEdge(Line(16));
    ReleaseDC(list, dc);
    // Whatever the font's rounding, the texts end within a blank of each other, short of 160.
    EXPECT_LE(long_edge, 160);
    EXPECT_LE(short_edge, 160);
    // Only whole blanks can be put in, so truncation may leave each text up to a blank short of
    // the edge.
    EXPECT_LT(std::abs(long_edge - short_edge), blank + 1) << Line(15) << "|" << Line(16);
    EXPECT_GT(Line(16).find_first_not_of(' '), Line(15).find_first_not_of(' '));
}

TEST_F(TapeTest, SpaceSelectsTheLastLineAndStartsBrowsing) {
    Key(VK_SPACE);
    EXPECT_EQ(Selected(), 14);
    EXPECT_EQ(state.TapeCursor(), 14);
    EXPECT_TRUE(state.TapeBrowsing());
}

TEST_F(TapeTest, BrowsingDownReachesTapeCountThenUpComesBack) {
    Write("1", '+');
    Write("2", '=');  // lines 15 and 16, TapeCount 17
    Key(VK_SPACE);
    EXPECT_EQ(state.TapeCursor(), 16);
    Key(VK_DOWN);
    EXPECT_EQ(state.TapeCursor(), 17);
    EXPECT_EQ(Selected(), LB_ERR);  // no line has that index
    Key(VK_DOWN);                   // no further: the Tape scrolls instead
    EXPECT_EQ(state.TapeCursor(), 17);
    Key(VK_UP);
    EXPECT_EQ(state.TapeCursor(), 16);
    EXPECT_EQ(Selected(), 16);
}

TEST_F(TapeTest, UpAtTheFirstLineScrollsInsteadOfMoving) {
    Key(VK_SPACE);
    for (int i = 0; i < 14; ++i) Key(VK_UP);
    EXPECT_EQ(state.TapeCursor(), 0);
    EXPECT_EQ(Selected(), 0);
    int top = wt::ListboxTopIndex(list);
    Key(VK_UP);
    EXPECT_EQ(state.TapeCursor(), 0);
    EXPECT_EQ(wt::ListboxTopIndex(list), top > 0 ? top - 1 : 0);
}

TEST_F(TapeTest, IdleUpAndDownScrollOneLine) {
    EXPECT_EQ(wt::ListboxTopIndex(list), 2);
    Key(VK_UP);
    EXPECT_EQ(wt::ListboxTopIndex(list), 1);
    Key(VK_DOWN);
    EXPECT_EQ(wt::ListboxTopIndex(list), 2);
    EXPECT_EQ(Selected(), LB_ERR);
}

TEST_F(TapeTest, PagingKeysScrollWithoutTouchingTheSelection) {
    for (int i = 0; i < 40; ++i) Write("1", '+');
    Key(VK_SPACE);
    int cursor = state.TapeCursor();
    int selected = Selected();
    struct Step {
        WPARAM vk;
        int top;
    };
    int last = Count() - 14;
    // The order matters because each key scrolls from where the one before left the list: 0, 14,
    // 41, then 41 - 14 = 27.
    for (Step s :
         {Step{VK_HOME, 0}, Step{VK_NEXT, 14}, Step{VK_END, last}, Step{VK_PRIOR, last - 14}}) {
        Key(s.vk);
        EXPECT_EQ(wt::ListboxTopIndex(list), s.top) << s.vk;
        EXPECT_EQ(state.TapeCursor(), cursor);
        EXPECT_EQ(Selected(), selected);
    }
}

TEST_F(TapeTest, MouseSelectionPastLineZeroStartsBrowsingAndGivesBackTheFocus) {
    const int row = 3;  // the fourth visible line
    RECT r;
    GetClientRect(list, &r);
    int rowHeight = (r.bottom - r.top) / 14;
    // The middle of the row is clicked so that rounding in the row height cannot hit a neighbour.
    wt::Click(list, 10, row * rowHeight + rowHeight / 2);
    wt::RunUntilIdle();
    int top = wt::ListboxTopIndex(list);
    EXPECT_EQ(Selected(), top + row);
    EXPECT_TRUE(state.TapeBrowsing());
    EXPECT_EQ(state.TapeCursor(), top + row);
    EXPECT_EQ(GetFocus(), parent);
}

TEST_F(TapeTest, MouseSelectionOfLineZeroDoesNotBrowse) {
    SendMessage(list, LB_SETTOPINDEX, 0, 0);
    wt::Click(list, 10, 2);
    wt::RunUntilIdle();
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(state.TapeBrowsing());
    EXPECT_EQ(GetFocus(), list);
}

TEST_F(TapeTest, KeysPressedInTheTapeAreHandedToTheParent) {
    SetFocus(list);
    // The key goes to the focused list box and comes to OnTapeKey through the parent's messages,
    // not by a direct call as in Key.
    wt::PressKey(VK_SPACE, ' ');
    wt::RunUntilIdle();
    EXPECT_TRUE(state.TapeBrowsing());
    EXPECT_EQ(Selected(), 14);
}

TEST_F(TapeTest, FullTapeSaysSoKeepsItsLinesAndLetsTheCountRunOn) {
    wt::SetListboxCapacity(17);
    Write("1", '+');  // replaces line 15: 16 lines
    Write("2", '+');  // 17 lines: full
    wt::ClearMessageBoxes();
    Write("3", '+');
    EXPECT_EQ(Count(), 17);
    // The third line finds the list full at 17, yet TapeCount goes from 17 to 18, past what the
    // list holds.
    EXPECT_EQ(state.TapeCount(), 18);
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    const wt::MessageBoxRecord& box = wt::MessageBoxes()[0];
    EXPECT_EQ(box.text, "Tape is full.  Clear tape to continue.");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(box.owner, parent);
    // Past the end the list refuses the insertion without a second report.
    Write("4", '+');
    EXPECT_EQ(Count(), 17);
    EXPECT_NE(Line(16).find("2 +"), std::string::npos);
    state.NewTapeCommand(parent);
    EXPECT_EQ(Count(), 16);
    EXPECT_EQ(state.TapeCount(), 15);
}

TEST_F(TapeTest, NewTapeCommandEndsBrowsingAndFocusesTheParent) {
    Write("1", '+');
    Key(VK_SPACE);
    SetFocus(list);
    state.NewTapeCommand(parent);
    EXPECT_FALSE(state.TapeBrowsing());
    EXPECT_EQ(state.TapeCount(), 15);
    EXPECT_EQ(GetFocus(), parent);
}

}  // namespace
