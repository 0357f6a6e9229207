#include "zones_dialog/zone_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "text/rules.h"
#include "win/paths.h"
#include "win/regular_file.h"
#include "zones/zone_list.h"

namespace zones {

using namespace win;

HFILE OpenZoneListFile(const char* name, OFSTRUCT* of) {
    OFSTRUCT scratch;
    if (of == nullptr) of = &scratch;
    // Either way the open never waits and refuses what is not a regular file: a device would
    // never end, a folder holds no zones.
    if (name == nullptr || std::none_of(name, name + std::strlen(name), win::paths::IsSeparator)) {
        // A bare name goes through the platform's search.
        return OpenFile(name, of, OF_READ);
    }
    of->nErrCode = 0;
    text::CopyText(of->szPathName, sizeof of->szPathName, name);
    const int fd = OpenRegularFileForReading(name);
    if (fd < 0) {
        of->nErrCode = static_cast<WORD>(errno);
        return HFILE_ERROR;
    }
    return fd;
}

ZoneListEnd ReadZoneListFile(HFILE file, const std::function<bool(const std::string&)>& take,
                             std::size_t byteLimit) {
    std::size_t left = byteLimit;
    bool more = false;
    ZoneLineReader reader([&](char* buffer, std::size_t size) -> std::size_t {
        if (left == 0) {
            // One byte more tells a file of exactly the limit from a longer one.
            char probe;
            ssize_t n;
            do {
                n = ::read(file, &probe, 1);
            } while (n < 0 && errno == EINTR);
            more = n > 0;
            return 0;
        }
        ssize_t n;
        do {
            n = ::read(file, buffer, std::min(size, left));
        } while (n < 0 && errno == EINTR);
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
    ::close(file);
    return end;
}

}  // namespace zones
