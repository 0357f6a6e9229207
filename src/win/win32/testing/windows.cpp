// Windows as the program made them, through classic calls that the program itself never makes.

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"

namespace win::testing {

BOOL IsWindow(HWND hwnd) {
    return win32::IsWindow(hwnd);
}

HWND GetParent(HWND hwnd) {
    return win32::GetParent(hwnd);
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    return win32::GetWindowText(hwnd, buffer, size);
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    return win32::InvalidateRect(hwnd, rect, erase);
}

POINT WindowPlace(HWND window) {
    ::RECT r{};
    ::GetWindowRect(win32::RealWindow(window), &r);
    return POINT{r.left, r.top};
}

void MoveLikeAPerson(HWND window, int x, int y) {
    // What a drag of the caption ends with: the system moves the window, the program hears of it.
    ::SetWindowPos(win32::RealWindow(window), nullptr, x, y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win::testing
