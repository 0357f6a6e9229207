// A file read whole, its line feeds counted on the way, and the line end of a text.
#pragma once

#include <cstddef>
#include <memory>

#include "win/win.h"

namespace files {

// A file's bytes, read once into a buffer that is not cleared first, and its line feeds.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::size_t lineFeeds = 0;
    bool whole = false;  // the end of the file was reached within the limit
};
// The whole file, up to `limit` bytes, and the file closed. A regular file is read straight
// into a buffer of its size; one that grows meanwhile, or whose size is not known, moves to a
// larger buffer as often as it needs. The line feeds are counted as the bytes come in, while
// they are at hand. False on a failed read.
bool ReadAll(win::HFILE file, FileBytes& out, std::size_t limit);

// Ends the text at its first carriage return or line feed.
void StripLineEnd(char* text);

}  // namespace files
