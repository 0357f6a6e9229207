#include "win/charset.h"

#include <array>
#include <cstdint>

namespace win::charset {

namespace {

// The characters of bytes 0x80..0x9F; every other byte is the code point of its own value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

char32_t CodePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

// The byte for a code point, or -1 when 1252 has none.
int ByteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) return static_cast<int>(0x80 + i);
    }
    return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
    auto put = [&out](std::uint32_t v) { out.push_back(static_cast<char>(v)); };
    std::uint32_t v = cp;
    if (v < 0x80) {
        put(v);
    } else if (v < 0x800) {
        put(0xC0 | (v >> 6));
        put(0x80 | (v & 0x3F));
    } else {
        // 1252 reaches no further than the Basic Multilingual Plane.
        put(0xE0 | (v >> 12));
        put(0x80 | ((v >> 6) & 0x3F));
        put(0x80 | (v & 0x3F));
    }
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one character at `pos`, advancing it. On a malformed sequence returns -1 after
// consuming the longest prefix that could have begun a valid one (at least one byte), so that
// a truncated sequence does not swallow the character after it.
long DecodeOne(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80) return lead;

    int extra = 0;
    std::uint32_t cp = 0;
    // The allowed range of the second byte rules out overlong forms, surrogates and code
    // points beyond U+10FFFF in one place.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0Fu;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07u;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return -1;
    }

    for (int i = 0; i < extra; ++i) {
        if (pos >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[pos]);
        if (i == 0 ? (b < lo || b > hi) : !IsContinuation(b)) return -1;
        cp = (cp << 6) | (b & 0x3Fu);
        ++pos;
    }
    return static_cast<long>(cp);
}

}  // namespace

std::string ToUtf8(std::string_view windowsBytes) {
    std::string out;
    out.reserve(windowsBytes.size());
    for (char c : windowsBytes) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

std::string FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const long cp = DecodeOne(utf8, pos);
        const int byte = cp < 0 ? -1 : ByteOf(static_cast<char32_t>(cp));
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}

std::string FromFileName(std::string_view systemName) {
#ifdef _WIN32
    return std::string(systemName);
#else
    std::string out;
    out.reserve(systemName.size());
    std::size_t pos = 0;
    while (pos < systemName.size()) {
        const std::size_t start = pos;
        const long cp = DecodeOne(systemName, pos);
        if (cp < 0) {
            out.append(systemName.substr(start, pos - start));
            continue;
        }
        const int byte = ByteOf(static_cast<char32_t>(cp));
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
#endif
}

}  // namespace win::charset
