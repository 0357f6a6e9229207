// The Tape file reader, on any bytes: every Tape line holds at most 49 bytes and no carriage
// return, line feed or NUL; the lines are those of the plain reading below, one by one, so that
// nothing of a line's text is lost; a limit keeps the first lines, one past it; and the lines
// saved as a Tape file (each followed by a line feed) read back as the same lines.
//
// Input: the file's bytes.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "tape_text/file_lines.h"

namespace {

constexpr std::size_t kPiece = 49;

std::vector<std::string> Split(std::string_view bytes, std::size_t maxLines) {
    // The reader may change the bytes (a NUL becomes a blank), so it gets a copy of its own.
    std::string own(bytes);
    std::vector<std::string> lines;
    const std::size_t count =
        tape::SplitTapeFile(own.data(), own.size(), maxLines, [&](char* text, std::size_t length) {
            lines.emplace_back(text, length);
            return true;
        });
    FUZZ_CHECK(count == lines.size(), "%zu lines counted, %zu handed over", count, lines.size());
    return lines;
}

// The reading, byte by byte: a text line ends at a line feed (a carriage return just before it
// belonging to the line end) or at the end of the bytes; its text goes in pieces of 49, each
// ending at its first carriage return, a NUL read as a blank; an empty text is one empty line.
std::vector<std::string> PlainReading(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t feed = bytes.find('\n');
        std::string_view text = bytes.substr(0, feed);
        bytes.remove_prefix(feed == std::string_view::npos ? bytes.size() : feed + 1);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (text.empty()) lines.emplace_back();
        for (std::size_t at = 0; at < text.size(); at += kPiece) {
            std::string piece(text.substr(at, kPiece));
            piece.resize(piece.find('\r') == std::string::npos ? piece.size() : piece.find('\r'));
            for (char& c : piece) c = c == '\0' ? ' ' : c;
            lines.push_back(piece);
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> lines = Split(bytes, SIZE_MAX - 1);
    const std::vector<std::string> expected = PlainReading(bytes);
    FUZZ_CHECK(lines.size() == expected.size(), "%zu lines, the plain reading has %zu",
               lines.size(), expected.size());
    std::string saved;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        FUZZ_CHECK(line.size() <= kPiece, "line %zu holds %zu bytes", i, line.size());
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
                   "line %zu holds a line end or a NUL", i);
        FUZZ_CHECK(line == expected[i], "line %zu is \"%s\", the plain reading \"%s\"", i,
                   line.c_str(), expected[i].c_str());
        saved += line + "\n";
    }

    // Saved and read again, every line comes back as it was, however long.
    FUZZ_CHECK(Split(saved, SIZE_MAX - 1) == lines, "%zu lines do not read back as saved",
               lines.size());

    // A limit keeps the lines up to one past it: the one that finds the Tape full.
    const std::size_t limit = lines.size() / 2;
    const std::vector<std::string> first = Split(bytes, limit);
    const std::size_t kept = std::min(lines.size(), limit + 1);
    FUZZ_CHECK(first.size() == kept, "a limit of %zu kept %zu of %zu lines", limit, first.size(),
               lines.size());
    FUZZ_CHECK(std::equal(first.begin(), first.end(), lines.begin()),
               "a limit of %zu changed the lines it kept", limit);
    return 0;
}
