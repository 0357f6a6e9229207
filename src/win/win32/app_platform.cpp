// Start-up (RunProgram installs the platform), the program's folder, screen metrics, and message
// boxes.

#include <string>

#include "win/entry.h"
#include "win/win.h"
#include "win/win32/backend.h"

namespace win::win32 {

// The path is cut before its last separator, so C:\Apps\x.exe gives C:\Apps with no trailing
// slash. When the system call fails, n is 0, the string is empty and the answer is ".".
std::string ProgramFolder() {
    char path[MAX_PATH * 2] = "";
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n);
    const std::size_t slash = s.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : s.substr(0, slash);
}

}  // namespace win::win32

namespace win {

using namespace win32;

// ---- The entry point -----------------------------------------------------------------------

int RunProgram(int, char**, const char* cmdLine, const ResourceTable& resources,
               WinMainProc winMain) {
    Platform platform(resources);
    platform.instance = GetModuleHandleA(nullptr);
    // Must come before winMain, since the calls the program makes reach their state through P().
    Install(&platform);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    // wShowWindow holds a value only when the flag is set.
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
    const int code = winMain(static_cast<HINSTANCE>(1), HINSTANCE{}, cmdLine ? cmdLine : "", show);
    // Cleared while the local platform still exists, so Running() gives nullptr during its
    // destruction and not a dangling pointer.
    Install(nullptr);
    return code;
}

// ---- Metrics -------------------------------------------------------------------------------

// In the program's pixels, at the system's DPI.
int GetSystemMetrics(int index) {
    // At 144 DPI a real width of 1920 becomes 1920 * 96 / 144 = 1280.
    return ToClient(::GetSystemMetrics(index), SystemDpi());
}

LONG GetDialogBaseUnits() {
    if (seam::StandIn* standIn = P().standIn()) {
        if (const std::optional<LONG> units = standIn->DialogBaseUnits()) return *units;
    }
    return BaseUnitsAt(SystemDpi());
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
    if (!rect) return HMONITOR{};
    const ::RECT r = ToDevice(*rect, SystemDpi());
    // With MONITOR_DEFAULTTONULL the system may find no monitor; Add turns that null into handle
    // 0.
    return static_cast<HMONITOR>(P().monitors.Add(::MonitorFromRect(&r, flags)));
}

// ---- Message boxes -------------------------------------------------------------------------

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    const char* shown = caption ? caption : "Error";
    if (seam::StandIn* standIn = P().standIn()) {
        if (const std::optional<int> answer =
                standIn->AnswerMessageBox({owner, text ? text : "", shown, type}))
            return *answer;
    }
    EndAllFilling();
    return MessageBoxA(RealWindow(owner), text ? text : "", shown, type);
}

}  // namespace win
