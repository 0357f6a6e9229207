// Zone list files and zone offsets: any bytes read as entries the way the file format says,
// however the reads split them, and every entry's offset is a finite number of hours whose
// minutes fit a 16-bit integer.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "zones/zone_list.h"

namespace {

// The format read the plain way: a piece runs to its line feed or to 99 bytes, its entry up
// to its first CR, LF or NUL; empty entries are none.
std::vector<std::string> Reference(std::string_view bytes) {
    std::vector<std::string> entries;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = at;
        while (end < bytes.size() && end - at < zones::kPieceSize && bytes[end] != '\n') ++end;
        if (end < bytes.size() && bytes[end] == '\n' && end - at < zones::kPieceSize) ++end;
        const std::string_view piece = bytes.substr(at, end - at);
        const std::size_t cut = piece.find_first_of(std::string_view("\r\n\0", 3));
        const std::string_view entry = piece.substr(0, cut);
        if (!entry.empty()) entries.emplace_back(entry);
        at = end;
    }
    return entries;
}

void CheckOffset(std::string_view entry) {
    const float hours = zones::ZoneOffsetHours(entry);
    FUZZ_CHECK(std::isfinite(hours), "\"%.*s\" reads as %g hours", static_cast<int>(entry.size()),
               entry.data(), static_cast<double>(hours));
    const float minutes = hours * 60.0f;
    const std::int16_t expected = minutes >= 32767.0f    ? std::numeric_limits<std::int16_t>::max()
                                  : minutes <= -32768.0f ? std::numeric_limits<std::int16_t>::min()
                                                         : static_cast<std::int16_t>(minutes);
    FUZZ_CHECK(zones::ZoneMinutes(entry) == expected, "\"%.*s\": %d minutes, not %d",
               static_cast<int>(entry.size()), entry.data(), zones::ZoneMinutes(entry), expected);
    // The first character is never part of the number.
    if (!entry.empty()) {
        std::string other(entry);
        other[0] = other[0] == '7' ? '3' : '7';
        FUZZ_CHECK(zones::ZoneOffsetHours(other) == hours,
                   "the first character of \"%.*s\" changed its offset",
                   static_cast<int>(entry.size()), entry.data());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte sets how the reads split the rest: every split must read the same.
    const std::size_t step = 1 + data[0] % 131;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::vector<std::string> whole = zones::ReadZoneEntries(bytes);
    std::string_view left = bytes;
    zones::ZoneLineReader reader([&left, step](char* buffer, std::size_t room) {
        const std::size_t n = std::min({room, step, left.size()});
        std::memcpy(buffer, left.data(), n);
        left.remove_prefix(n);
        return n;
    });
    std::vector<std::string> split;
    for (std::string entry; reader.Next(entry);) split.push_back(entry);
    FUZZ_CHECK(split == whole, "reads of %zu bytes gave %zu entries, one read %zu", step,
               split.size(), whole.size());
    FUZZ_CHECK(whole == Reference(bytes), "%zu entries, the plain reading %zu", whole.size(),
               Reference(bytes).size());

    for (const std::string& entry : whole) {
        FUZZ_CHECK(!entry.empty() && entry.size() <= zones::kPieceSize &&
                       entry.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
                   "entry of %zu bytes", entry.size());
        CheckOffset(entry);
    }
    // Texts longer than an entry reach the offset parser too.
    CheckOffset(bytes);
    return 0;
}
