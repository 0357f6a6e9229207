// The program's queue is the system's: taking a message gives it as ours, and dispatching one
// gives the system back the real one. Timers are the system's too.

#include "win/win.h"
#include "win/win32/backend.h"

namespace win::win32 {

namespace {

void TakeMessage(const ::MSG& m, MSG* out) {
    Platform& p = P();
    MSG ours;
    ours.hwnd = OurWindow(m.hwnd);
    UINT msg;
    WPARAM w;
    LPARAM l;
    const RealMessage real{m.hwnd, m.message, m.wParam, m.lParam};
    if ((m.message == WM_LBUTTONDOWN || m.message == WM_KEYDOWN) && KindOf(m.hwnd) == Kind::Listbox)
        p.selectionBefore[m.hwnd] = SendMessageA(m.hwnd, LB_GETCURSEL, 0, 0);
    const bool temporaryDc = TakesDcForDelivery(real);
    FromReal(real, &msg, &w, &l);
    if (msg == WM_CTLCOLOR && temporaryDc) p.dcs.Remove(static_cast<WORD>(w));
    ours.message = msg;
    ours.wParam = w;
    ours.lParam = l;
    ours.time = m.time;
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN || m.message == WM_CHAR ||
        m.message == WM_SYSCHAR) {
        WORD state = 0;
        if (GetKeyState(VK_SHIFT) < 0) state |= FSHIFT;
        if (GetKeyState(VK_CONTROL) < 0) state |= FCONTROL;
        if (GetKeyState(VK_MENU) < 0) state |= FALT;
        ours.keyState = state;
    }
    p.lastReal = m;
    p.lastOurs = ours;
    *out = ours;
}

}  // namespace

}  // namespace win::win32

namespace win {

using namespace win32;

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ::HWND real = RealWindow(hwnd);
    const RealMessage r = ToReal(real, msg, wParam, lParam);
    return PostMessageA(real, r.message, r.wParam, r.lParam);
}

void PostQuitMessage(int exitCode) {
    ::PostQuitMessage(exitCode);
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    EndAllFilling();
    ::MSG m{};
    const BOOL got = GetMessageA(&m, RealWindow(hwnd), filterMin, filterMax);
    if (got == -1) {
        // No queue to wait on is as good as the end.
        msg->message = WM_QUIT;
        msg->wParam = 1;
        return FALSE;
    }
    TakeMessage(m, msg);
    return got;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    EndAllFilling();
    ::MSG m{};
    if (!PeekMessageA(&m, RealWindow(hwnd), filterMin, filterMax, removeMsg)) return FALSE;
    TakeMessage(m, msg);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    const ::MSG m = RealMsg(*msg);
    // Characters come from the keyboard's keys only: a key the program posted itself (it has
    // no repeat count) types nothing.
    if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && LOWORD(m.lParam) == 0)
        return FALSE;
    return ::TranslateMessage(&m);
}

LRESULT DispatchMessage(const MSG* msg) {
    const ::MSG m = RealMsg(*msg);
    return static_cast<LRESULT>(DispatchMessageA(&m));
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, void*) {
    ::HWND real = RealWindow(hwnd);
    if (!real) return 0;
    return static_cast<UINT>(::SetTimer(real, id, elapseMs, nullptr));
}

BOOL KillTimer(HWND hwnd, UINT id) {
    ::HWND real = RealWindow(hwnd);
    return real ? ::KillTimer(real, id) : FALSE;
}

}  // namespace win
