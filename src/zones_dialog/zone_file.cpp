#include "zones_dialog/zone_file.h"

#include <algorithm>

#include "zones/zone_list.h"

namespace zones {

using namespace win;

HFILE OpenZoneListFile(const char* name, OFSTRUCT* of) {
    // OpenFile never waits and refuses what is not a regular file: a device would never end, a
    // folder holds no zones.
    return OpenFile(name, of, OF_READ);
}

ZoneListEnd ReadZoneListFile(HFILE file, const std::function<bool(const std::string&)>& take,
                             std::size_t byteLimit) {
    std::size_t left = byteLimit;
    bool more = false;
    ZoneLineReader reader([&](char* buffer, std::size_t size) -> std::size_t {
        if (left == 0) {
            // One byte more tells a file of exactly the limit from a longer one.
            char probe;
            more = _lread(file, &probe, 1) > 0;
            return 0;
        }
        const LONG n = _lread(file, buffer, static_cast<UINT>(std::min(size, left)));
        if (n <= 0) return 0;
        left -= static_cast<std::size_t>(n);
        return static_cast<std::size_t>(n);
    });
    ZoneListEnd end = ZoneListEnd::Whole;
    for (std::string entry; reader.Next(entry);) {
        if (!take(entry)) {
            end = ZoneListEnd::Refused;
            break;
        }
    }
    if (end == ZoneListEnd::Whole && more) end = ZoneListEnd::TooLarge;
    _lclose(file);
    return end;
}

}  // namespace zones
