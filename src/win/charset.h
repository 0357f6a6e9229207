// Conversion between the Windows character set (code page 1252), in which the program keeps
// its texts, and UTF-8, which the desktop speaks. Neither direction fails: what cannot be
// carried across becomes '?'.
#pragma once

#include <string>
#include <string_view>

namespace win::charset {

// Every byte has a character, the five bytes that 1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) included: they stand for the C1 controls of the same number, so that any byte
// string survives a round trip through UTF-8.
std::string ToUtf8(std::string_view windowsBytes);

// A character outside 1252, and each malformed UTF-8 sequence, becomes one '?'.
std::string FromUtf8(std::string_view utf8);

// The text of a file name as the system gives it (a file's title): on Windows the name is
// already in the Windows character set; elsewhere it is UTF-8 as FromUtf8 reads it, except
// that bytes no UTF-8 sequence holds stand for their own characters, as the name of a file
// written in an 8-bit character set (Latin-1, the Windows set) reads. The path itself is kept
// as the system's bytes: this is only what the program shows and writes of the name.
std::string FromFileName(std::string_view systemName);

}  // namespace win::charset
