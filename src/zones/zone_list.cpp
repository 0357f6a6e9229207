#include "zones/zone_list.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <utility>

namespace zones {
namespace {

constexpr std::size_t kBufferSize = 16 * 1024;
// Bytes past the buffer's end that a scan may read (and ignore) eight at a time.
constexpr std::size_t kScanSlack = 8;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a number whose digits are `digits` (point removed, no sign) with the decimal
// point after `pointAt` of them, times ten to `exponent`. Works on the significant digits
// alone, so that neither a long run of zeros nor an endless exponent reaches the conversion.
float NumberValue(std::string_view digits, long long pointAt, long long exponent, bool negative) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return 0.0f;
    // Decimal exponent of the first significant digit, as in 0.d1d2... × 10^scale.
    const long long scale = pointAt - static_cast<long long>(first) + exponent;
    const float sign = negative ? -1.0f : 1.0f;
    if (scale > 40) return sign * std::numeric_limits<float>::max();
    if (scale < -50) return sign * 0.0f;
    // Enough significant digits that the double is the correctly rounded one.
    const std::string_view significant = digits.substr(first, 800);
    std::string text = "0.";
    text.append(significant);
    text += 'e';
    text += std::to_string(scale);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    value = std::min(value, static_cast<double>(std::numeric_limits<float>::max()));
    return sign * static_cast<float>(value);
}

bool IsEntryEnd(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

// The first CR, LF or NUL among the `n` bytes at `p`, or p + n: an entry's end and its line
// end found in one pass. Eight bytes at a time are sifted for any byte below 14 (those three
// and the rare tab or other control byte, which is then looked at alone), fewer steps than a
// byte loop or three matches. Reads up to 7 bytes past p + n, which must be readable.
const char* FindEntryEnd(const char* p, std::size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        for (std::size_t i = 0; i < n; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p + i, sizeof word);
            // The top bit of each byte below 14; the lowest is exact, and a byte above it may
            // be marked by the borrow, which the look at the byte itself sorts out.
            for (std::uint64_t low = (word - 14 * kOnes) & ~word & (0x80 * kOnes); low != 0;
                 low &= low - 1) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(low)) / 8;
                if (at >= n) return p + n;
                if (IsEntryEnd(p[at])) return p + at;
            }
        }
        return p + n;
    } else {
        return std::find_if(p, p + n, IsEntryEnd);
    }
}

}  // namespace

ZoneLineReader::ZoneLineReader(ByteSource source)
    : source_(std::move(source)), buffer_(kBufferSize + kScanSlack) {}

bool ZoneLineReader::Fill() {
    if (position_ < length_) return true;
    if (ended_) return false;
    position_ = 0;
    length_ = std::min(source_(buffer_.data(), kBufferSize), kBufferSize);
    if (length_ == 0) ended_ = true;
    return length_ > 0;
}

bool ZoneLineReader::Next(std::string& entry) {
    while (Fill()) {
        entry.clear();
        bool cut = false;
        bool lineEnd = false;
        // A piece may straddle two fills of the buffer; each pass takes what this fill holds.
        for (std::size_t taken = 0; taken < kPieceSize && !lineEnd && Fill();) {
            const char* begin = buffer_.data() + position_;
            const std::size_t span = std::min(kPieceSize - taken, length_ - position_);
            const char* lf = nullptr;
            const char* textEnd = begin + span;
            if (!cut) {
                const char* stop = FindEntryEnd(begin, span);
                entry.append(begin, stop);
                if (stop != textEnd && *stop == '\n') {
                    lf = stop;
                } else if (stop != textEnd) {
                    cut = true;
                    // After a CR the line feed is nearly always the next byte.
                    lf = stop + 1 < textEnd && stop[1] == '\n'
                             ? stop + 1
                             : static_cast<const char*>(std::memchr(
                                   stop, '\n', static_cast<std::size_t>(textEnd - stop)));
                }
            } else {
                lf = static_cast<const char*>(std::memchr(begin, '\n', span));
            }
            if (lf != nullptr) textEnd = lf;
            const std::size_t used = static_cast<std::size_t>(textEnd - begin) + (lf != nullptr);
            position_ += used;
            taken += used;
            lineEnd = lf != nullptr;
        }
        if (!entry.empty()) return true;
    }
    entry.clear();
    return false;
}

ByteSource BytesSource(std::string_view bytes) {
    return [bytes](char* buffer, std::size_t size) mutable {
        const std::size_t n = std::min(size, bytes.size());
        std::memcpy(buffer, bytes.data(), n);
        bytes.remove_prefix(n);
        return n;
    };
}

std::vector<std::string> ReadZoneEntries(std::string_view bytes) {
    std::vector<std::string> entries;
    ZoneLineReader reader(BytesSource(bytes));
    for (std::string entry; reader.Next(entry);) entries.push_back(entry);
    return entries;
}

float ZoneOffsetHours(std::string_view entry) {
    const std::size_t n = entry.size();
    for (std::size_t p = 1; p < n; ++p) {
        std::size_t q = p;
        while (q < n && IsSpace(entry[q])) ++q;
        const std::size_t numberStart = q;
        const bool negative = q < n && entry[q] == '-';
        if (q < n && (entry[q] == '+' || entry[q] == '-')) ++q;
        std::string digits;
        while (q < n && IsDigit(entry[q])) digits.push_back(entry[q++]);
        const auto pointAt = static_cast<long long>(digits.size());
        if (q < n && entry[q] == '.') {
            ++q;
            while (q < n && IsDigit(entry[q])) digits.push_back(entry[q++]);
        }
        if (digits.empty()) {
            // Every position up to the first non-blank reads the same nothing.
            p = std::max(p, numberStart);
            continue;
        }
        if (digits.find_first_not_of('0') == std::string::npos) {
            // A zero's every tail is zero too, whatever exponent follows.
            p = q - 1;
            continue;
        }
        long long exponent = 0;
        if (q < n && (entry[q] == 'E' || entry[q] == 'e' || entry[q] == 'D' || entry[q] == 'd')) {
            std::size_t r = q + 1;
            const bool negativeExponent = r < n && entry[r] == '-';
            if (r < n && (entry[r] == '+' || entry[r] == '-')) ++r;
            for (; r < n && IsDigit(entry[r]); ++r) {
                // Far past any float's range; more digits change nothing.
                if (exponent < 1'000'000'000) exponent = exponent * 10 + (entry[r] - '0');
            }
            if (negativeExponent) exponent = -exponent;
        }
        return NumberValue(digits, pointAt, exponent, negative);
    }
    return 0.0f;
}

std::int16_t ZoneMinutes(std::string_view entry) {
    const float minutes = ZoneOffsetHours(entry) * 60.0f;
    if (minutes >= 32767.0f) return std::numeric_limits<std::int16_t>::max();
    if (minutes <= -32768.0f) return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(minutes);
}

int ZoneMinutesWithDaylight(std::string_view entry, bool daylightSaving) {
    return ZoneMinutes(entry) + (daylightSaving ? 60 : 0);
}

int ResolveZoneIndex(long long stored, int entryCount, int defaultIndex) {
    if (entryCount <= 0) return -1;
    if (stored >= 0 && stored < entryCount) return static_cast<int>(stored);
    return std::clamp(defaultIndex, 0, entryCount - 1);
}

}  // namespace zones
