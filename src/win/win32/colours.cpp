// The system colours and the high-contrast setting are the system's own; when either changes,
// the program's windows hear it as the classic WM_SYSCOLORCHANGE, once the dialogs' brushes
// follow.

#include <vector>

#include "win/win.h"
#include "win/win32/backend.h"

namespace win::win32 {

bool IsColourChange(UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
    if (msg == WM_SYSCOLORCHANGE || msg == WM_THEMECHANGED) return true;
    if (msg != WM_SETTINGCHANGE) return false;
    if (wParam == SPI_SETHIGHCONTRAST) return true;
    // The windows' procedures are the ANSI ones: the area changed is an ANSI text.
    const auto* area = reinterpret_cast<const char*>(lParam);
    return area && ::lstrcmpiA(area, "ImmersiveColorSet") == 0;
}

void FollowSystemColours() {
    Platform& p = P();
    // The system tells every top-level window, one after another: each time, all of them follow.
    std::vector<std::pair<WORD, WindowProc>> programs;
    std::vector<::HWND> dialogs;
    for (const auto& [handle, info] : p.windowInfo) {
        ::HWND real = p.windows.Get(handle);
        if (!real || !::IsWindow(real)) continue;
        if (info.kind == Kind::Program && info.proc && IsTopLevelReal(real))
            programs.emplace_back(handle, info.proc);
        if (info.kind == Kind::Dialog && info.dialogProc) dialogs.push_back(real);
    }
    // The program makes its brushes again before a dialog asks for them.
    for (const auto& [handle, proc] : programs)
        proc(static_cast<HWND>(handle), WM_SYSCOLORCHANGE, 0, 0);
    for (::HWND dialog : dialogs) {
        if (::IsWindow(dialog)) AskDialogColoursAgain(dialog);
    }
    constexpr UINT kAll = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
    for (const auto& [handle, proc] : programs) {
        if (::HWND real = p.windows.Get(handle)) ::RedrawWindow(real, nullptr, nullptr, kAll);
    }
    for (::HWND dialog : dialogs) {
        if (::IsWindow(dialog)) ::RedrawWindow(dialog, nullptr, nullptr, kAll);
    }
}

}  // namespace win::win32

namespace win {

using namespace win32;

COLORREF GetSysColor(int index) {
    return static_cast<COLORREF>(::GetSysColor(index));
}

BOOL SystemParametersInfo(UINT action, UINT, void* pvParam, UINT) {
    if (action != SPI_GETHIGHCONTRAST || !pvParam) return FALSE;
    ::HIGHCONTRASTA real{};
    real.cbSize = sizeof real;
    auto* hc = static_cast<HIGHCONTRAST*>(pvParam);
    if (!::SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof real, &real, 0)) return FALSE;
    hc->dwFlags = (real.dwFlags & HCF_HIGHCONTRASTON) != 0 ? HCF_HIGHCONTRASTON : 0;
    hc->lpszDefaultScheme = nullptr;
    return TRUE;
}

}  // namespace win
