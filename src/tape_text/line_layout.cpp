#include "tape_text/line_layout.h"

#include <algorithm>
#include <cstring>

namespace tape {

namespace {

constexpr int kRightEdge = 160;  // pixels from the line's left edge to where texts end
constexpr std::size_t kMaxLine = kTapeLineSize - 1;
// A character cell of the system font's base units.
constexpr int kColumnWidth = 8;

}  // namespace

std::string LayoutTapeLine(const char* text, char symbol, int textWidth, int blankWidth) {
    // The text, its blank and the symbol must fit, whatever a writer passes.
    std::string body(text, std::min(std::strlen(text), kMaxLine - 2));
    int blanks = blankWidth > 0 ? (kRightEdge - textWidth) / blankWidth : 0;
    blanks = std::clamp(blanks, 0, static_cast<int>(kMaxLine - body.size() - 2));
    std::string line(static_cast<std::size_t>(blanks), ' ');
    line += body;
    line += ' ';
    line += symbol;
    return line;
}

std::string LayoutTapeLineInColumns(const char* text, char symbol) {
    const auto length = static_cast<int>(std::min(std::strlen(text), kMaxLine));
    return LayoutTapeLine(text, symbol, length * kColumnWidth, kColumnWidth);
}

}  // namespace tape
