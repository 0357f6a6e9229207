#include "calc/time_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace calc {

namespace {

// The fields of the text forms are signed 32-bit numbers.
constexpr double kMinWholeSeconds = -2147483648.0;

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool IsSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool IsExponentMarker(char ch) {
    return ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D';
}

// Caps an exponent far outside the double's range, so that its digits cannot overflow.
constexpr int kExponentCap = 100'000;

// Decimal digits [first, last) as a number; out of range reads as infinite (only a long
// whole part can be, as no exponent is read).
double ReadDigits(const char* first, const char* last) {
    double value = 0.0;
    if (std::from_chars(first, last, value).ec == std::errc::result_out_of_range) {
        value = HUGE_VAL;
    }
    return value;
}

// The whole part [whole, point) and the fraction field after ".-", whose digits start at
// `field`. The fraction fields the Display shows are hundredths (two wide) and millionths (six
// wide); a short negative one gave a leading zero's place to its sign, so ‹.-5› is −0.05 and
// ‹0.-01000› is −0.001. A field of more digits than six reads as they stand.
double ReadSignedFraction(bool negative, const char* whole, const char* point, const char* field) {
    const char* end = field;
    while (IsDigit(*end)) ++end;
    const std::size_t count = static_cast<std::size_t>(end - field);
    const std::size_t width = count <= 2 ? 2 : count <= 6 ? 6 : count;
    // Whole part and fraction joined as one decimal text, so that ‹-1.-29› is the very double
    // that ‹-1.29› is.
    std::string fraction = "0.";
    fraction.append(width - count, '0');
    fraction.append(field, end);
    const bool wholeIsZero = std::all_of(whole, point, [](char ch) { return ch == '0'; });
    if (negative || wholeIsZero) {
        std::string text(whole, point);
        if (text.empty()) text = "0";
        text.append(fraction, 1);
        return -ReadDigits(text.data(), text.data() + text.size());
    }
    // A positive whole and a negative fraction (not a Display text) add with their signs.
    return ReadDigits(whole, point) -
           ReadDigits(fraction.data(), fraction.data() + fraction.size());
}

// The longest start of `p` that reads as a decimal number; 0 when none does. Unlike strtod it
// takes 'd' and 'D' as exponent markers (‹1d2› is 100), and takes no hexadecimal, "inf" or
// "nan" (‹0x10› is 0, ‹inf› is 0). Reading stops at the first character that does not fit, so
// it stops at a colon too and never leaves its piece.
double ReadNumber(const char* p) {
    while (IsSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    const char* const mantissa = p;
    // The power of ten of the first significant digit, which tells an overflowing number
    // (‹1e999›, infinite) from an underflowing one (‹1e-999›, zero).
    int magnitude = 0;
    bool significant = false;
    int digits = 0;
    for (; IsDigit(*p); ++p, ++digits) {
        if (significant) {
            ++magnitude;
        } else {
            significant = *p != '0';
        }
    }
    if (*p == '.') {
        for (++p; IsDigit(*p); ++p, ++digits) {
            if (!significant) {
                --magnitude;
                significant = *p != '0';
            }
        }
    }
    // ‹:-1.-50›: the Display gives each field of a negative value its own sign, the fraction
    // field too, so a point followed by a signed field ends the number there.
    if (p > mantissa && p[-1] == '.' && p[0] == '-' && IsDigit(p[1])) {
        return ReadSignedFraction(negative, mantissa, p - 1, p + 1);
    }
    if (digits == 0) return 0.0;

    // ‹5e› and ‹5e+› read as 5: an exponent counts only with a digit.
    const char* end = p;
    bool dMarker = false;
    int exponent = 0;
    if (IsExponentMarker(*p)) {
        const char* q = p + 1;
        const bool negativeExponent = *q == '-';
        if (*q == '+' || *q == '-') ++q;
        if (IsDigit(*q)) {
            dMarker = *p == 'd' || *p == 'D';
            for (; IsDigit(*q); ++q) {
                if (exponent < kExponentCap) exponent = exponent * 10 + (*q - '0');
            }
            if (negativeExponent) exponent = -exponent;
            end = q;
        }
    }

    double value = 0.0;
    std::from_chars_result result{};
    if (dMarker) {
        std::string text(mantissa, end);
        text[static_cast<std::size_t>(p - mantissa)] = 'e';
        result = std::from_chars(text.data(), text.data() + text.size(), value);
    } else {
        result = std::from_chars(mantissa, end, value);
    }
    if (result.ec == std::errc::result_out_of_range) {
        value = magnitude + exponent > 0 ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

// x × scale rounded half away from zero, as the 32-bit integer that the text forms print.
std::int32_t ScaledRounded(double x, double scale) {
    const double k = x > 0 ? x * scale + 0.5 : x * scale - 0.5;
    return static_cast<std::int32_t>(k);
}

double PowerOfTen(int n) {
    double scale = 1.0;
    for (int i = 0; i < n; ++i) scale *= 10.0;
    return scale;
}

bool WriteOverflow(char* out) {
    std::snprintf(out, kDisplayTextSize, "%s", "Overflow");
    return false;
}

// printf's "%0*ld" of `value`: its sign, then zeros up to `width` characters in all, then its
// digits; so -5 in two places is "-5" and -5000 in six is "-05000". Written by hand because a
// sum of a million lines formats a million results.
char* PutField(char* out, std::int64_t value, int width = 0) {
    // Every field fits 32 bits: its size is at most 2,147,483,648.
    std::uint32_t size = static_cast<std::uint32_t>(value < 0 ? -value : value);
    // Minutes, seconds and hundredths: two digits, or a sign and one.
    if (width == 2 && size < 100) {
        if (value < 0 && size < 10) {
            *out++ = '-';
        } else {
            if (value < 0) *out++ = '-';
            *out++ = static_cast<char>('0' + size / 10);
        }
        *out++ = static_cast<char>('0' + size % 10);
        return out;
    }
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + size % 10);
        size /= 10;
    } while (size != 0);
    if (value < 0) *out++ = '-';
    for (int pad = width - count - (value < 0 ? 1 : 0); pad > 0; --pad) *out++ = '0';
    while (count > 0) *out++ = digits[--count];
    return out;
}

// s whole seconds and c hundredths, every field truncated toward zero, so that each non-zero
// field of a negative value carries its own sign: −90 shows ‹:-1:-30›. The layouts are those
// of "%ld:%02ld:%02ld.%02ld", ":%02ld:%02ld.%02ld", ":%02ld.%02ld", ".%02ld" and the same
// without the hundredths.
void WriteTime(std::int32_t s, bool hasFraction, long c, char* out) {
    const long hours = s / 3600;
    const long minutes = (s / 60) % 60;
    const long seconds = s % 60;
    // Wide enough for the size of −2,147,483,648 where long is 32 bits (Windows).
    const std::int64_t size = s < 0 ? -static_cast<std::int64_t>(s) : s;
    if (size >= 3600) out = PutField(out, hours);
    if (size >= 60) {
        *out++ = ':';
        out = PutField(out, minutes, 2);
        *out++ = ':';
        out = PutField(out, seconds, 2);
    } else if (size >= 1 || !hasFraction) {
        *out++ = ':';
        out = PutField(out, seconds, 2);
    }
    if (hasFraction) {
        *out++ = '.';
        out = PutField(out, c, 2);
    }
    *out = '\0';
}

// Between −1 and 0 the whole part prints as "0" and the sign shows in the fraction: ‹0.-500000›.
// "%ld.%06ld", or "%ld" for a whole number.
void WriteDecimal(std::int32_t s, bool hasFraction, long millionths, char* out) {
    out = PutField(out, s);
    if (hasFraction) {
        *out++ = '.';
        out = PutField(out, millionths, 6);
    }
    *out = '\0';
}

}  // namespace

TimeValue ParseTimeText(const char* text) {
    int colons = 0;
    for (const char* p = text; *p != '\0'; ++p) colons += *p == ':';
    int weight = colons == 0 ? 1 : colons == 1 ? 60 : 3600;

    // A piece that counts nothing is not read, so ‹1:2:3:1e999› stays 3723 instead of
    // turning into 0 × infinity.
    TimeValue total = 0;
    for (const char* piece = text;;) {
        if (weight != 0) total += ReadNumber(piece) * weight;
        const char* colon = std::strchr(piece, ':');
        if (colon == nullptr) break;
        piece = colon + 1;
        weight /= 60;
    }
    return total;
}

double RoundToPlaces(double x, int n) {
    const double scale = PowerOfTen(n);
    return ScaledRounded(x, scale) / scale;
}

namespace {

// What the text forms print: whole seconds and the hundredths (time form) or millionths
// (decimal form) after them.
struct ShownParts {
    std::int32_t seconds = 0;
    bool hasFraction = false;
    std::int32_t part = 0;
};

// x split for showing; false when it shows as "Overflow".
bool SplitForShowing(TimeValue x, bool asTime, ShownParts& parts) {
    // The limit is taken on the unrounded value: 99,999,999.996 still shows, as
    // ‹27777:46:40.00›.
    if (x >= kOverflowLimit) return false;
    // Whole seconds below −2,147,483,648 have no 32-bit field to print in; they are shown as
    // "Overflow" too, and so is a value that is not a number.
    double whole = std::trunc(x);
    if (!(whole >= kMinWholeSeconds)) return false;
    const double fraction = x - whole;
    parts.hasFraction = fraction != 0;
    if (parts.hasFraction) {
        const int places = asTime ? 2 : 6;
        const std::int32_t full = asTime ? 100 : 1'000'000;
        parts.part = ScaledRounded(fraction, PowerOfTen(places));
        // 0.996 shows ‹:01.00› and 5.9999996 shows ‹6.000000›: a rounded-up fraction carries.
        if (parts.part == full || parts.part == -full) {
            whole += parts.part > 0 ? 1.0 : -1.0;
            parts.part = 0;
        }
    }
    // −2,147,483,648.996 carries one second too far in time form.
    if (whole < kMinWholeSeconds) return false;
    parts.seconds = static_cast<std::int32_t>(whole);
    return true;
}

}  // namespace

bool FormatValue(TimeValue x, bool asTime, char* out) {
    ShownParts parts;
    if (!SplitForShowing(x, asTime, parts)) return WriteOverflow(out);
    if (asTime) {
        WriteTime(parts.seconds, parts.hasFraction, parts.part, out);
    } else {
        WriteDecimal(parts.seconds, parts.hasFraction, parts.part, out);
    }
    return true;
}

bool CanShowValue(TimeValue x, bool asTime) {
    // Well inside both limits no rounding can cross one (NaN fails the test and goes on).
    if (x < kOverflowLimit && x > kMinWholeSeconds + 2) return true;
    ShownParts parts;
    return SplitForShowing(x, asTime, parts);
}

}  // namespace calc
