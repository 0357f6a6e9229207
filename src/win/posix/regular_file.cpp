#include "win/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace win {

namespace {

// Without O_NONBLOCK the open of a pipe waits for its other end, and a device's open may wait
// for the device; with it, such an open returns at once, and is refused after it. Windows has
// no such opens (its devices are refused the same way), but reads its files as bytes only when
// told so.
#ifdef _WIN32
constexpr int kOpenFlags = O_BINARY | O_NOINHERIT;
#else
constexpr int kOpenFlags = O_NONBLOCK | O_CLOEXEC;
#endif

// The reads that follow wait for their bytes, as reads of a file do.
int Blocking(int fd) {
#ifndef _WIN32
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return errno;
#else
    (void)fd;
#endif
    return 0;
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | kOpenFlags, 0666);
    } while (fd < 0 && errno == EINTR);
#ifdef _WIN32
    // Windows refuses to open a folder as a file, as it refuses a file it may not read.
    if (fd < 0 && errno == EACCES) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) errno = EISDIR;
    }
#endif
    if (fd < 0) return -1;
    struct stat info {};
    int error = 0;
    if (fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    } else {
        error = Blocking(fd);
    }
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

long ReadRetrying(int fd, void* into, std::size_t count) {
    long got = 0;
    do {
        got = static_cast<long>(::read(fd, into, count));
    } while (got < 0 && errno == EINTR);
    return got;
}

int OpenRegularFileForReading(const std::string& path) {
    return OpenRegularFile(path, O_RDONLY);
}

ReadStatus ReadRegularFile(const std::string& path, std::size_t limit, std::string& out) {
    out.clear();
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) {
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return ReadStatus::Failed;
    }
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    out.reserve(static_cast<std::size_t>(info.st_size));
    // A file that grows past the limit while it is read is as large as one that was.
    char chunk[16384];
    for (;;) {
        const long n = ReadRetrying(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            out.clear();
            errno = error;
            return ReadStatus::Failed;
        }
        if (out.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            out.clear();
            return ReadStatus::TooLarge;
        }
        out.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

}  // namespace win
