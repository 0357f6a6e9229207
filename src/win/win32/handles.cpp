// The file calls on the system's own handles: an HFILE is a HANDLE, opened for the bytes as they
// are and not inherited by programs started later.
#include <cerrno>

#include "win/regular_file.h"
#include "win/win.h"
#include "win/win32/system.h"

namespace win {

namespace {

::HANDLE HandleOf(HFILE file) {
    return reinterpret_cast<::HANDLE>(file);
}

// The C run-time's errno for the system's reason, as OFSTRUCT carries it.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_FILENAME_EXCED_RANGE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_NETWORK_ACCESS_DENIED:
            return EACCES;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        default:
            return EINVAL;
    }
}

}  // namespace

HFILE OpenRegularHandle(const std::string& path, UINT style, int& error) {
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    if (style & OF_CREATE) {
        access = GENERIC_WRITE;
        disposition = CREATE_ALWAYS;
    } else if ((style & 0x3) == OF_WRITE) {
        access = GENERIC_WRITE;
    } else if ((style & 0x3) == OF_READWRITE) {
        access = GENERIC_READ | GENERIC_WRITE;
    }
    // No device or pipe is waited on: the open of one returns at once, and it is refused after.
    const ::HANDLE handle = ::CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD reason = ::GetLastError();
        // A folder is refused as a file that may not be read is.
        const DWORD attributes = ::GetFileAttributesA(path.c_str());
        error = reason == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                        (attributes & FILE_ATTRIBUTE_DIRECTORY)
                    ? EISDIR
                    : ErrnoOf(reason);
        return HFILE_ERROR;
    }
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        error = EINVAL;
        return HFILE_ERROR;
    }
    error = 0;
    return reinterpret_cast<HFILE>(handle);
}

LONG _lread(HFILE file, void* buffer, UINT count) {
    ::DWORD got = 0;
    if (!::ReadFile(HandleOf(file), buffer, count, &got, nullptr)) {
        // A pipe whose writer has gone is at its end.
        return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : static_cast<LONG>(HFILE_ERROR);
    }
    return static_cast<LONG>(got);
}

HFILE _lclose(HFILE file) {
    return ::CloseHandle(HandleOf(file)) ? 0 : HFILE_ERROR;
}

DWORD GetFileSize(HFILE file, DWORD* high) {
    LARGE_INTEGER size{};
    if (::GetFileType(HandleOf(file)) != FILE_TYPE_DISK ||
        !::GetFileSizeEx(HandleOf(file), &size)) {
        size.QuadPart = 0;
    }
    if (high != nullptr)
        *high = static_cast<DWORD>(static_cast<unsigned long long>(size.QuadPart) >> 32);
    return static_cast<DWORD>(static_cast<unsigned long long>(size.QuadPart));
}

BOOL GetFileInformationByHandle(HFILE file, BY_HANDLE_FILE_INFORMATION* info) {
    ::BY_HANDLE_FILE_INFORMATION system{};
    if (info == nullptr || !::GetFileInformationByHandle(HandleOf(file), &system)) return FALSE;
    info->ftLastWriteTime.dwLowDateTime = system.ftLastWriteTime.dwLowDateTime;
    info->ftLastWriteTime.dwHighDateTime = system.ftLastWriteTime.dwHighDateTime;
    info->dwVolumeSerialNumber = system.dwVolumeSerialNumber;
    info->nFileSizeHigh = system.nFileSizeHigh;
    info->nFileSizeLow = system.nFileSizeLow;
    info->nFileIndexHigh = system.nFileIndexHigh;
    info->nFileIndexLow = system.nFileIndexLow;
    return TRUE;
}

}  // namespace win
