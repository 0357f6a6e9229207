// Times of day in a zone, on the standard library's broken-down record. Every record is read
// as UTC: the machine's own time zone and its daylight-saving rules play no part, so a zone
// shows UTC plus its minutes in every season and on every machine.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace zones {

// The spin scroll bars of the time-zone dialog: both pairs move the one shared base time.
constexpr int kZone1HoursSpin = 204;
constexpr int kZone1MinutesSpin = 205;
constexpr int kZone2HoursSpin = 210;
constexpr int kZone2MinutesSpin = 211;
constexpr int kSpinUp = 0;    // SB_LINEUP, the upper arrow
constexpr int kSpinDown = 1;  // SB_LINEDOWN, the lower arrow

// The UTC record of a moment in seconds since 1 January 1970 (what gmtime gives).
std::tm UtcRecord(std::int64_t secondsSinceEpoch);

// Carries every field into range as UTC (seconds, minutes and hours into the next field,
// negatives borrowing, days across months and years, months into years) and recomputes the
// weekday and the day of the year; the daylight-saving flag becomes 0. A record beyond the
// years a record can hold stops at its first or last second.
void NormaliseUtc(std::tm& record);

// The base time as the zone sees it: a normalised copy of `base` moved by `zoneMinutes`.
// `base` itself may hold fields out of range (minutes -5, hours 27).
std::tm ZoneTime(const std::tm& base, int zoneMinutes);

// The four texts of one display group; a zone with no entry to show (an empty zone list)
// shows a default-made one, four empty texts.
struct ZoneTimeTexts {
    std::string hour12;   // ‹01:05 PM›
    std::string hour24;   // ‹13:05›
    std::string weekday;  // ‹Sun.›
    std::string date;     // ‹Jan. 09, 1994›, ‹May  02, 1994›
};

// The abbreviations a language shows the day and the month by, each with its own full stop.
struct CalendarNames {
    std::vector<std::string> weekdays;  // 7, from Sunday: ‹Sun.›
    std::vector<std::string> months;    // 12, from January: ‹Jan.›, ‹May›
};

// The English names, and any other set of the right counts.
const CalendarNames& EnglishCalendar();

// The texts of a normalised record, with the days and months named by `names`.
ZoneTimeTexts FormatZoneTimes(const std::tm& record,
                              const CalendarNames& names = EnglishCalendar());

// The texts of `base` in a zone of `zoneMinutes`.
ZoneTimeTexts ZoneGroupTexts(const std::tm& base, int zoneMinutes);

// The upper arrow of an hours or minutes spin adds one to that field of `base`, the lower one
// takes one away; other codes and scroll bars change nothing. Returns whether `base` moved.
bool ApplyZoneSpin(std::tm& base, int scrollBarId, int scrollCode);

}  // namespace zones
