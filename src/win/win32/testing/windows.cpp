// Windows as the program made them, through classic calls that the program itself never makes.

#include "win/testing.h"
#include "win/testing/test_person.h"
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
    ::HWND real = win32::RealWindow(window);
    ::RECT r{};
    ::GetWindowRect(real, &r);
    const UINT dpi = win32::DpiOf(real);
    return POINT{win32::ToClient(r.left, dpi), win32::ToClient(r.top, dpi)};
}

void MoveLikeAPerson(HWND window, int x, int y) {
    // What a drag of the caption ends with: the system moves the window, the program hears of it.
    ::HWND real = win32::RealWindow(window);
    const UINT dpi = win32::DpiOf(real);
    ::SetWindowPos(real, nullptr, win32::ToDevice(x, dpi), win32::ToDevice(y, dpi), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

struct Children {
    ::HWND parent;
    std::vector<ChildWindow> found;
};

// The program's pixels a rectangle of the screen's falls in, as GetClientRect counts the
// parent's: the same rounding on both keeps what lies inside the client area inside it.
RECT HeldPixels(const ::RECT& r, UINT dpi) {
    const auto d = static_cast<int>(dpi);
    const auto down = [d](int v) {
        const int scaled = v * static_cast<int>(win32::kPlainDpi);
        return scaled >= 0 ? scaled / d : -((-scaled + d - 1) / d);
    };
    return RECT{down(r.left), down(r.top), down(r.right), down(r.bottom)};
}

BOOL CALLBACK NoteChild(::HWND child, ::LPARAM context) {
    auto& children = *reinterpret_cast<Children*>(context);
    if (::GetParent(child) != children.parent) return TRUE;
    ::RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, children.parent, reinterpret_cast<::POINT*>(&r), 2);
    children.found.push_back({win32::OurWindow(child), static_cast<WORD>(::GetDlgCtrlID(child)),
                              HeldPixels(r, win32::DpiOf(child))});
    return TRUE;
}

}  // namespace

std::vector<ChildWindow> ChildWindows(HWND parent) {
    Children children{win32::RealWindow(parent), {}};
    if (children.parent)
        ::EnumChildWindows(children.parent, NoteChild, reinterpret_cast<::LPARAM>(&children));
    return children.found;
}

int ControlTextWidth(HWND control, const std::string& text) {
    ::HWND real = win32::RealWindow(control);
    if (!real) return 0;
    ::HDC dc = ::GetDC(real);
    auto font = reinterpret_cast<::HFONT>(::SendMessageA(real, WM_GETFONT, 0, 0));
    ::HGDIOBJ before = font ? ::SelectObject(dc, font) : nullptr;
    ::SIZE size{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (before) ::SelectObject(dc, before);
    ::ReleaseDC(real, dc);
    return win32::ToClient(size.cx, win32::DpiOf(real));
}

void ForceBaseUnits(int bx, int by) {
    CurrentPerson().baseUnits = MAKELONG(static_cast<WORD>(bx), static_cast<WORD>(by));
}

}  // namespace win::testing
