/*
 * Checks how a time on the Display becomes days, film frames, TV frames or spoken words, and how
 * the result reaches the Tape. The first tests call tape::Convert directly and compare the value
 * text, the overflow flag, the caption and the message. The later ones run tape::ConvertCommand on
 * a Tape attached to a listbox, with the answer to the message box set beforehand. They then read
 * back both the recorded box and the listbox lines, since the command must ask first and write
 * only after OK.
 */
#include "tape/conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "resources/resources.h"
#include "support/case_name.h"
#include "win/testing.h"

using namespace win;
namespace wt = win::testing;

namespace {

constexpr int kDays = ids::kCmdConvertDays;
constexpr int kFilm = ids::kCmdConvertFilmFrames;
constexpr int kTv = ids::kCmdConvertTvFrames;
constexpr int kWords = ids::kCmdConvertSpokenWords;

struct ConvertCase {
    const char* display;
    int command;
    const char* value;  // nullptr: Overflow
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConvertCase; otherwise a failing case would print as raw bytes.
void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.display << " by " << c.command;
}

class TapeConversions : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(TapeConversions, GiveTheValueText) {
    const ConvertCase& c = GetParam();
    tape::Conversion result;
    // Convert returns true for an overflow too: false means a command it does not know, while too
    // large a value is told by result.overflow.
    ASSERT_TRUE(tape::Convert(c.display, c.command, result));
    if (c.value == nullptr) {
        EXPECT_TRUE(result.overflow) << result.valueText;
    } else {
        EXPECT_FALSE(result.overflow);
        EXPECT_EQ(result.valueText, c.value);
    }
}

// 1:30:00 is 5400 seconds: 5400 / 86400 = 0.0625 days, 5400 × 24 = 129600 film frames, × 30 =
// 162000 TV frames, × 2 = 10800 words. At the upper limit, 1157:24:26.66 is 4166666.66 seconds, or
// 99999999.84 film frames, which is cut to 99999999; a hundredth more passes 100,000,000. On the
// negative side, -24855:-8:-6 is -89478486 seconds, or -2147483664 frames, just below the lowest
// signed 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapeConversions,
    ::testing::Values(
        ConvertCase{"1:30:00", kDays, "0.062500"}, ConvertCase{"1:30:00", kFilm, "129600"},
        ConvertCase{"1:30:00", kTv, "162000"}, ConvertCase{"1:30:00", kWords, "10800"},
        // The fraction rounds up to a whole day and carries.
        ConvertCase{"23:59:59.97", kDays, "1.000000"}, ConvertCase{"24:00:00", kDays, "1.000000"},
        ConvertCase{"12:00:00", kDays, "0.500000"},
        // The largest Display value: days have no overflow test.
        ConvertCase{"27777:46:39.99", kDays, "1157.407407"},
        // One minus sign, before the whole days (the Display signs each
        // field of a negative time).
        ConvertCase{"-12:00:00", kDays, "-0.500000"}, ConvertCase{"-36:00:00", kDays, "-1.500000"},
        ConvertCase{"-86399.97", kDays, "-1.000000"}, ConvertCase{"-0.01", kDays, "0.000000"},
        ConvertCase{"-1:-30:00", kFilm, "-129600"}, ConvertCase{"-1.25", kTv, "-37"},
        ConvertCase{"-1.25", kWords, "-2"},
        // Truncated, never rounded; a plain decimal Display is seconds.
        ConvertCase{"1.25", kFilm, "30"}, ConvertCase{"1.25", kTv, "37"},
        ConvertCase{"1.25", kWords, "2"},
        // 133.2 seconds are 3996 TV frames, though 133.2 × 30 falls just short in binary.
        ConvertCase{":02:13.20", kTv, "3996"},
        // The overflow limits: 100,000,000 frames or words.
        ConvertCase{"1157:24:26.66", kFilm, "99999999"},
        ConvertCase{"1157:24:26.67", kFilm, nullptr}, ConvertCase{"925:55:33.33", kTv, "99999999"},
        ConvertCase{"925:55:33.34", kTv, nullptr},
        ConvertCase{"13888:53:19.99", kWords, "99999999"},
        ConvertCase{"13888:53:20", kWords, nullptr},
        // Negative counts have no limit but the 32-bit field they are printed from.
        ConvertCase{"-13888:-53:-20", kWords, "-100000000"},
        ConvertCase{"-1388:-53:-20", kFilm, "-120000000"},
        ConvertCase{"-24855:-8:-6", kFilm, nullptr},
        // Only the binary shortfall is made good: a typed 1.9999999999999 is not 2.
        ConvertCase{"1.9999999999999", kWords, "3"}),
    test_support::PrintedName());

TEST(TapeConversionTexts, CaptionAndMessageAsShown) {
    struct Case {
        int command;
        const char* caption;
        const char* message;
    };
    for (const Case& c : {
             Case{kDays, "1:30:00 in Days", "0.062500 Days\nCopy to tape?"},
             Case{kFilm, "1:30:00 in Film Frames", "129600 Frames at 24 f.p.s.\nCopy to tape?"},
             Case{kTv, "1:30:00 in TV Frames", "162000 Frames at 30 f.p.s.\nCopy to tape?"},
             Case{kWords, "1:30:00 in Spoken Words", "10800 Words @ 2 per second\nCopy to tape?"},
         }) {
        tape::Conversion result;
        ASSERT_TRUE(tape::Convert("1:30:00", c.command, result));
        EXPECT_EQ(result.caption, c.caption);
        EXPECT_EQ(result.message, c.message);
    }
    // A command that is none of the four conversions is refused by the return value.
    tape::Conversion result;
    EXPECT_FALSE(tape::Convert("1:30:00", 3105, result));
}

// ---- The command on a real Tape ------------------------------------------------------------

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class TapeConvertCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASS wc;
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "ConvertParent";
        ASSERT_NE(RegisterClass(&wc), 0);
        parent = CreateWindow("ConvertParent", "Main", WS_OVERLAPPED | WS_CAPTION, 0, 0, 300, 300,
                              HWND{}, 0, HINSTANCE{1});
        list = CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 4, 4,
                            192, 224, parent, tape::kTapeId, HINSTANCE{1});
        ShowWindow(parent, SW_SHOW);
        // Attach comes before NewTape, so that the new Tape's lines go into this listbox.
        state.Attach(list);
        state.NewTape();
    }
    // Declared ahead of the windows and the Tape: members are built in this order and destroyed in
    // reverse, so the platform outlives the Tape.
    wt::Platform platform{resources::Table()};

    int Count() { return SendMessage(list, LB_GETCOUNT, 0, 0); }
    // The line's text without its alignment blanks and its blank and symbol.
    std::string Text(int index, char* symbol) {
        // The line must have at least two characters, its last two being a blank and the symbol: "
        // in Days =" gives "in Days" and '='.
        const std::string line = wt::ListboxLine(list, index);
        *symbol = line.back();
        const std::string body = line.substr(0, line.size() - 2);
        const std::size_t start = body.find_first_not_of(' ');
        // substr would throw on npos, so a line of blanks gives an empty text.
        return start == std::string::npos ? std::string() : body.substr(start);
    }

    HWND parent{};
    HWND list{};
    tape::Tape state;
};

// A new Tape counts 15 lines while its listbox holds 16. The four written lines take indexes 15 to
// 18, and afterwards both counts are 19.
TEST_F(TapeConvertCommand, OkWritesFourLines) {
    // Set before the command runs, because the command shows its box and acts on the answer within
    // the one call.
    wt::AnswerMessageBoxes(IDOK);
    tape::ConvertCommand(parent, state, "1:30:00", kDays);
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    const wt::MessageBoxRecord& box = wt::MessageBoxes()[0];
    EXPECT_EQ(box.owner, parent);
    EXPECT_EQ(box.caption, "1:30:00 in Days");
    EXPECT_EQ(box.text, "0.062500 Days\nCopy to tape?");
    EXPECT_EQ(box.type, MB_OKCANCEL | MB_ICONINFORMATION);

    EXPECT_EQ(state.TapeCount(), 19);
    ASSERT_EQ(Count(), 19);
    char symbol = 0;
    EXPECT_EQ(Text(15, &symbol), "1:30:00");
    EXPECT_EQ(symbol, ' ');
    EXPECT_EQ(Text(16, &symbol), "in Days");
    EXPECT_EQ(symbol, '=');
    EXPECT_EQ(Text(17, &symbol), "0.062500");
    EXPECT_EQ(symbol, ' ');
    // Read whole rather than through Text, which would drop the last two characters unchecked: the
    // closing line must be blank to its end.
    const std::string last = wt::ListboxLine(list, 18);
    EXPECT_EQ(last.find_first_not_of(' '), std::string::npos) << last;
    EXPECT_GE(last.size(), 8u);
}

TEST_F(TapeConvertCommand, CancelWritesNothing) {
    wt::AnswerMessageBoxes(IDCANCEL);
    tape::ConvertCommand(parent, state, "1:30:00", kTv);
    EXPECT_EQ(wt::MessageBoxes().size(), 1u);
    EXPECT_EQ(state.TapeCount(), 15);
    EXPECT_EQ(Count(), 16);
}

// 13888:53:20 is 50,000,000 seconds, so 100,000,000 words, the first count refused. The answer is
// OK here as well, which shows that it is the overflow, not the answer, that keeps the Tape
// unchanged.
TEST_F(TapeConvertCommand, OverflowIsShownAndNothingWritten) {
    wt::AnswerMessageBoxes(IDOK);
    tape::ConvertCommand(parent, state, "13888:53:20", kWords);
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    const wt::MessageBoxRecord& box = wt::MessageBoxes()[0];
    EXPECT_EQ(box.owner, parent);
    EXPECT_EQ(box.caption, "13888:53:20 in Spoken Words");
    EXPECT_EQ(box.text, "Overflow");
    EXPECT_EQ(box.type, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(state.TapeCount(), 15);
    EXPECT_EQ(Count(), 16);
}

}  // namespace
