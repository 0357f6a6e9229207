// The lines of a Tape file, as plain bytes in and Tape lines out: no file, no window, so that
// the reading can be tried on any bytes at all.
#pragma once

#include <cstddef>
#include <functional>

namespace tape {

// Finds the Tape lines in a file's bytes and hands each to `line` as it stands in the bytes:
// a line ends at a line feed, a carriage return just before it belonging to the line end; the
// text of a line is cut into pieces of 49 characters, the line end closing the last one (a
// line of 49 characters is one Tape line). Each piece ends at its first carriage return. A
// last line without a line end counts like the others. A NUL byte, which no Tape line can
// hold, is made a blank in the bytes, so that nothing after it is lost. Stops once more than
// `maxLines` lines are found, or once `line` answers false. Returns how many lines were found.
using TapeLineSink = std::function<bool(char* text, std::size_t length)>;
std::size_t SplitTapeFile(char* bytes, std::size_t size, std::size_t maxLines,
                          const TapeLineSink& line);

}  // namespace tape
