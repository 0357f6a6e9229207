// The floors of opening and saving a Tape file: the same work done the plainest fast way, with
// none of the program's code, so that a benchmark can hold the program to them.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// Lines the way the list box keeps them: their bytes and terminators side by side in one
// arena, and where each starts.
struct LineArena {
    std::vector<char> bytes;
    std::vector<std::uint32_t> starts;
};

// The file read whole, its lines counted and split at line feeds, and copied into `lines`
// (reserved first, as a fill that knows its size is). False when the file cannot be read.
inline bool OpenFloor(const std::string& path, LineArena& lines) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    std::fseek(in, 0, SEEK_END);
    const auto size = static_cast<std::size_t>(std::ftell(in));
    std::fseek(in, 0, SEEK_SET);
    const auto bytes = std::make_unique_for_overwrite<char[]>(size);
    const std::size_t got = std::fread(bytes.get(), 1, size, in);
    std::fclose(in);
    if (got != size) return false;
    const char* const end = bytes.get() + got;
    const auto count =
        static_cast<std::size_t>(std::count(static_cast<const char*>(bytes.get()), end, '\n'));
    lines.bytes.resize(got + 1);
    lines.starts.clear();
    lines.starts.reserve(count);
    char* out = lines.bytes.data();
    for (const char* at = bytes.get(); at < end;) {
        const auto* feed = static_cast<const char*>(std::memchr(at, '\n', end - at));
        if (!feed) break;
        const auto length = static_cast<std::size_t>(feed - at);
        lines.starts.push_back(static_cast<std::uint32_t>(out - lines.bytes.data()));
        std::memcpy(out, at, length);
        out[length] = '\0';
        out += length + 1;
        at = feed + 1;
    }
    return true;
}

// The bytes written to a new file beside `path` in one write, synced, renamed over `path`, and
// the folder `dir` synced. False when a step fails.
inline bool SaveFloor(const std::string& dir, const std::string& path, const std::string& bytes) {
    const std::string temp = dir + "/floor.tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) return false;
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0) ::close(folder);
    return synced;
}

// A Tape file of `lines` lines of 16 characters, its title line (the 15th) `title`.
inline std::string TapeFileBytes(std::size_t lines, const char* title) {
    std::string bytes;
    bytes.reserve(lines * 17 + 16);
    for (std::size_t i = 0; i < lines; ++i)
        bytes.append(i == 14 ? title : "       1:00:00 +") += '\n';
    return bytes;
}

}  // namespace bench
