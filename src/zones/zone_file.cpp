#include "zones/zone_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "resources/text.h"
#include "win/paths.h"
#include "zones/zone_list.h"

namespace {
// A pipe or device opened without O_NONBLOCK may wait for a writer; Windows has no such opens,
// but reads its files as bytes only when told so.
#ifdef _WIN32
constexpr int kOpenFlags = O_BINARY | O_NOINHERIT;
#else
constexpr int kOpenFlags = O_NONBLOCK | O_CLOEXEC;
#endif
}  // namespace

namespace zones {

using namespace win;

namespace {

HFILE Refuse(OFSTRUCT* of, int fd, int error) {
    if (fd >= 0) ::close(fd);
    of->nErrCode = static_cast<WORD>(error);
    return HFILE_ERROR;
}

// What is not a regular file is no zone list: a device would never end, a folder holds none.
HFILE OnlyRegular(OFSTRUCT* of, int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return Refuse(of, fd, errno);
    if (!S_ISREG(info.st_mode)) return Refuse(of, fd, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
#ifndef _WIN32
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return Refuse(of, fd, errno);
#endif
    return fd;
}

}  // namespace

HFILE OpenZoneListFile(const char* name, OFSTRUCT* of) {
    OFSTRUCT scratch;
    if (of == nullptr) of = &scratch;
    if (name == nullptr || std::none_of(name, name + std::strlen(name), win::paths::IsSeparator)) {
        // A bare name goes through the platform's search.
        const HFILE file = OpenFile(name, of, OF_READ);
        return file == HFILE_ERROR ? file : OnlyRegular(of, file);
    }
    of->nErrCode = 0;
    resources::CopyText(of->szPathName, sizeof of->szPathName, name);
    int fd;
    do {
        fd = ::open(name, O_RDONLY | kOpenFlags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Refuse(of, -1, errno);
    return OnlyRegular(of, fd);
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
