#include "win/seam/durable_calls.h"
#include "win/win.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace win {

namespace seam {

namespace {

int SystemRename(const char* from, const char* to) {
    return std::rename(from, to);
}

}  // namespace

DurableCalls SystemDurableCalls() {
    return {::fsync, SystemRename};
}

DurableCalls& ReplacementDurableCalls() {
    static DurableCalls calls = SystemDurableCalls();
    return calls;
}

}  // namespace seam

namespace {

// Large writes: a Tape of a million lines is saved in a few hundred of them.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// So that the new name survives a crash as well as the new bytes; the file is already in
// place, so a directory that cannot be synced changes nothing.
void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    seam::ReplacementDurableCalls().sync(fd);
    ::close(fd);
}

// The name a fresh file has while it is being linked in (or, where the file system makes no
// unnamed files, while it is written); the X's become random letters.
constexpr const char* kTempPattern = ".hourmill-XXXXXX";

std::string ProcPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// A file with no name in `dir`, for writing, or -1: the file system makes none (O_TMPFILE is
// Linux's, and not every file system has it), or it could not be linked in later because /proc
// is not there. A process killed while writing it leaves nothing behind.
int OpenUnnamed(const std::string& dir, mode_t mode) {
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    if (access(ProcPath(fd).c_str(), F_OK) != 0) {
        ::close(fd);
        return -1;
    }
    // Its mode is taken as given, not through the umask, as for a file that is replaced.
    fchmod(fd, mode);
    return fd;
}

// The pattern's X's at the end of `name` become letters, random ones where the system has them.
void FillRandom(std::string& name, int attempt) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        const unsigned long seed = static_cast<unsigned long>(getpid()) * 131 + attempt;
        for (std::size_t i = 0; i < sizeof bytes; ++i) {
            bytes[i] = static_cast<unsigned char>(seed >> (5 * i));
        }
    }
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        name[name.size() - sizeof bytes + i] = kLetters[bytes[i] % (sizeof kLetters - 1)];
    }
}

}  // namespace

FileReplacement::~FileReplacement() {
    Discard();
}

bool FileReplacement::Create(const std::string& target) {
    target_ = target;
    struct stat info {};
    if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // A link that names nothing is left as it is rather than turned into a file.
        char* real = realpath(target.c_str(), nullptr);
        if (!real) return Fail(errno);
        target_ = real;
        std::free(real);
    }
    mode_t mode = 0666 & ~CurrentUmask();
    if (stat(target_.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return Fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
        if (access(target_.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0) return Fail(EACCES);
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Fail(errno);
    }
    const std::string dir = DirectoryOf(target_);
    int fd = OpenUnnamed(dir, mode);
    if (fd >= 0) {
        unnamed_ = true;
    } else {
        temp_ = dir + (dir == "/" ? "" : "/") + kTempPattern;
        fd = mkostemp(temp_.data(), O_CLOEXEC);
        if (fd < 0) {
            temp_.clear();
            return Fail(errno);
        }
        fchmod(fd, mode);
    }
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        const int error = errno;
        ::close(fd);
        return Fail(error);
    }
    std::setvbuf(stream_, nullptr, _IOFBF, kBufferBytes);
    return true;
}

void FileReplacement::Write(std::string_view bytes) {
    if (error_ != 0 || !stream_) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
        Fail(errno != 0 ? errno : EIO);
    }
}

bool FileReplacement::Commit() {
    if (error_ != 0) return false;
    if (!stream_) return Fail(EBADF);
    if (std::fflush(stream_) != 0) return Fail(errno);
    const int fd = fileno(stream_);
    if (seam::ReplacementDurableCalls().sync(fd) != 0) return Fail(errno);
    if (unnamed_) {
        // Only now, with every byte on the disk, does the file get a name, and that name is
        // replaced by the target's at once.
        const std::string dir = DirectoryOf(target_);
        for (int attempt = 0; temp_.empty(); ++attempt) {
            std::string name = dir + (dir == "/" ? "" : "/") + kTempPattern;
            FillRandom(name, attempt);
            if (linkat(AT_FDCWD, ProcPath(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                temp_ = std::move(name);
            } else if (errno != EEXIST || attempt == 100) {
                return Fail(errno);
            }
        }
    }
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) return Fail(errno);
    if (seam::ReplacementDurableCalls().rename(temp_.c_str(), target_.c_str()) != 0)
        return Fail(errno);
    temp_.clear();
    SyncDirectory(DirectoryOf(target_));
    return true;
}

bool FileReplacement::Fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    Discard();
    return false;
}

void FileReplacement::Discard() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool ReplaceFile(const std::string& path, std::string_view contents) {
    FileReplacement file;
    if (!file.Create(path)) return false;
    file.Write(contents);
    return file.Commit();
}

}  // namespace win
