/*
 * Turns broken-down UTC records into seconds since 1970 and back, and words the results for
 * display. SecondsOf flattens the fields, however far out of range, and RecordOf builds a
 * normalised record from the sum, so normalising a record and moving it by a zone's minutes are
 * the same round trip. Counts that may be negative are divided rounding down, which lets negative
 * fields and moments before 1970 borrow properly. The spins change a bare field without carrying
 * it; the next ZoneTime carries it on a copy.
 */
#include "zones/zone_time.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace zones {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// C++ division truncates toward zero, so one is taken off when a remainder is left and the signs
// differ. FloorDiv(-1, 12) is 0 - 1 = -1, and FloorMod(-1, 12) is then 11.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
    return a - FloorDiv(a, b) * b;
}

// Days from 1 January 1970 to the given day of the proleptic Gregorian calendar (month 1..12).
constexpr std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // The year is counted from March, which puts the leap day at its end; January and February
    // belong to the year before.
    year -= month <= 2;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1 January 1970 falls in era 4, year 369, day 306, which makes 584388 + 135080 = 719468 and
    // so day 0.
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    std::int64_t year;
    int month;  // 1..12
    int day;    // 1..31
};

Civil CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    // Taking the leap days out first keeps the result in 0..399: the era's last day, 146096, gives
    // (146096 - 100 + 4 - 1) / 365 = 399, where the last term holds it below 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const auto month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

// Seconds since 1970 of a record's fields taken as UTC, plus `extraMinutes`.
std::int64_t SecondsOf(const std::tm& record, std::int64_t extraMinutes) {
    const std::int64_t months = std::int64_t{record.tm_mon};
    const std::int64_t year = std::int64_t{record.tm_year} + 1900 + FloorDiv(months, 12);
    // Days are counted on from the first of the month, so a tm_mday of 0 or 40 lands in a
    // neighbouring month. A tm_mon of -1 has become December of the year before.
    const std::int64_t days = DaysFromCivil(year, FloorMod(months, 12) + 1, 1) + record.tm_mday - 1;
    return days * kSecondsPerDay + std::int64_t{record.tm_hour} * 3600 +
           (std::int64_t{record.tm_min} + extraMinutes) * 60 + record.tm_sec;
}

std::tm RecordOf(std::int64_t seconds) {
    constexpr std::int64_t kFirstYear = std::int64_t{std::numeric_limits<int>::min()} + 1900;
    constexpr std::int64_t kLastYear = std::int64_t{std::numeric_limits<int>::max()} + 1900;
    constexpr std::int64_t first = DaysFromCivil(kFirstYear, 1, 1) * kSecondsPerDay;
    constexpr std::int64_t last = DaysFromCivil(kLastYear + 1, 1, 1) * kSecondsPerDay - 1;
    // tm_year is an int, so the moment is held to the years it can express before the narrowing
    // casts below.
    seconds = std::clamp(seconds, first, last);
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    // Rounding down leaves 0..86399 here: second -1 is day -1 at 86399, which reads 23:59:59.
    const std::int64_t timeOfDay = seconds - days * kSecondsPerDay;
    const Civil civil = CivilFromDays(days);
    std::tm record{};
    record.tm_sec = static_cast<int>(timeOfDay % 60);
    record.tm_min = static_cast<int>(timeOfDay / 60 % 60);
    record.tm_hour = static_cast<int>(timeOfDay / 3600);
    record.tm_mday = civil.day;
    record.tm_mon = civil.month - 1;
    record.tm_year = static_cast<int>(civil.year - 1900);
    record.tm_wday = static_cast<int>(FloorMod(days + 4, 7));  // 1 January 1970 was a Thursday
    record.tm_yday = static_cast<int>(days - DaysFromCivil(civil.year, 1, 1));
    record.tm_isdst = 0;
    return record;
}

int Wrap(int value, int size) {
    return static_cast<int>(FloorMod(value, size));
}

}  // namespace

std::tm UtcRecord(std::int64_t secondsSinceEpoch) {
    return RecordOf(secondsSinceEpoch);
}

void NormaliseUtc(std::tm& record) {
    record = RecordOf(SecondsOf(record, 0));
}

std::tm ZoneTime(const std::tm& base, int zoneMinutes) {
    return RecordOf(SecondsOf(base, zoneMinutes));
}

const CalendarNames& EnglishCalendar() {
    static const CalendarNames names{
        {"Sun.", "Mon.", "Tue.", "Wed.", "Thu.", "Fri.", "Sat."},
        // May is the one month whose name is not shortened, so it takes no full stop.
        {"Jan.", "Feb.", "Mar.", "Apr.", "May", "Jun.", "Jul.", "Aug.", "Sep.", "Oct.", "Nov.",
         "Dec."}};
    return names;
}

ZoneTimeTexts FormatZoneTimes(const std::tm& record, const CalendarNames& names) {
    // A set with a wrong count is replaced whole by the English one, so the wrapped indexes below
    // name an entry in either case.
    const CalendarNames& use =
        names.weekdays.size() == 7 && names.months.size() == 12 ? names : EnglishCalendar();
    const int weekday = Wrap(record.tm_wday, 7);
    const int month = Wrap(record.tm_mon, 12);

    ZoneTimeTexts texts;
    char text[64];
    int hour = record.tm_hour;
    const char* suffix = "AM";
    if (hour >= 12) {
        suffix = "PM";
        hour -= 12;
    }
    // Hour 0 reads 12 AM, and hour 12, reduced to 0 above, reads 12 PM.
    if (hour == 0) hour = 12;
    std::snprintf(text, sizeof text, "%02d:%02d %s", hour, record.tm_min, suffix);
    texts.hour12 = text;
    std::snprintf(text, sizeof text, "%02d:%02d", record.tm_hour, record.tm_min);
    texts.hour24 = text;
    texts.weekday = use.weekdays[static_cast<std::size_t>(weekday)];
    // The year in the four places ctime gives it.
    char year[32];
    std::snprintf(year, sizeof year, "%04lld", static_cast<long long>(record.tm_year) + 1900);
    // The month is padded to four columns, and a year of more than four characters keeps its first
    // four: 12345 shows 1234.
    std::snprintf(text, sizeof text, "%-4s %02d, %.4s",
                  use.months[static_cast<std::size_t>(month)].c_str(), record.tm_mday, year);
    texts.date = text;
    return texts;
}

ZoneTimeTexts ZoneGroupTexts(const std::tm& base, int zoneMinutes) {
    return FormatZoneTimes(ZoneTime(base, zoneMinutes));
}

bool ApplyZoneSpin(std::tm& base, int scrollBarId, int scrollCode) {
    int* field = nullptr;
    if (scrollBarId == kZone1HoursSpin || scrollBarId == kZone2HoursSpin) field = &base.tm_hour;
    if (scrollBarId == kZone1MinutesSpin || scrollBarId == kZone2MinutesSpin) field = &base.tm_min;
    if (field == nullptr || (scrollCode != kSpinUp && scrollCode != kSpinDown)) return false;
    const int step = scrollCode == kSpinUp ? 1 : -1;
    // A field at its limit stays there rather than overflow.
    if (step > 0 ? *field < std::numeric_limits<int>::max()
                 : *field > std::numeric_limits<int>::min()) {
        *field += step;
    }
    return true;
}

}  // namespace zones
