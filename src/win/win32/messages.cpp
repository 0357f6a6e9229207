// Our messages and the real ones: the parameters whose packing differs (a window, a context or
// a menu in a 16-bit handle, two words in one parameter), and the control messages, numbered
// from WM_USER in ours and from bases of their own in the system's.

#include <cstdint>

#include "win/win.h"
#include "win/win32/backend.h"

namespace win::win32 {

namespace {

constexpr WORD Lo(std::uint64_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD Hi(std::uint64_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr LPARAM Long(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}

// Our control messages are numbered from WM_USER in each control's own series; the real ones
// keep each series' order from a base of their own: list boxes LB_ADDSTRING (1) .. LB_INITSTORAGE
// (41) from 0x017F, drop-down lists CB_ADDSTRING (3) .. CB_GETDROPPEDSTATE (23) from 0x0140, check
// boxes BM_GETCHECK (0) and BM_SETCHECK (1) from 0x00F0.
struct ControlSeries {
    Kind kind;
    UINT first, last;  // ours, from WM_USER
    UINT realBase;
};
constexpr ControlSeries kSeries[] = {
    {Kind::Listbox, 1, 41, 0x017F},
    {Kind::Combo, 3, 23, 0x0140},
    {Kind::Button, 0, 1, 0x00F0},
};

}  // namespace

RealMessage ToReal(::HWND target, UINT msg, WPARAM wParam, LPARAM lParam) {
    RealMessage r{target, msg, wParam, lParam};
    switch (msg) {
        case WM_COMMAND:
            r.wParam = MAKEWPARAM(Lo(wParam), Hi(static_cast<DWORD>(lParam)));
            r.lParam = reinterpret_cast<::LPARAM>(RealWindow(static_cast<HWND>(Lo(lParam))));
            break;
        case WM_VKEYTOITEM:
            r.wParam = MAKEWPARAM(Lo(wParam), Hi(static_cast<DWORD>(lParam)));
            r.lParam = reinterpret_cast<::LPARAM>(RealWindow(static_cast<HWND>(Lo(lParam))));
            break;
        case WM_VSCROLL:
            r.wParam = MAKEWPARAM(Lo(wParam), Lo(lParam));
            r.lParam = reinterpret_cast<::LPARAM>(
                RealWindow(static_cast<HWND>(Hi(static_cast<DWORD>(lParam)))));
            break;
        case WM_CTLCOLOR:  // one real message for each kind of control
            r.message = WM_CTLCOLORMSGBOX + Hi(static_cast<DWORD>(lParam));
            r.wParam = reinterpret_cast<::WPARAM>(P().dcs.Get(Lo(wParam)));
            r.lParam = reinterpret_cast<::LPARAM>(RealWindow(static_cast<HWND>(Lo(lParam))));
            break;
        case WM_INITMENU:
            r.wParam = reinterpret_cast<::WPARAM>(P().menus.Get(Lo(wParam)));
            break;
        default:
            if (msg < WM_USER || msg > WM_USER + 41) break;
            for (const ControlSeries& s : kSeries) {
                if (msg - WM_USER < s.first || msg - WM_USER > s.last || KindOf(target) != s.kind)
                    continue;
                r.message = s.realBase + (msg - WM_USER);
                // Indices are signed: -1 stays -1 in a 64-bit parameter.
                r.wParam = static_cast<::WPARAM>(
                    static_cast<std::int64_t>(static_cast<std::int32_t>(wParam)));
            }
            break;
    }
    return r;
}

bool FromReal(const RealMessage& real, UINT* msg, WPARAM* wParam, LPARAM* lParam) {
    const ::WPARAM w = real.wParam;
    const ::LPARAM l = real.lParam;
    *msg = real.message;
    *wParam = static_cast<WPARAM>(w);
    *lParam = static_cast<LPARAM>(l);
    switch (real.message) {
        case WM_CREATE:
            *lParam = 0;
            return true;
        // Places and sizes in the program's pixels.
        case WM_MOVE:
        case WM_SIZE:
        case WM_LBUTTONDOWN: {
            const UINT dpi = DpiOf(real.hwnd);
            *lParam = Long(static_cast<WORD>(ToClient(static_cast<std::int16_t>(Lo(l)), dpi)),
                           static_cast<WORD>(ToClient(static_cast<std::int16_t>(Hi(l)), dpi)));
            return true;
        }
        case WM_DESTROY:
        case WM_PAINT:
        case WM_CLOSE:
        case WM_KEYDOWN:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSCHAR:
        case WM_TIMER:
            return true;
        // A key's release is the system's, but for Alt alone, which opens the menu bar.
        case WM_SYSKEYUP:
            return w == VK_MENU;
        case WM_COMMAND: {
            const WORD control = WindowHandle(reinterpret_cast<::HWND>(l));
            // A list box tells of its selection, a double click and running out of room; the
            // focus coming and going is the system's.
            if (control && KindOf(reinterpret_cast<::HWND>(l)) == Kind::Listbox) {
                if (Hi(w) == LBN_SETFOCUS || Hi(w) == LBN_KILLFOCUS || Hi(w) == LBN_SELCANCEL)
                    return false;
                // A click on the line that was selected already changes nothing.
                auto& before = P().selectionBefore;
                const auto it = before.find(reinterpret_cast<::HWND>(l));
                if (Hi(w) == LBN_SELCHANGE && it != before.end()) {
                    const ::LRESULT now = SendMessageA(it->first, LB_GETCURSEL, 0, 0);
                    const bool same = now == it->second;
                    it->second = now;
                    if (same) return false;
                }
            }
            *wParam = Lo(w);
            *lParam = Long(control, Hi(w));
            return true;
        }
        case WM_VKEYTOITEM:
            *wParam = Lo(w);
            *lParam = Long(WindowHandle(reinterpret_cast<::HWND>(l)), Hi(w));
            return true;
        case WM_VSCROLL:
            *wParam = Lo(w);
            *lParam = Long(Hi(w), WindowHandle(reinterpret_cast<::HWND>(l)));
            return true;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            *msg = WM_CTLCOLOR;
            *wParam = P().dcs.Add(reinterpret_cast<::HDC>(w));
            *lParam = Long(WindowHandle(reinterpret_cast<::HWND>(l)),
                           static_cast<WORD>(real.message - WM_CTLCOLORMSGBOX));
            return true;
        case WM_INITMENU:
            *wParam = P().menus.Add(reinterpret_cast<::HMENU>(w));
            return true;
        case WM_INITDIALOG:
            *wParam = WindowHandle(reinterpret_cast<::HWND>(w));
            *lParam = 0;
            return true;
        default:
            // The program's own messages carry only numbers.
            return real.message >= WM_USER && real.message < 0x8000;
    }
}

bool TakesDcForDelivery(const RealMessage& real) {
    return real.message >= WM_CTLCOLORMSGBOX && real.message <= WM_CTLCOLORSTATIC &&
           P().dcs.Find(reinterpret_cast<::HDC>(real.wParam)) == 0;
}

::LRESULT RealBrushAnswer(LRESULT answer) {
    return reinterpret_cast<::LRESULT>(P().brushes.Get(static_cast<WORD>(answer)));
}

::MSG RealMsg(const MSG& msg) {
    const Platform& p = P();
    if (msg.hwnd == p.lastOurs.hwnd && msg.message == p.lastOurs.message &&
        msg.wParam == p.lastOurs.wParam && msg.lParam == p.lastOurs.lParam) {
        return p.lastReal;
    }
    ::HWND target = RealWindow(msg.hwnd);
    const RealMessage r = ToReal(target, msg.message, msg.wParam, msg.lParam);
    ::MSG m{};
    m.hwnd = target;
    m.message = r.message;
    m.wParam = r.wParam;
    m.lParam = r.lParam;
    m.time = msg.time;
    return m;
}

}  // namespace win::win32
