/*
 * Holds the zone time functions to fixed texts and to the C library's UTC conversions. They work
 * on a std::tm base that stands for a UTC time: ZoneGroupTexts shifts it by a zone's minutes and
 * returns the texts to show, ApplyZoneSpin changes it in place, and NormaliseUtc brings its fields
 * into range. Because both zones are worked out from the same base, a spin beside one zone moves
 * the other as well.
 */
#include "zones/zone_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/tz_guard.h"

namespace zones {
namespace {

// A record as the dialog's base time may hold it: fields possibly out of range, and a
// weekday and day of the year that mean nothing until normalised.
std::tm Record(int year, int month, int day, int hour, int minute, int second = 0) {
    // The braces zero what is not filled in below, tm_isdst included. Months count from 1 here and
    // from 0 in std::tm, so month 0 of 1994 is stored as -1 and normalises to December 1993.
    std::tm record{};
    record.tm_year = year - 1900;
    record.tm_mon = month - 1;
    record.tm_mday = day;
    record.tm_hour = hour;
    record.tm_min = minute;
    record.tm_sec = second;
    // No real date has these values, so a weekday or day of the year that comes out right was
    // worked out from the date, not copied through.
    record.tm_wday = 99;
    record.tm_yday = 999;
    return record;
}

// GoogleTest finds PrintTo by argument-dependent lookup and prints the row's name in place of its
// raw bytes.
struct TextsRow {
    const char* name;
    std::tm base;
    int zoneMinutes;
    const char* hour12;
    const char* hour24;
    const char* weekday;
    const char* date;
    friend void PrintTo(const TextsRow& row, std::ostream* os) { *os << row.name; }
};

class ZoneTextsTest : public testing::TestWithParam<TextsRow> {};

TEST_P(ZoneTextsTest, ShowsZoneTime) {
    const TextsRow& row = GetParam();
    const ZoneTimeTexts texts = ZoneGroupTexts(row.base, row.zoneMinutes);
    EXPECT_EQ(texts.hour12, row.hour12);
    EXPECT_EQ(texts.hour24, row.hour24);
    EXPECT_EQ(texts.weekday, row.weekday);
    EXPECT_EQ(texts.date, row.date);
}

// The offset carries into day, month and year: 23:30 on 15 March plus 60 minutes is 00:30 on the
// 16th. StrayHoursAndMinutes holds 27 hours and -5 minutes, 26:55 in all, hence 02:55 the next
// day. LargestZone adds 22 days, 18 hours and 7 minutes, so 9 January becomes 31 January at 18:07.
// A day after 28 February is 1 March in 2100 but 29 February in 2000, since a century year is a
// leap year when 400 divides it.
INSTANTIATE_TEST_SUITE_P(
    zones, ZoneTextsTest,
    testing::Values(TextsRow{"Noon", Record(1994, 1, 9, 12, 0), 0, "12:00 PM", "12:00", "Sun.",
                             "Jan. 09, 1994"},
                    TextsRow{"MidnightInMay", Record(1994, 5, 2, 0, 0), 0, "12:00 AM", "00:00",
                             "Mon.", "May  02, 1994"},
                    TextsRow{"AfterOne", Record(1994, 1, 9, 13, 5), 0, "01:05 PM", "13:05", "Sun.",
                             "Jan. 09, 1994"},
                    TextsRow{"AfterMidnight", Record(1994, 1, 9, 0, 5), 0, "12:05 AM", "00:05",
                             "Sun.", "Jan. 09, 1994"},
                    TextsRow{"EastIntoNextDay", Record(1994, 3, 15, 23, 30), 60, "12:30 AM",
                             "00:30", "Wed.", "Mar. 16, 1994"},
                    TextsRow{"WestIntoPreviousDay", Record(1994, 3, 15, 0, 30), -60, "11:30 PM",
                             "23:30", "Mon.", "Mar. 14, 1994"},
                    TextsRow{"IntoNextYear", Record(1994, 12, 31, 23, 30), 60, "12:30 AM", "00:30",
                             "Sun.", "Jan. 01, 1995"},
                    TextsRow{"IntoPreviousYear", Record(1995, 1, 1, 0, 30), -60, "11:30 PM",
                             "23:30", "Sat.", "Dec. 31, 1994"},
                    TextsRow{"LeapDay", Record(1996, 2, 28, 23, 0), 120, "01:00 AM", "01:00",
                             "Thu.", "Feb. 29, 1996"},
                    TextsRow{"CenturyNoLeapDay", Record(2100, 2, 28, 12, 0), 1440, "12:00 PM",
                             "12:00", "Mon.", "Mar. 01, 2100"},
                    TextsRow{"FourHundredLeapDay", Record(2000, 2, 28, 12, 0), 1440, "12:00 PM",
                             "12:00", "Tue.", "Feb. 29, 2000"},
                    TextsRow{"HalfHourEast", Record(2026, 7, 15, 12, 0), 330, "05:30 PM", "17:30",
                             "Wed.", "Jul. 15, 2026"},
                    TextsRow{"ChathamNextDay", Record(2026, 7, 15, 12, 0), 765, "12:45 AM", "00:45",
                             "Thu.", "Jul. 16, 2026"},
                    TextsRow{"HalfHourWest", Record(2026, 7, 15, 12, 0), -570, "02:30 AM", "02:30",
                             "Wed.", "Jul. 15, 2026"},
                    TextsRow{"StrayHoursAndMinutes", Record(1994, 1, 9, 27, -5), 0, "02:55 AM",
                             "02:55", "Mon.", "Jan. 10, 1994"},
                    TextsRow{"MonthBeforeJanuary", Record(1994, 0, 31, 10, 0), 0, "10:00 AM",
                             "10:00", "Fri.", "Dec. 31, 1993"},
                    TextsRow{"DayZero", Record(1994, 3, 0, 10, 0), 0, "10:00 AM", "10:00", "Mon.",
                             "Feb. 28, 1994"},
                    TextsRow{"MonthAfterDecember", Record(1994, 13, 9, 10, 0), 0, "10:00 AM",
                             "10:00", "Mon.", "Jan. 09, 1995"},
                    TextsRow{"LargestZone", Record(1994, 1, 9, 0, 0), 32767, "06:07 PM", "18:07",
                             "Mon.", "Jan. 31, 1994"}),
    test_support::PrintedName());

// Normalising agrees with the C library's own UTC conversions (timegm and gmtime_r, which
// read no time zone) across stray fields, leap years and both sides of 1970.
TEST(NormaliseUtc, AgreesWithLibraryUtc) {
    std::uint32_t seed = 12345;
    auto next = [&seed](int low, int high) {
        // Unsigned arithmetic wraps by definition, which the generator relies on. The low eight
        // bits are dropped because they repeat after short cycles. The 24 bits left exceed the
        // widest range drawn, 200,001 values, and the remainder keeps the result from low to high
        // inclusive.
        seed = seed * 1664525u + 1013904223u;
        return low + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(high - low + 1));
    };
    for (int i = 0; i < 20'000; ++i) {
        std::tm mine = Record(next(1600, 2500), next(-30, 40), next(-60, 90), next(-100, 100),
                              next(-5000, 5000), next(-100'000, 100'000));
        // timegm rewrites the record it is given, so it gets a copy and mine stays raw for
        // NormaliseUtc.
        std::tm library = mine;
        const std::time_t seconds = timegm(&library);
        std::tm expected{};
        gmtime_r(&seconds, &expected);
        const std::tm input = mine;
        NormaliseUtc(mine);
        SCOPED_TRACE(testing::Message() << "year " << input.tm_year << " mon " << input.tm_mon
                                        << " mday " << input.tm_mday << " hour " << input.tm_hour
                                        << " min " << input.tm_min << " sec " << input.tm_sec);
        // Fatal checks end the test at the first record that differs, instead of reporting up to
        // 20,000 of them.
        ASSERT_EQ(mine.tm_year, expected.tm_year);
        ASSERT_EQ(mine.tm_mon, expected.tm_mon);
        ASSERT_EQ(mine.tm_mday, expected.tm_mday);
        ASSERT_EQ(mine.tm_hour, expected.tm_hour);
        ASSERT_EQ(mine.tm_min, expected.tm_min);
        ASSERT_EQ(mine.tm_sec, expected.tm_sec);
        ASSERT_EQ(mine.tm_wday, expected.tm_wday);
        ASSERT_EQ(mine.tm_yday, expected.tm_yday);
        ASSERT_EQ(mine.tm_isdst, 0);
    }
}

TEST(UtcRecord, AgreesWithGmtime) {
    // Seconds from the start of 1970, among them the second before it, the last second of its
    // first day, both sides of the signed 32-bit limit and midnight on the leap day of 2000.
    const std::int64_t moments[] = {0,          -1,           86399,       951782400,
                                    2147483647, 2147483648,   -2208988800, 4102444800,
                                    1784116800, -62135596800, 253402300799};
    for (const std::int64_t moment : moments) {
        const std::time_t t = static_cast<std::time_t>(moment);
        std::tm expected{};
        gmtime_r(&t, &expected);
        const std::tm mine = UtcRecord(moment);
        EXPECT_EQ(timegm(const_cast<std::tm*>(&expected)), t);
        // The formatted texts cover year, month, day, hour and minute; seconds, weekday and day of
        // the year are not in them and are compared directly.
        EXPECT_EQ(FormatZoneTimes(mine).date, FormatZoneTimes(expected).date) << moment;
        EXPECT_EQ(FormatZoneTimes(mine).hour24, FormatZoneTimes(expected).hour24) << moment;
        EXPECT_EQ(mine.tm_sec, expected.tm_sec) << moment;
        EXPECT_EQ(mine.tm_wday, expected.tm_wday) << moment;
        EXPECT_EQ(mine.tm_yday, expected.tm_yday) << moment;
    }
}

// 15 July 2026 and 15 January 2026, 12:00 UTC.
constexpr std::int64_t kJulyNoon = 1784116800;
constexpr std::int64_t kJanuaryNoon = 1768478400;

// The machine's own zone keeps daylight-saving time; the zones do not follow it.
TEST(ZoneTime, IgnoresMachineDaylightSaving) {
    // New York and London keep daylight-saving time in July and Sydney in January, so a machine
    // hour leaking into the result would show at one of the two moments.
    for (const char* machineZone : {"America/New_York", "Europe/London", "Australia/Sydney"}) {
        TzGuard guard(machineZone);
        for (const std::int64_t moment : {kJulyNoon, kJanuaryNoon}) {
            SCOPED_TRACE(testing::Message() << machineZone << " at " << moment);
            const std::tm base = UtcRecord(moment);
            EXPECT_EQ(ZoneGroupTexts(base, 0).hour24, "12:00");
            EXPECT_EQ(ZoneGroupTexts(base, 60).hour24, "13:00");
            EXPECT_EQ(ZoneGroupTexts(base, -300).hour24, "07:00");
        }
        // The guard did give the machine a daylight-saving period: one of the two instants
        // falls in it.
        std::tm july{};
        std::tm january{};
        const std::time_t t1 = kJulyNoon;
        const std::time_t t2 = kJanuaryNoon;
        localtime_r(&t1, &july);
        localtime_r(&t2, &january);
        // Without zone data the C library falls back to UTC, and the checks above would pass
        // without having met a daylight-saving hour; equal flags expose that.
        EXPECT_NE(july.tm_isdst, january.tm_isdst) << machineZone;
    }
}

struct Spin {
    int scrollBar;
    int code;
};

// A base, the spins applied to it in order, and what the two zones show afterwards.
struct SpinRow {
    const char* name;
    std::tm base;
    std::vector<Spin> spins;
    int zone1Minutes;
    int zone2Minutes;
    const char* zone1Hour24;
    const char* zone1Date;
    const char* zone2Hour24;
    friend void PrintTo(const SpinRow& row, std::ostream* os) { *os << row.name; }
};

class ZoneSpinTest : public testing::TestWithParam<SpinRow> {};

TEST_P(ZoneSpinTest, MovesBothZones) {
    const SpinRow& row = GetParam();
    std::tm base = row.base;
    for (const Spin& spin : row.spins) ApplyZoneSpin(base, spin.scrollBar, spin.code);
    const ZoneTimeTexts zone1 = ZoneGroupTexts(base, row.zone1Minutes);
    const ZoneTimeTexts zone2 = ZoneGroupTexts(base, row.zone2Minutes);
    EXPECT_EQ(zone1.hour24, row.zone1Hour24);
    EXPECT_EQ(zone1.date, row.zone1Date);
    EXPECT_EQ(zone2.hour24, row.zone2Hour24);
}

// A scroll code that is neither arrow; a spin carrying it has to leave the base alone.
constexpr int kThumbTrack = 5;

// Spins add up on one base: in DownPastNewYear a minute down takes 1 January 00:00 to 31 December
// 23:59, and an hour down then gives 22:59. In Zone2HoursMoveZone1 an hour up makes 11:00, and
// zone 2, 330 minutes ahead, reads 16:30. The last row mixes codes that are no arrow with a bar
// that is no zone spin, and 10:00 stands.
INSTANTIATE_TEST_SUITE_P(
    zones, ZoneSpinTest,
    testing::Values(SpinRow{"MinuteDownFromTen",
                            Record(1994, 1, 9, 10, 0),
                            {{kZone1MinutesSpin, kSpinDown}},
                            0,
                            60,
                            "09:59",
                            "Jan. 09, 1994",
                            "10:59"},
                    SpinRow{"HourUpIntoNextDay",
                            Record(1994, 1, 9, 23, 40),
                            {{kZone1HoursSpin, kSpinUp}},
                            0,
                            -60,
                            "00:40",
                            "Jan. 10, 1994",
                            "23:40"},
                    SpinRow{"Zone2HoursMoveZone1",
                            Record(1994, 1, 9, 10, 0),
                            {{kZone2HoursSpin, kSpinUp}},
                            0,
                            330,
                            "11:00",
                            "Jan. 09, 1994",
                            "16:30"},
                    SpinRow{"Zone2MinutesMoveZone1",
                            Record(1994, 1, 9, 10, 0),
                            {{kZone2MinutesSpin, kSpinUp}, {kZone2MinutesSpin, kSpinUp}},
                            0,
                            0,
                            "10:02",
                            "Jan. 09, 1994",
                            "10:02"},
                    SpinRow{"DownPastNewYear",
                            Record(1995, 1, 1, 0, 0),
                            {{kZone1MinutesSpin, kSpinDown}, {kZone2HoursSpin, kSpinDown}},
                            0,
                            0,
                            "22:59",
                            "Dec. 31, 1994",
                            "22:59"},
                    SpinRow{
                        "OtherCodesAndBars",
                        Record(1994, 1, 9, 10, 0),
                        {{kZone1HoursSpin, kThumbTrack}, {206, kSpinUp}, {kZone2MinutesSpin, 8}},
                        0,
                        0,
                        "10:00",
                        "Jan. 09, 1994",
                        "10:00"}),
    test_support::PrintedName());

TEST(ApplyZoneSpin, FieldAtItsLimitStays) {
    // One step more would overflow a signed int, which is undefined, so the spin has to leave the
    // field as it is. It still returns true, so the result does not tell whether the time moved.
    std::tm base = Record(1994, 1, 9, INT_MAX, INT_MIN);
    EXPECT_TRUE(ApplyZoneSpin(base, kZone1HoursSpin, kSpinUp));
    EXPECT_TRUE(ApplyZoneSpin(base, kZone2MinutesSpin, kSpinDown));
    EXPECT_EQ(base.tm_hour, INT_MAX);
    EXPECT_EQ(base.tm_min, INT_MIN);
    // Still a time of day, whatever the year.
    EXPECT_EQ(ZoneGroupTexts(base, 0).hour24.size(), 5u);
}

TEST(NormaliseUtc, StopsAtTheLastYearARecordHolds) {
    // Year, month and day at INT_MAX add up to a year that tm_year cannot store. The result has to
    // stop at 31 December of year INT_MAX, hour 23 and second 59, and not wrap round.
    std::tm record = Record(1994, 1, 1, 0, 0);
    record.tm_year = INT_MAX;
    record.tm_mon = INT_MAX;
    record.tm_mday = INT_MAX;
    NormaliseUtc(record);
    EXPECT_EQ(record.tm_year, INT_MAX);
    EXPECT_EQ(record.tm_mon, 11);
    EXPECT_EQ(record.tm_mday, 31);
    EXPECT_EQ(record.tm_hour, 23);
    EXPECT_EQ(record.tm_sec, 59);
}

}  // namespace
}  // namespace zones
