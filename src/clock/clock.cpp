/*
 * Turns stored text into seconds, moves a clock by a spin's step, and renders the clocks and their
 * difference as text. ApplySpin leaves its clock unwrapped and the difference stale, so
 * UpdateClockTexts has to follow it: that wraps both clocks, then subtracts, then formats. Nothing
 * is kept here between calls; the caller's ClockState carries it all.
 */
#include "clock/clock.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace clocks {
namespace {

constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp(value, kMin32, kMax32));
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::int32_t ReadClockSetting(const char* text) {
    const char* p = text;
    while (IsBlank(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Accumulates toward the sign and stops growing once past 32 bits, so an endless run of
    // digits cannot overflow.
    std::int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // The last growth starts from at most 2147483648 and gives at most 21474836489, well
        // within 64 bits; later digits are only skipped over.
        if (magnitude <= kMax32 + 1) magnitude = magnitude * 10 + (*p - '0');
    }
    return Clamp32(negative ? -magnitude : magnitude);
}

std::string FormatClockSetting(std::int32_t seconds) {
    return std::to_string(seconds);
}

// Adds or takes off one day, never more. That is enough for a clock that was within the day before
// a spin, the largest step being half a day: 82800 plus an hour is 86400 and becomes 0.
std::int32_t WrapIntoDay(std::int32_t seconds) {
    if (seconds >= kSecondsPerDay) return seconds - kSecondsPerDay;
    if (seconds < 0) return seconds + kSecondsPerDay;
    return seconds;
}

std::string FormatClockText(std::int32_t seconds) {
    const ClockFields f = FormatClockFields(seconds);
    return f.hours + " : " + f.minutes + " : " + f.seconds + "  " + f.halfDay;
}

ClockFields FormatClockFields(std::int32_t seconds) {
    // Hours 0 and 12 both leave remainder 0 and read 12. A value still past the day after wrapping
    // also gets a text: 113600 is hour 31, shown as 07 : 33 : 20  PM.
    std::int32_t hour = (seconds / 3600) % 12;
    if (hour == 0) hour = 12;
    const auto two = [](std::int32_t n) {
        char text[16];
        std::snprintf(text, sizeof text, "%02ld", static_cast<long>(n));
        return std::string(text);
    };
    return {two(hour), two((seconds / 60) % 60), two(seconds % 60), seconds >= 43200 ? "PM" : "AM"};
}

std::string FormatDifferenceText(std::int64_t difference) {
    return FormatDifferenceText(difference, "%lld hours, %lld minutes, %lld seconds");
}

std::string FormatDifferenceText(std::int64_t difference, const std::string& format) {
    char text[96];
    std::snprintf(text, sizeof text, format.c_str(), static_cast<long long>(difference / 3600),
                  static_cast<long long>((difference / 60) % 60),
                  static_cast<long long>(difference % 60));
    return text;
}

std::string FormatCopyText(std::int64_t difference) {
    char text[64];
    // Division truncates toward zero, so each part takes its own sign: -90 gives 0:-1:-30.
    std::snprintf(
        text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(difference / 3600),
        static_cast<long long>((difference / 60) % 60), static_cast<long long>(difference % 60));
    return text;
}

Spin SpinFor(int scrollBarId) {
    switch (scrollBarId) {
        case kClock1HoursSpin:
            return {1, 3600};
        case kClock1MinutesSpin:
            return {1, 60};
        case kClock1SecondsSpin:
            return {1, 1};
        case kClock1HalfDaySpin:
            return {1, 43200};
        case kClock2HoursSpin:
            return {2, 3600};
        case kClock2MinutesSpin:
            return {2, 60};
        case kClock2SecondsSpin:
            return {2, 1};
        case kClock2HalfDaySpin:
            return {2, 43200};
        default:
            return {0, 0};
    }
}

bool ApplySpin(ClockState& state, int scrollBarId, int scrollCode) {
    const Spin spin = SpinFor(scrollBarId);
    if (spin.clock == 0 || (scrollCode != kSpinUp && scrollCode != kSpinDown)) return false;
    std::int32_t& clock = spin.clock == 1 ? state.clock1Seconds : state.clock2Seconds;
    const std::int64_t step = scrollCode == kSpinUp ? spin.step : -spin.step;
    // Added in 64 bits and then clamped, since a clock read from the settings may lie at the edge
    // of 32 bits.
    clock = Clamp32(std::int64_t{clock} + step);
    return true;
}

ClockTexts UpdateClockTexts(ClockState& state) {
    state.clock1Seconds = WrapIntoDay(state.clock1Seconds);
    state.clock2Seconds = WrapIntoDay(state.clock2Seconds);
    // Needs both clocks wrapped already; widening the first operand makes the subtraction 64-bit.
    state.difference = std::int64_t{state.clock1Seconds} - state.clock2Seconds;
    return {FormatClockText(state.clock1Seconds), FormatClockText(state.clock2Seconds),
            FormatDifferenceText(state.difference)};
}

}  // namespace clocks
