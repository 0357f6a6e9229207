// The clock calculator's arithmetic and texts: two times of day in seconds since midnight,
// how far clock 1 lies after clock 2, and the texts the dialog shows and copies. No window
// is needed; the dialog feeds spin arrows in and shows the texts that come back.
#pragma once

#include <cstdint>
#include <string>

namespace clocks {

constexpr std::int32_t kSecondsPerDay = 86400;
constexpr std::int32_t kClock1Default = 43200;  // 12:00:00 PM
constexpr std::int32_t kClock2Default = 21600;  // 06:00:00 AM

// The scroll bars of the dialog that act as spin arrows, and the codes of their arrows.
constexpr int kClock1HoursSpin = 302;
constexpr int kClock1MinutesSpin = 303;
constexpr int kClock1SecondsSpin = 304;
constexpr int kClock1HalfDaySpin = 305;
constexpr int kClock2HoursSpin = 307;
constexpr int kClock2MinutesSpin = 308;
constexpr int kClock2SecondsSpin = 309;
constexpr int kClock2HalfDaySpin = 310;
constexpr int kSpinUp = 0;    // SB_LINEUP, the upper arrow
constexpr int kSpinDown = 1;  // SB_LINEDOWN, the lower arrow

struct ClockState {
    std::int32_t clock1Seconds = kClock1Default;
    std::int32_t clock2Seconds = kClock2Default;
    // Clock 1 minus clock 2, never wrapped. Wider than the clocks so that two stored values
    // far outside the day cannot overflow it.
    std::int64_t difference = 0;
};

struct ClockTexts {
    std::string clock1;      // text 301
    std::string clock2;      // text 306
    std::string difference;  // text 311
};

// A stored "Clock1"/"Clock2" value: leading white space, an optional sign, decimal digits up
// to the first non-digit; no digits give 0 (‹+›, ‹abc›). A number beyond 32 bits gives the
// nearest 32-bit value (‹-999999999999› gives -2147483648), so every text has a defined value.
std::int32_t ReadClockSetting(const char* text);

// The text written back to the settings: the value in decimal (‹3600›).
std::string FormatClockSetting(std::int32_t seconds);

// One day's correction at most: 86400 gives 0, -1 gives 86399, 200000 gives 113600.
std::int32_t WrapIntoDay(std::int32_t seconds);

// ‹12 : 00 : 00  PM› for 43200; midnight reads ‹12 : 00 : 00  AM›.
std::string FormatClockText(std::int32_t seconds);

// The fields of a clock's text, each as its spin sets it: ‹12›, ‹00›, ‹00›, ‹PM› for 43200.
struct ClockFields {
    std::string hours;
    std::string minutes;
    std::string seconds;
    std::string halfDay;
};
ClockFields FormatClockFields(std::int32_t seconds);

// ‹-1 hours, -1 minutes, -1 seconds› for -3661: every non-zero part carries the sign.
std::string FormatDifferenceText(std::int64_t difference);
// The same in a language's words: `format` takes the hours, minutes and seconds as three
// long longs (‹%lld hours, %lld minutes, %lld seconds›).
std::string FormatDifferenceText(std::int64_t difference, const std::string& format);

// What Copy puts on the clipboard: ‹6:00:00›, ‹-1:-1:-1›.
std::string FormatCopyText(std::int64_t difference);

// The step of a spin scroll bar in seconds and the clock it moves (1 or 2); clock 0 for a
// scroll bar that is not one of the eight.
struct Spin {
    int clock;
    std::int32_t step;
};
Spin SpinFor(int scrollBarId);

// The upper arrow adds the scroll bar's step to its clock, the lower one takes it away; any
// other code or scroll bar changes nothing. Returns whether a clock moved.
bool ApplySpin(ClockState& state, int scrollBarId, int scrollCode);

// Wraps both clocks once, recomputes the difference and returns the three texts. Runs at the
// opening and after every spin.
ClockTexts UpdateClockTexts(ClockState& state);

}  // namespace clocks
