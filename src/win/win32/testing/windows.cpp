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

}  // namespace win::testing
