// The Windows API as the backend calls it: the toolchain's own headers, included after every
// header of ours (win.h declares names that these headers make macros of). The function
// names that the headers map to their ANSI or wide forms are undone, so that `win`'s own
// calls of the same names can be defined; the backend calls the ANSI forms by name.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// windows.h first: the others build on it.
#include <windows.h>
// (kept apart so that sorting leaves it first)
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#undef CreateDC
#undef CreateDialog
#undef CreateWindow
#undef DefWindowProc
#undef DialogBox
#undef DispatchMessage
#undef DrawText
#undef FindResource
#undef GetMessage
#undef GetOpenFileName
#undef GetPrivateProfileInt
#undef GetPrivateProfileString
#undef GetSaveFileName
#undef GetTextMetrics
#undef GetWindowText
#undef IsDialogMessage
#undef LoadAccelerators
#undef LoadCursor
#undef LoadIcon
#undef LoadString
#undef MessageBox
#undef PeekMessage
#undef PostMessage
#undef PrintDlg
#undef RegisterClass
#undef ReplaceFile
#undef SendMessage
#undef SetDlgItemText
#undef SetWindowText
#undef StartDoc
#undef SystemParametersInfo
#undef TextOut
#undef TranslateAccelerator
#undef UnregisterClass
#undef WinHelp
#undef WritePrivateProfileString
// The structures of the same names.
#undef DEVMODE
#undef DEVNAMES
#undef OFSTRUCT
#undef OPENFILENAME
#undef PRINTDLG
#undef TEXTMETRIC
#undef WNDCLASS
// And the constants.
#undef HFILE_ERROR

#include <cerrno>

namespace win::win32 {

// The errno that stands for a system error code, as the program reports the reasons of its
// failures.
inline int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

}  // namespace win::win32
