// Opening and reading a zone list file so that nothing can hold the program up: the open never
// waits (a named pipe or a device is refused at once, as is anything but a regular file), and
// the reading stops at the most entries a drop-down list can hold or at kMaxZoneFileBytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "win/win.h"

namespace zones {

// No zone list is larger than this; what follows is not read.
constexpr std::size_t kMaxZoneFileBytes = std::size_t{16} << 20;

// Opens the zone list `name` for reading as OpenFile does (a name without a directory is
// searched for), refusing what is not a regular file. HFILE_ERROR on failure, the reason in
// of->nErrCode.
win::HFILE OpenZoneListFile(const char* name, win::OFSTRUCT* of);

enum class ZoneListEnd {
    Whole,     // every entry of the file was taken
    Refused,   // `take` refused an entry: the lists are full
    TooLarge,  // the file goes on past kMaxZoneFileBytes
};

// Reads the entries of the open file in order and hands each to `take`, which answers whether
// there is room for it; closes the file. A read error ends the reading like the end of the file.
ZoneListEnd ReadZoneListFile(win::HFILE file, const std::function<bool(const std::string&)>& take,
                             std::size_t byteLimit = kMaxZoneFileBytes);

}  // namespace zones
