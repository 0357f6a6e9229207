#include "files/read.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace files {

using namespace win;

namespace {

// The line feeds of the bytes. Each place of `columns` counts the line feeds in its column of
// 16-byte rows, up to 255 rows at a time: loops of a fixed length that the compiler turns into
// vector instructions where the machine has them.
std::size_t CountLineFeeds(const char* at, std::size_t size) {
    const char* const end = at + size;
    std::size_t count = 0;
    while (end - at >= 16) {
        unsigned char columns[16] = {};
        for (int row = 0; row < 255 && end - at >= 16; ++row, at += 16) {
            for (int i = 0; i < 16; ++i)
                columns[i] = static_cast<unsigned char>(columns[i] + (at[i] == '\n'));
        }
        for (const unsigned char column : columns) count += column;
    }
    return count + static_cast<std::size_t>(std::count(at, end, '\n'));
}

}  // namespace

bool ReadAll(HFILE file, FileBytes& out, std::size_t limit) {
    constexpr std::size_t kProbeBytes = std::size_t{1} << 16;
    // Reads small enough that their bytes are still in the cache when they are counted.
    constexpr std::size_t kReadBytes = std::size_t{1} << 18;
    std::size_t room = kProbeBytes;
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    if (const std::uint64_t size = (std::uint64_t{high} << 32) | low; size > 0) {
        room = static_cast<std::size_t>(std::min<std::uint64_t>(size, limit));
    }
    room = std::min(room, limit);
    out.data = std::make_unique_for_overwrite<char[]>(room);
    out.size = 0;
    bool ok = true;
    out.lineFeeds = 0;
    out.whole = false;
    while (out.size < limit) {
        if (out.size < room) {
            char* const into = out.data.get() + out.size;
            const LONG got =
                _lread(file, into, static_cast<UINT>(std::min(room - out.size, kReadBytes)));
            if (got <= 0) {
                ok = got == 0;
                out.whole = ok;
                break;
            }
            out.size += static_cast<std::size_t>(got);
            out.lineFeeds += CountLineFeeds(into, static_cast<std::size_t>(got));
            continue;
        }
        // The buffer is full: whatever is left comes in through a small probe first, so that a
        // file that ends here costs no larger buffer.
        char probe[kProbeBytes];
        const LONG got =
            _lread(file, probe, static_cast<UINT>(std::min(kProbeBytes, limit - out.size)));
        if (got <= 0) {
            ok = got == 0;
            out.whole = ok;
            break;
        }
        room = std::min(limit, std::max(room * 2, out.size + static_cast<std::size_t>(got)));
        auto larger = std::make_unique_for_overwrite<char[]>(room);
        std::memcpy(larger.get(), out.data.get(), out.size);
        std::memcpy(larger.get() + out.size, probe, static_cast<std::size_t>(got));
        out.data = std::move(larger);
        out.size += static_cast<std::size_t>(got);
        out.lineFeeds += CountLineFeeds(probe, static_cast<std::size_t>(got));
    }
    if (ok && out.size == limit) {
        char probe = 0;
        out.whole = _lread(file, &probe, 1) == 0;
    }
    _lclose(file);
    return ok;
}

void StripLineEnd(char* text) {
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == '\r' || *p == '\n') *p = '\0';
    }
}

}  // namespace files
