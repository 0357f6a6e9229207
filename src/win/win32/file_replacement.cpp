// A file written whole or not at all, on Windows: the fresh file lies beside the target, is
// flushed to the disk, and takes the target's place in one move.

#include "win/win.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <optional>
#include <string>

#include "win/win32/system.h"

namespace win {

using win32::ErrnoOf;

namespace {

constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

// The reason a write of the C run-time failed. Wine's tells a write the disk took only part of
// as EINVAL, with no system error: there was no room for the rest.
int WriteError() {
    if (errno == EINVAL && GetLastError() == ERROR_SUCCESS) return ENOSPC;
    return errno != 0 ? errno : EIO;
}

// The file a symbolic link (or a chain of them) names in the end, so that it is that file that
// is replaced, and the link stays; the path itself for a file yet to be made. Every file is
// asked, not only those marked as links: a link of the file system below (Wine's, a share's)
// may carry no mark.
std::optional<std::string> FinalPath(const std::string& path, DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return path;
    ::HANDLE file = ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A link whose file cannot be reached is refused; a file that cannot be asked is taken as
    // it is named.
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (file == INVALID_HANDLE_VALUE) return link ? std::nullopt : std::optional(path);
    char final[MAX_PATH * 2] = "";
    const DWORD n = ::GetFinalPathNameByHandleA(file, final, sizeof final, FILE_NAME_NORMALIZED);
    ::CloseHandle(file);
    if (n == 0 || n >= sizeof final) return link ? std::nullopt : std::optional(path);
    std::string name(final, n);
    // Without the prefix of the long form, which GetTempFileName does not take.
    if (name.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + name.substr(8);
    if (name.rfind("\\\\?\\", 0) == 0) return name.substr(4);
    return name;
}

}  // namespace

FileReplacement::~FileReplacement() {
    Discard();
}

bool FileReplacement::Create(const std::string& target) {
    target_ = target;
    DWORD attributes = GetFileAttributesA(target.c_str());
    // A link that names nothing is left as it is rather than turned into a file.
    const std::optional<std::string> final = FinalPath(target, attributes);
    if (!final) return Fail(ErrnoOf(GetLastError()));
    if (*final != target) {
        target_ = *final;
        attributes = GetFileAttributesA(target_.c_str());
    }
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Fail(EISDIR);
        if (attributes & FILE_ATTRIBUTE_READONLY) return Fail(EACCES);
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return Fail(ErrnoOf(GetLastError()));
    }
    const std::size_t slash = target_.find_last_of("\\/");
    const std::string dir =
        slash == std::string::npos ? std::string(".") : target_.substr(0, slash + 1);
    char temp[MAX_PATH] = "";
    if (GetTempFileNameA(dir.c_str(), "hm", 0, temp) == 0) return Fail(ErrnoOf(GetLastError()));
    temp_ = temp;
    const int fd = _open(temp_.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return Fail(errno);
    stream_ = _fdopen(fd, "wb");
    if (!stream_) {
        const int error = errno;
        _close(fd);
        return Fail(error);
    }
    std::setvbuf(stream_, nullptr, _IOFBF, kBufferBytes);
    return true;
}

void FileReplacement::Write(std::string_view bytes) {
    if (error_ != 0 || !stream_) return;
    errno = 0;
    SetLastError(ERROR_SUCCESS);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) Fail(WriteError());
}

bool FileReplacement::Commit() {
    if (error_ != 0) return false;
    if (!stream_) return Fail(EBADF);
    errno = 0;
    SetLastError(ERROR_SUCCESS);
    if (std::fflush(stream_) != 0) return Fail(WriteError());
    if (_commit(_fileno(stream_)) != 0) return Fail(errno);
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) return Fail(errno);
    if (!MoveFileExA(temp_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return Fail(ErrnoOf(GetLastError()));
    }
    temp_.clear();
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
    if (!temp_.empty()) DeleteFileA(temp_.c_str());
    temp_.clear();
}

bool ReplaceFile(const std::string& path, std::string_view contents) {
    FileReplacement file;
    if (!file.Create(path)) return false;
    file.Write(contents);
    return file.Commit();
}

}  // namespace win
