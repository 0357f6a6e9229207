// The close box of a top-level window or dialog, clicked: what the system does with the click,
// which a disabled window never gets.

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"

namespace win::testing {

void ClickCloseBox(HWND window) {
    ::HWND real = win32::RealWindow(window);
    if (!real || !::IsWindowVisible(real) || !::IsWindowEnabled(real)) return;
    if ((GetWindowLongPtrA(real, GWL_STYLE) & WS_SYSMENU) == 0) return;
    // Heard at once, as a click is, and with it the Cancel a dialog makes of it.
    ::SendMessageA(real, WM_SYSCOMMAND, SC_CLOSE, 0);
    ::MSG m;
    while (::IsWindow(real) && ::PeekMessageA(&m, real, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        ::DispatchMessageA(&m);
}

}  // namespace win::testing
