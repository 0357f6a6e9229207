/*
 * Checks the conversions between a number of seconds and its text in both directions, and the
 * rounding beneath them. FormatValue is first compared with snprintf over a grid of sizes, signs
 * and fractions, then with a table of fixed texts, while ParseTimeText has a table of its own.
 * ReadBackTest joins the two: it formats a value, parses the text and formats the result again.
 * The tables are rows of value-parameterised suites; gtest prints a failing FormatRow, ParseRow or
 * RoundRow through its operator<<.
 */
#include "calc/time_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "support/case_name.h"

namespace calc {
namespace {

// The text forms are written as the wsprintf formats would write them, field by field, for
// whole seconds and fractions of either sign and every size up to the 32-bit limits.
TEST(FormatValue, WritesWhatTheFormatsWrite) {
    char out[kDisplayTextSize];
    char expected[kDisplayTextSize];
    // Both sides of each change of layout are here: 59 and 60, 3599 and 3600. The last entry
    // negates to -2147483647, so the product with the sign below fits even where long has 32 bits.
    const long wholes[] = {0,    1,    9,     59,    60,    61,       599,       3599,
                           3600, 3601, 35999, 36000, 86399, 99999999, 2147483647};
    const long parts[] = {0, 1, 5, 9, 10, 50, 99};
    const long millionths[] = {0, 1, 9, 10, 4999, 50000, 99999, 100000, 999999};
    for (const long whole : wholes) {
        for (const int sign : {1, -1}) {
            const long s = sign * whole;
            // The limit is one-sided. Positive seconds at or above it show "Overflow" and have no
            // fields to compare, while the same size with a minus sign still has a text and stays
            // in the grid.
            if (static_cast<double>(s) >= kOverflowLimit) continue;
            // The layout is chosen by magnitude, so -90 gets the minutes and seconds fields just
            // as 90 does.
            const long size = whole;
            // Division and remainder truncate toward zero in C++, so each nonzero field carries
            // the sign itself. For s = -3700, h is -1, m is -61 % 60 = -1 and sec is -40, which
            // prints as -1:-1:-40.
            const long h = s / 3600, m = (s / 60) % 60, sec = s % 60;
            for (const long c : parts) {
                // The sign multiplies the fraction separately because s is 0 for either sign when
                // whole is 0; without it, -0.50 would not be covered.
                const double x = static_cast<double>(s) + sign * static_cast<double>(c) / 100.0;
                if (c == 0) {
                    if (size >= 3600) {
                        std::snprintf(expected, sizeof expected, "%ld:%02ld:%02ld", h, m, sec);
                    } else if (size >= 60) {
                        std::snprintf(expected, sizeof expected, ":%02ld:%02ld", m, sec);
                    } else {
                        std::snprintf(expected, sizeof expected, ":%02ld", sec);
                    }
                } else {
                    // The width of two in %02ld counts the minus sign, so -5 prints as "-5" with
                    // no zero, and -50 takes three characters.
                    const long cc = sign * c;
                    if (size >= 3600) {
                        std::snprintf(expected, sizeof expected, "%ld:%02ld:%02ld.%02ld", h, m, sec,
                                      cc);
                    } else if (size >= 60) {
                        std::snprintf(expected, sizeof expected, ":%02ld:%02ld.%02ld", m, sec, cc);
                    } else if (size >= 1) {
                        std::snprintf(expected, sizeof expected, ":%02ld.%02ld", sec, cc);
                    } else {
                        std::snprintf(expected, sizeof expected, ".%02ld", cc);
                    }
                }
                // The hundredths are the value's own only while it is exact in binary enough.
                if (size < 10'000'000) {
                    ASSERT_TRUE(FormatValue(x, true, out));
                    EXPECT_STREQ(out, expected) << x;
                }
            }
            for (const long u : millionths) {
                const double x = static_cast<double>(s) + sign * static_cast<double>(u) / 1e6;
                // From 1000 seconds up only the whole-number form is compared; fractions in
                // millionths are tried on the wholes up to 599.
                if (size >= 1000 && u != 0) continue;
                if (u == 0) {
                    std::snprintf(expected, sizeof expected, "%ld", s);
                } else {
                    // The six places include the sign: for u = 1 the field is 000001 when positive
                    // and -00001 when negative.
                    std::snprintf(expected, sizeof expected, "%ld.%06ld", s, sign * u);
                }
                ASSERT_TRUE(FormatValue(x, false, out));
                EXPECT_STREQ(out, expected) << x;
            }
        }
    }
}

struct FormatRow {
    TimeValue value;
    // The text expected with the time flag set; the next field is the one expected with it clear.
    // "Overflow" in either also means that FormatValue must return false for that form.
    const char* time;
    const char* decimal;
};

std::ostream& operator<<(std::ostream& os, const FormatRow& row) {
    return os << test_support::ShortestText(row.value) << " shows " << row.time << " and "
              << row.decimal;
}

class FormatValueTest : public testing::TestWithParam<FormatRow> {};

TEST_P(FormatValueTest, WritesBothForms) {
    const FormatRow& row = GetParam();
    char out[kDisplayTextSize];
    // The expected return value is derived from the text, so a row cannot contradict itself. The
    // text is compared even when the call returns false, because "Overflow" must still be written
    // to the buffer.
    EXPECT_EQ(FormatValue(row.value, true, out), std::string(row.time) != "Overflow");
    EXPECT_STREQ(out, row.time);
    EXPECT_EQ(FormatValue(row.value, false, out), std::string(row.decimal) != "Overflow");
    EXPECT_STREQ(out, row.decimal);
}

// Serves as input to FormatValue and as the result expected from ParseTimeText when a number is
// too large for a double, such as 1e400.
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    calc, FormatValueTest,
    testing::Values(
        // Worked examples.
        FormatRow{0, ":00", "0"}, FormatRow{5, ":05", "5"}, FormatRow{60, ":01:00", "60"},
        FormatRow{90, ":01:30", "90"}, FormatRow{3599, ":59:59", "3599"},
        FormatRow{3600, "1:00:00", "3600"}, FormatRow{5400, "1:30:00", "5400"},
        FormatRow{86400, "24:00:00", "86400"}, FormatRow{99999999, "27777:46:39", "99999999"},
        FormatRow{100000000, "Overflow", "Overflow"}, FormatRow{0.5, ".50", "0.500000"},
        FormatRow{0.004, ".00", "0.004000"}, FormatRow{0.005, ".01", "0.005000"},
        FormatRow{1.29, ":01.29", "1.290000"}, FormatRow{61.25, ":01:01.25", "61.250000"},
        FormatRow{3661.5, "1:01:01.50", "3661.500000"}, FormatRow{10.0 / 3.0, ":03.33", "3.333333"},
        FormatRow{0.996, ":01.00", "0.996000"}, FormatRow{59.996, ":01:00.00", "59.996000"},
        FormatRow{5.9999996, ":06.00", "6.000000"}, FormatRow{-5, ":-5", "-5"},
        FormatRow{-90, ":-1:-30", "-90"}, FormatRow{-3700, "-1:-1:-40", "-3700"},
        FormatRow{-0.5, ".-50", "0.-500000"}, FormatRow{-90.5, ":-1:-30.-50", "-90.-500000"},
        // The limit is taken before rounding; rounding may still carry to the next second.
        FormatRow{99999999.994, "27777:46:39.99", "99999999.994000"},
        FormatRow{99999999.996, "27777:46:40.00", "99999999.996000"},
        FormatRow{3599.999, "1:00:00.00", "3599.999000"}, FormatRow{-0.996, ":-1.00", "0.-996000"},
        // Hundredths and millionths are taken from the rounded integer, never from a
        // product that lands just below it.
        FormatRow{0.57, ".57", "0.570000"}, FormatRow{0.58, ".58", "0.580000"},
        FormatRow{0.000249, ".00", "0.000249"}, FormatRow{5.001, ":05.00", "5.001000"},
        FormatRow{2, ":02", "2"},
        // A short negative millionths field is zero-padded after its sign.
        FormatRow{-0.001, ".00", "0.-01000"},
        // Negative values down to the last 32-bit whole second show; below it "Overflow".
        FormatRow{-2147483648.0, "-596523:-14:-8", "-2147483648"},
        FormatRow{-2147483648.5, "-596523:-14:-8.-50", "-2147483648.-500000"},
        FormatRow{-2147483648.996, "Overflow", "-2147483648.-996000"},
        FormatRow{-2147483649.0, "Overflow", "Overflow"}, FormatRow{-1e300, "Overflow", "Overflow"},
        FormatRow{-kInf, "Overflow", "Overflow"}, FormatRow{kInf, "Overflow", "Overflow"},
        FormatRow{std::nan(""), "Overflow", "Overflow"}),
    [](const testing::TestParamInfo<FormatRow>& row) {
        // gtest accepts only unique, non-empty parameter names made of letters, digits and
        // underscores, so a value such as -0.5 cannot serve as a name in its printed form.
        return test_support::CaseName(row.param.value);
    });

struct ParseRow {
    const char* text;
    TimeValue value;
};

std::ostream& operator<<(std::ostream& os, const ParseRow& row) {
    return os << "'" << row.text << "' reads " << test_support::ShortestText(row.value);
}

class ParseTimeTextTest : public testing::TestWithParam<ParseRow> {};

TEST_P(ParseTimeTextTest, ReadsSeconds) {
    // The comparison is exact, with no tolerance, so the parser must arrive at the same double as
    // the literal in the row. Zero and negative zero compare equal, so the sign of a zero result
    // is not checked.
    EXPECT_EQ(ParseTimeText(GetParam().text), GetParam().value) << "‹" << GetParam().text << "›";
}

// Unreadable text gives 0 rather than an error, and pieces after the third are ignored: 1:2:3:4 is
// 3600 + 120 + 3 = 3723. A piece may have a fraction, so 1.5:30 is 90 + 30. After a signed
// fraction the digit count matters, as the sign used up one place: .-5 is five hundredths, and
// 0.-01000 is a thousand millionths, or -0.001. In 1.-50 the parts have different signs and add up
// to 0.5.
INSTANTIATE_TEST_SUITE_P(
    calc, ParseTimeTextTest,
    testing::Values(
        ParseRow{"1:30", 90}, ParseRow{"1:30:00", 5400}, ParseRow{":05", 5}, ParseRow{"90", 90},
        ParseRow{"1:30.5", 90.5}, ParseRow{"2:", 120}, ParseRow{":30:", 1800}, ParseRow{"::", 0},
        ParseRow{"", 0}, ParseRow{"abc", 0}, ParseRow{"1:2:3:4", 3723}, ParseRow{"1:1:1:1:1", 3661},
        ParseRow{"1:30:00 +", 5400}, ParseRow{"-5:00", -300}, ParseRow{"1e2", 100},
        ParseRow{"1d2", 100}, ParseRow{"90:90", 5490}, ParseRow{"1.5:30", 120},
        ParseRow{":-1:-30", -90},
        // The time forms read back to what they show.
        ParseRow{":01:30", 90}, ParseRow{"1:01:01.50", 3661.5}, ParseRow{".50", 0.5},
        ParseRow{"-1:-1:-40", -3700}, ParseRow{"27777:46:40.00", 100000000},
        // The number of each piece.
        ParseRow{"5.", 5}, ParseRow{"5.25", 5.25}, ParseRow{"0.57", 0.57}, ParseRow{" \t+7", 7},
        ParseRow{"- 7", 0}, ParseRow{".", 0}, ParseRow{"+.", 0}, ParseRow{"5e", 5},
        ParseRow{"5e+", 5}, ParseRow{"5.25E1", 52.5}, ParseRow{"25D-1", 2.5},
        ParseRow{"1e+2:", 6000}, ParseRow{"1.2.3", 1.2}, ParseRow{"0x10", 0}, ParseRow{"inf", 0},
        ParseRow{"nan", 0}, ParseRow{"INF:30", 30}, ParseRow{"1e400", kInf},
        ParseRow{"-1d400", -kInf}, ParseRow{"1e-400", 0},
        ParseRow{"0.000000000000000000001e421", kInf}, ParseRow{"1:2:3:1e400", 3723},
        // A fraction field with its own sign, as negative values show.
        ParseRow{":-1.-50", -1.5}, ParseRow{".-50", -0.5}, ParseRow{".-5", -0.05},
        ParseRow{":-1:-30.-50", -90.5}, ParseRow{":-1.-29", -1.29},
        ParseRow{"-596523:-14:-8.-50", -2147483648.5}, ParseRow{"0.-500000", -0.5},
        ParseRow{"-90.-500000", -90.5}, ParseRow{"0.-01000", -0.001}, ParseRow{"-1.-050000", -1.05},
        ParseRow{"-.-5", -0.05}, ParseRow{"1.-50", 0.5}, ParseRow{"5.-", 5}, ParseRow{"5.-e2", 5},
        ParseRow{"-1.-5e2", -1.05}, ParseRow{"-0.-1234567", -0.1234567}),
    [](const testing::TestParamInfo<ParseRow>& row) {
        return test_support::CaseName(row.param.text);
    });

// Every text the Display shows reads back to the value shown: a value within half of the last
// place shown, which shows the same text again unless its fraction rounded away.
class ReadBackTest : public testing::TestWithParam<TimeValue> {};

TEST_P(ReadBackTest, DisplayTextsReadBack) {
    const TimeValue x = GetParam();
    for (const bool asTime : {true, false}) {
        char shown[kDisplayTextSize];
        // Only values that have a text in both forms belong in this suite, since an overflow stops
        // the test here.
        ASSERT_TRUE(FormatValue(x, asTime, shown));
        const TimeValue back = ParseTimeText(shown);
        // Half of the last place is 0.005 for hundredths and 0.0000005 for millionths. The
        // relative term allows for the precision of a double at large sizes: for -2147483648.5 it
        // adds about 0.000002.
        EXPECT_NEAR(back, x, (asTime ? 0.005 : 0.0000005) + std::abs(x) * 1e-15) << shown;
        // A value read back as whole is formatted without a fraction field, so its text may
        // differ. For example, -0.001 shows as .00, which reads as 0, and 0 shows as :00.
        if (back == std::trunc(back)) continue;
        char again[kDisplayTextSize];
        ASSERT_TRUE(FormatValue(back, asTime, again));
        EXPECT_STREQ(again, shown);
    }
}

INSTANTIATE_TEST_SUITE_P(calc, ReadBackTest,
                         testing::Values(-1.5, -0.5, -0.05, -0.001, -0.004, -90.5, -90.05, -1.29,
                                         -3661.99, -59.999, -0.996, -2147483648.5, -1e-9, 1.5, 0.05,
                                         3661.5, 99999999.99, 1e-9, 0),
                         [](const testing::TestParamInfo<TimeValue>& row) {
                             return test_support::CaseName(row.param);
                         });

struct RoundRow {
    double x;
    int places;
    double rounded;
};

std::ostream& operator<<(std::ostream& os, const RoundRow& row) {
    return os << test_support::ShortestText(row.x) << " to " << row.places << " places is "
              << test_support::ShortestText(row.rounded);
}

class RoundToPlacesTest : public testing::TestWithParam<RoundRow> {};

TEST_P(RoundToPlacesTest, RoundsHalfAwayFromZero) {
    EXPECT_EQ(RoundToPlaces(GetParam().x, GetParam().places), GetParam().rounded);
}

// The ties 0.125, 0.25 and -2.5 are exact in binary, so they test the tie rule rather than a
// representation error: 0.125 is 12.5 hundredths and goes to 13, and its negative goes to -13.
INSTANTIATE_TEST_SUITE_P(calc, RoundToPlacesTest,
                         testing::Values(RoundRow{0.125, 2, 0.13}, RoundRow{-0.125, 2, -0.13},
                                         RoundRow{0.004, 2, 0}, RoundRow{-0.004, 2, 0},
                                         RoundRow{0, 2, 0}, RoundRow{0.25, 1, 0.3},
                                         RoundRow{-2.5, 0, -3}, RoundRow{2.49, 0, 2}),
                         [](const testing::TestParamInfo<RoundRow>& row) {
                             // The number of places is part of the name, so one x can be listed
                             // with several place counts without a clash.
                             return test_support::CaseName(row.param.x) + "_to_" +
                                    std::to_string(row.param.places);
                         });

}  // namespace
}  // namespace calc
