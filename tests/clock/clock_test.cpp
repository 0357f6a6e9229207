/*
 * Checks the arithmetic of a two-clock calculator without opening a window: reading stored texts
 * as seconds, keeping clocks within a day, stepping them, and writing the clocks and their
 * difference as text. The main test plays a whole session on one ClockState, which ApplySpin steps
 * and UpdateClockTexts corrects and turns into texts, so each spin is followed by an update. The
 * copy text is made last, from the difference that the final update left in the state. Two smaller
 * tests drive WrapIntoDay and ApplySpin directly at their limits.
 */
#include "clock/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/case_name.h"

namespace clocks {
namespace {

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
// Scroll codes other than kSpinUp and kSpinDown. Rows that send them expect the step itself to
// leave the clocks alone, though the update after it still runs.
constexpr int kThumbTrack = 5;
constexpr int kEndScroll = 8;

struct SettingRow {
    const char* name;
    const char* text;
    std::int32_t value;
    friend void PrintTo(const SettingRow& row, std::ostream* os) { *os << row.name; }
};

class ReadClockSettingTest : public testing::TestWithParam<SettingRow> {};

TEST_P(ReadClockSettingTest, GivesDefinedValue) {
    EXPECT_EQ(ReadClockSetting(GetParam().text), GetParam().value);
}

// Reading stops at the first character that is not a digit, so 12abc is 12, and one sign may stand
// directly before the digits, so "- 5" and "+-5" are 0. Numbers past 32 bits are held at the
// nearest limit. Endless has more digits than 64 bits can hold, so a sum checked only after the
// last digit would already have overflowed. LeadingZeros shows that length alone must not trigger
// the limit.
INSTANTIATE_TEST_SUITE_P(
    clock, ReadClockSettingTest,
    testing::Values(SettingRow{"Default", "43200", 43200}, SettingRow{"LeadingBlank", " 12", 12},
                    SettingRow{"LeadingTab", "\t-5", -5}, SettingRow{"PlusAlone", "+", 0},
                    SettingRow{"PlusDigits", "+77", 77}, SettingRow{"Empty", "", 0},
                    SettingRow{"Word", "abc", 0}, SettingRow{"DigitsThenWord", "12abc", 12},
                    SettingRow{"BlankAfterSign", "- 5", 0}, SettingRow{"TwoSigns", "+-5", 0},
                    SettingRow{"LargestInt", "2147483647", kMax32},
                    SettingRow{"JustPastInt", "2147483648", kMax32},
                    SettingRow{"SmallestInt", "-2147483648", kMin32},
                    SettingRow{"HugeNegative", "-999999999999", kMin32},
                    SettingRow{"HugePositive", "99999999999", kMax32},
                    SettingRow{"Endless", "99999999999999999999999999999999999999", kMax32},
                    SettingRow{"LeadingZeros", "0000000000000000000000000000042", 42}),
    test_support::PrintedName());

struct Step {
    // Control id of the bar. An id that is no spin bar, such as 301, is allowed and must change
    // nothing.
    int scrollBar;
    int code;
};

// A dialog's life: the stored texts read, the update at opening, then each spin followed by
// its update.
struct ClockRow {
    const char* name;
    const char* stored1;
    const char* stored2;
    // Empty when the opening update alone is under test.
    std::vector<Step> spins;
    // Both clocks are expected as they stand after the last update, not as stored: 90000 becomes
    // 90000 - 86400 = 3600.
    std::int32_t clock1;
    std::int32_t clock2;
    // Hour 0 of each half day shows as 12: 0 is 12 AM, 43200 is 12 PM, and 45296 = 12*3600 + 34*60
    // + 56 is 12 : 34 : 56  PM.
    const char* text1;
    const char* text2;
    // Clock 1 minus clock 2, with each non-zero part carrying the sign: 0 - 3660 gives -1 hours,
    // -1 minutes, 0 seconds.
    const char* difference;
    // The same difference in short form. Minutes and seconds are two characters wide and a minus
    // sign uses one of them, so 0 is 00 but -1 stays -1.
    const char* copy;
    friend void PrintTo(const ClockRow& row, std::ostream* os) { *os << row.name; }
};

class ClockDialogTest : public testing::TestWithParam<ClockRow> {};

TEST_P(ClockDialogTest, ShowsClocksAndDifference) {
    const ClockRow& row = GetParam();
    ClockState state;
    state.clock1Seconds = ReadClockSetting(row.stored1);
    state.clock2Seconds = ReadClockSetting(row.stored2);
    // The update changes the state as well as returning texts: it moves a clock that lies outside
    // the day by one day and sets the difference. Running it before the spins makes them start
    // from the corrected values.
    ClockTexts texts = UpdateClockTexts(state);
    for (const Step& spin : row.spins) {
        // The return value is left unchecked because some rows send bars or codes that ApplySpin
        // does not handle; the last test covers it.
        ApplySpin(state, spin.scrollBar, spin.code);
        // Runs even after a spin that changed nothing. FarValueOneDayPerUpdate relies on this:
        // 200000 drops to 113600 at opening and to 27200 here. A step may also leave the day until
        // this call, as when 82800 + 3600 = 86400 becomes 0.
        texts = UpdateClockTexts(state);
    }
    EXPECT_EQ(state.clock1Seconds, row.clock1);
    EXPECT_EQ(state.clock2Seconds, row.clock2);
    EXPECT_EQ(texts.clock1, row.text1);
    EXPECT_EQ(texts.clock2, row.text2);
    EXPECT_EQ(texts.difference, row.difference);
    // The test never sets the difference itself, so this also checks that the last update stored
    // it.
    EXPECT_EQ(FormatCopyText(state.difference), row.copy);
    // A clock is saved as a plain decimal number of seconds, a form that ReadClockSetting accepts.
    EXPECT_EQ(FormatClockSetting(state.clock1Seconds), std::to_string(row.clock1));
}

// The half-day bars step by 43200 and leave the rest to the update: in OneAmHalfDayDown, 3600 -
// 43200 = -39600, and one day more gives 46800. DifferenceBeyondThirtyTwoBits ends with clocks of
// 2147397247 and -2147397248, whose difference of 4294794495 seconds needs more than 32 bits.
INSTANTIATE_TEST_SUITE_P(
    clock, ClockDialogTest,
    testing::Values(
        ClockRow{"Defaults",
                 "43200",
                 "21600",
                 {},
                 43200,
                 21600,
                 "12 : 00 : 00  PM",
                 "06 : 00 : 00  AM",
                 "6 hours, 0 minutes, 0 seconds",
                 "6:00:00"},
        ClockRow{"HoursUpPastMidnight",
                 "82800",
                 "21600",
                 {{kClock1HoursSpin, kSpinUp}},
                 0,
                 21600,
                 "12 : 00 : 00  AM",
                 "06 : 00 : 00  AM",
                 "-6 hours, 0 minutes, 0 seconds",
                 "-6:00:00"},
        ClockRow{"SecondsDownBeforeMidnight",
                 "43200",
                 "0",
                 {{kClock2SecondsSpin, kSpinDown}},
                 43200,
                 86399,
                 "12 : 00 : 00  PM",
                 "11 : 59 : 59  PM",
                 "-11 hours, -59 minutes, -59 seconds",
                 "-11:-59:-59"},
        ClockRow{"NoonHalfDayUp",
                 "43200",
                 "21600",
                 {{kClock1HalfDaySpin, kSpinUp}},
                 0,
                 21600,
                 "12 : 00 : 00  AM",
                 "06 : 00 : 00  AM",
                 "-6 hours, 0 minutes, 0 seconds",
                 "-6:00:00"},
        ClockRow{"OneAmHalfDayDown",
                 "3600",
                 "0",
                 {{kClock1HalfDaySpin, kSpinDown}},
                 46800,
                 0,
                 "01 : 00 : 00  PM",
                 "12 : 00 : 00  AM",
                 "13 hours, 0 minutes, 0 seconds",
                 "13:00:00"},
        ClockRow{"Clock2HalfDayUp",
                 "0",
                 "3600",
                 {{kClock2HalfDaySpin, kSpinUp}},
                 0,
                 46800,
                 "12 : 00 : 00  AM",
                 "01 : 00 : 00  PM",
                 "-13 hours, 0 minutes, 0 seconds",
                 "-13:00:00"},
        ClockRow{"MinuteCarriesIntoHour",
                 "39570",
                 "0",
                 {{kClock1MinutesSpin, kSpinUp}},
                 39630,
                 0,
                 "11 : 00 : 30  AM",
                 "12 : 00 : 00  AM",
                 "11 hours, 0 minutes, 30 seconds",
                 "11:00:30"},
        ClockRow{"SecondBorrowsFromHour",
                 "36000",
                 "0",
                 {{kClock1SecondsSpin, kSpinDown}},
                 35999,
                 0,
                 "09 : 59 : 59  AM",
                 "12 : 00 : 00  AM",
                 "9 hours, 59 minutes, 59 seconds",
                 "9:59:59"},
        ClockRow{"Clock2HoursAndMinutes",
                 "0",
                 "0",
                 {{kClock2HoursSpin, kSpinUp}, {kClock2MinutesSpin, kSpinUp}},
                 0,
                 3660,
                 "12 : 00 : 00  AM",
                 "01 : 01 : 00  AM",
                 "-1 hours, -1 minutes, 0 seconds",
                 "-1:-1:00"},
        ClockRow{"AllPartsNegative",
                 "3661",
                 "7322",
                 {},
                 3661,
                 7322,
                 "01 : 01 : 01  AM",
                 "02 : 02 : 02  AM",
                 "-1 hours, -1 minutes, -1 seconds",
                 "-1:-1:-1"},
        ClockRow{"MorningBeforeNoon",
                 "21600",
                 "43200",
                 {},
                 21600,
                 43200,
                 "06 : 00 : 00  AM",
                 "12 : 00 : 00  PM",
                 "-6 hours, 0 minutes, 0 seconds",
                 "-6:00:00"},
        ClockRow{"AfternoonAfterEarlyMorning",
                 "45296",
                 "3599",
                 {},
                 45296,
                 3599,
                 "12 : 34 : 56  PM",
                 "12 : 59 : 59  AM",
                 "11 hours, 34 minutes, 57 seconds",
                 "11:34:57"},
        ClockRow{"LongestDifference",
                 "86399",
                 "0",
                 {},
                 86399,
                 0,
                 "11 : 59 : 59  PM",
                 "12 : 00 : 00  AM",
                 "23 hours, 59 minutes, 59 seconds",
                 "23:59:59"},
        ClockRow{"StoredPastTheDay",
                 "90000",
                 "21600",
                 {},
                 3600,
                 21600,
                 "01 : 00 : 00  AM",
                 "06 : 00 : 00  AM",
                 "-5 hours, 0 minutes, 0 seconds",
                 "-5:00:00"},
        ClockRow{"ExactlyOneDay",
                 "86400",
                 "21600",
                 {},
                 0,
                 21600,
                 "12 : 00 : 00  AM",
                 "06 : 00 : 00  AM",
                 "-6 hours, 0 minutes, 0 seconds",
                 "-6:00:00"},
        // Every scroll message runs the update, so a far value comes one day nearer each time.
        ClockRow{"FarValueOneDayPerUpdate",
                 "200000",
                 "21600",
                 {{kClock1HoursSpin, kEndScroll}},
                 27200,
                 21600,
                 "07 : 33 : 20  AM",
                 "06 : 00 : 00  AM",
                 "1 hours, 33 minutes, 20 seconds",
                 "1:33:20"},
        ClockRow{"OtherCodesAndBarsChangeNothing",
                 "43200",
                 "21600",
                 {{kClock1HoursSpin, kThumbTrack}, {301, kSpinUp}, {kClock2HoursSpin, 2}},
                 43200,
                 21600,
                 "12 : 00 : 00  PM",
                 "06 : 00 : 00  AM",
                 "6 hours, 0 minutes, 0 seconds",
                 "6:00:00"},
        ClockRow{"GarbageIsMidnight",
                 "abc",
                 "+",
                 {},
                 0,
                 0,
                 "12 : 00 : 00  AM",
                 "12 : 00 : 00  AM",
                 "0 hours, 0 minutes, 0 seconds",
                 "0:00:00"},
        // Texts of values still outside the day follow the same formulas.
        ClockRow{"HugeNegativeStored",
                 "-999999999999",
                 "21600",
                 {},
                 kMin32 + 86400,
                 21600,
                 "-3 : -14 : -8  AM",
                 "06 : 00 : 00  AM",
                 "-596505 hours, -14 minutes, -8 seconds",
                 "-596505:-14:-8"},
        // Far apart both ways: the difference does not fit 32 bits and must not wrap.
        ClockRow{"DifferenceBeyondThirtyTwoBits",
                 "99999999999",
                 "-99999999999",
                 {},
                 kMax32 - 86400,
                 kMin32 + 86400,
                 "03 : 14 : 07  PM",
                 "-3 : -14 : -8  AM",
                 "1192998 hours, 28 minutes, 15 seconds",
                 "1192998:28:15"}),
    test_support::PrintedName());

TEST(WrapIntoDay, CorrectsOneDayOnly) {
    // One day is added below 0 or taken away from 86400 up, and just once, so -86401 gives -1 and
    // 172800 gives 86400, both still outside the day. At the 32-bit limits the correction moves
    // toward zero and cannot overflow.
    const std::pair<std::int32_t, std::int32_t> rows[] = {{0, 0},
                                                          {86399, 86399},
                                                          {86400, 0},
                                                          {-1, 86399},
                                                          {-86400, 0},
                                                          {-86401, -1},
                                                          {172799, 86399},
                                                          {172800, 86400},
                                                          {kMax32, kMax32 - 86400},
                                                          {kMin32, kMin32 + 86400}};
    for (const auto& [in, out] : rows) EXPECT_EQ(WrapIntoDay(in), out) << in;
}

TEST(ApplySpin, StaysWithinThirtyTwoBits) {
    // The clocks are set straight to the limits and no update runs, so the steps meet the extreme
    // values uncorrected.
    ClockState state{kMax32, kMin32, 0};
    // Adding 43200 to the largest 32-bit value would be signed overflow, so the step is held at
    // the limit. The result is still true: it reports that the bar and code were handled, not that
    // the clock changed.
    EXPECT_TRUE(ApplySpin(state, kClock1HalfDaySpin, kSpinUp));
    EXPECT_TRUE(ApplySpin(state, kClock2HalfDaySpin, kSpinDown));
    EXPECT_EQ(state.clock1Seconds, kMax32);
    EXPECT_EQ(state.clock2Seconds, kMin32);
    // Either reason alone gives false: 306 is no spin bar although the code is valid, and
    // kThumbTrack is no step although the bar is.
    EXPECT_FALSE(ApplySpin(state, 306, kSpinUp));
    EXPECT_FALSE(ApplySpin(state, kClock1HoursSpin, kThumbTrack));
}

}  // namespace
}  // namespace clocks
