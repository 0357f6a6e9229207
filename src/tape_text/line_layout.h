// The Tape's lines as plain text: how a written line is laid out ("   1:30 +": blanks, the
// text, a blank, the symbol) and what a new Tape holds before its first step. Knows nothing of
// list boxes or fonts: the widths come from whoever draws the line.
#pragma once

#include <cstddef>
#include <string>

namespace tape {

// Room for a line: 49 characters and the terminator. No Tape line is longer.
constexpr std::size_t kTapeLineSize = 50;
constexpr int kTitleIndex = 14;
// TapeCount on a new Tape: the lead-in line after the title is the first to be written over.
constexpr int kNewTapeCount = 15;
// A new Tape: lead-in lines of one blank, with the title among them at kTitleIndex.
constexpr int kLeadInLines = 15;
constexpr const char* kLeadIn = " ";
constexpr const char* kNewTapeTitle = "UNTITLED";

// Blanks enough to bring the text's right edge near 160 pixels, then the text, a blank and
// the symbol; never longer than 49 characters.
std::string LayoutTapeLine(const char* text, char symbol, int textWidth, int blankWidth);

// The same where every character is one blank wide, as a terminal shows text: [1:30 +] gives
// 16 blanks and "1:30 +", the text ending in column 20 and the symbol in column 22.
std::string LayoutTapeLineInColumns(const char* text, char symbol);

}  // namespace tape
