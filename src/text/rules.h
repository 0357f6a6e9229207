// The two text rules every part of the program shares, the platform's as much as the
// program's: names match regardless of the case of ASCII letters (resource names, settings
// sections and keys, file patterns), and a text copied into a fixed room is cut to fit, never
// run past its end. Header only and free of dependencies: it lies below the engine, the
// resources and `win` alike.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace text {

// 'a'..'z' become 'A'..'Z'; every other byte, those of the Windows character set above 127
// included, stays as it is.
constexpr char FoldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool SameTextNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

// Copies what fits of `text` into a room of `room` bytes, terminator included, and returns
// the number of characters copied. A room of 0 bytes is left alone.
inline std::size_t CopyText(char* out, std::size_t room, std::string_view text) {
    if (out == nullptr || room == 0) return 0;
    const std::size_t length = text.size() < room - 1 ? text.size() : room - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return length;
}

}  // namespace text
