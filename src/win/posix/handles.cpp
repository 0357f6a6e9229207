// The file calls on POSIX descriptors: an HFILE is the descriptor itself.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "win/regular_file.h"
#include "win/win.h"

namespace win {

namespace {

int OpenFlags(UINT style) {
    // Descriptors stay out of the programs we start.
    if (style & OF_CREATE) return O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    // Only the low two bits choose the access; a value that is neither of the two cases opens for
    // reading.
    switch (style & 0x3) {
        case OF_WRITE:
            return O_WRONLY | O_CLOEXEC;
        case OF_READWRITE:
            return O_RDWR | O_CLOEXEC;
        default:
            return O_RDONLY | O_CLOEXEC;
    }
}

}  // namespace

HFILE OpenRegularHandle(const std::string& path, UINT style, int& error) {
    const int fd = OpenRegularFile(path, OpenFlags(style));
    if (fd < 0) {
        // errno is copied at once, since a later library call may overwrite it.
        error = errno;
        return HFILE_ERROR;
    }
    error = 0;
    return fd;
}

LONG _lread(HFILE file, void* buffer, UINT count) {
    const long got = ReadRetrying(static_cast<int>(file), buffer, count);
    return got < 0 ? static_cast<LONG>(HFILE_ERROR) : static_cast<LONG>(got);
}

HFILE _lclose(HFILE file) {
    return ::close(static_cast<int>(file)) == 0 ? 0 : HFILE_ERROR;
}

// A failed fstat, a file that is not regular and an empty file all give 0, so 0 alone does not
// show an error. A size of 5368709120 comes back as 1 in high and 1073741824 as the result; with a
// null high the upper half is dropped.
DWORD GetFileSize(HFILE file, DWORD* high) {
    struct stat info {};
    std::uint64_t size = 0;
    if (fstat(static_cast<int>(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        size = static_cast<std::uint64_t>(info.st_size);
    }
    if (high != nullptr) *high = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

BOOL GetFileInformationByHandle(HFILE file, BY_HANDLE_FILE_INFORMATION* info) {
    struct stat st {};
    if (info == nullptr || fstat(static_cast<int>(file), &st) != 0) return FALSE;
    const auto split = [](std::uint64_t value, DWORD& high, DWORD& low) {
        high = static_cast<DWORD>(value >> 32);
        low = static_cast<DWORD>(value);
    };
    // Seconds from 1601 to 1970, as the system counts its file times.
    constexpr std::uint64_t kEpochSeconds = 11'644'473'600;
    // Counted in steps of 100 ns from 1601: one second into 1970 gives 116444736010000000. The sum
    // is unsigned, so a time shortly before 1970 wraps back into range: -1 second becomes
    // 11644473599.
    const std::uint64_t written =
        (static_cast<std::uint64_t>(st.st_mtim.tv_sec) + kEpochSeconds) * 10'000'000 +
        static_cast<std::uint64_t>(st.st_mtim.tv_nsec) / 100;
    split(written, info->ftLastWriteTime.dwHighDateTime, info->ftLastWriteTime.dwLowDateTime);
    const auto device = static_cast<std::uint64_t>(st.st_dev);
    // The device number is folded to 32 bits so that its upper half counts too.
    info->dwVolumeSerialNumber = static_cast<DWORD>(device ^ (device >> 32));
    split(static_cast<std::uint64_t>(st.st_size), info->nFileSizeHigh, info->nFileSizeLow);
    split(static_cast<std::uint64_t>(st.st_ino), info->nFileIndexHigh, info->nFileIndexLow);
    return TRUE;
}

}  // namespace win
