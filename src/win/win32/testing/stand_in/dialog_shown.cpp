// The next dialog, handed to the test once its modal loop runs: the dialog's first message
// is seen through a hook on the test's thread, and a timer of the thread's own fires inside
// the system's modal loop. Built only while no hook of the dialogs' own provides this.

#include <functional>
#include <utility>

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"

namespace win::testing {

namespace {

std::function<void(HWND)> pending;
HHOOK hook = nullptr;
::HWND shown = nullptr;

void CALLBACK Fire(::HWND, ::UINT, UINT_PTR id, ::DWORD) {
    ::KillTimer(nullptr, id);
    std::function<void(HWND)> action = std::move(pending);
    pending = nullptr;
    if (action && ::IsWindow(shown)) action(win32::OurWindow(shown));
}

::LRESULT CALLBACK Watch(int code, ::WPARAM wParam, ::LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_INITDIALOG && pending) {
        shown = sent->hwnd;
        UnhookWindowsHookEx(hook);
        hook = nullptr;
        ::SetTimer(nullptr, 0, 0, Fire);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void WhenDialogShown(std::function<void(HWND dialog)> action) {
    pending = std::move(action);
    if (!hook) hook = SetWindowsHookExA(WH_CALLWNDPROCRET, Watch, nullptr, GetCurrentThreadId());
}

}  // namespace win::testing
