// Windows, classes, the queue and the entry point: the program's procedures are reached
// through one real window procedure that turns the real messages into ours.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "win/entry.h"
#include "win/win.h"
#include "win/win32/backend.h"

namespace win::win32 {

namespace {

Platform* running = nullptr;

std::string Lower(const char* s) {
    std::string out = s ? s : "";
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

constexpr WORD Lo(std::uint64_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD Hi(std::uint64_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr LPARAM Long(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}

Kind KindOfReal(::HWND real) {
    char name[32] = "";
    GetClassNameA(real, name, sizeof name);
    const std::string lower = Lower(name);
    if (lower == "static") return Kind::Static;
    if (lower == "listbox") return Kind::Listbox;
    if (lower == "combobox") return Kind::Combo;
    if (lower == "button") return Kind::Button;
    return Kind::Other;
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

Kind KindOf(::HWND real) {
    const WORD h = P().windows.Find(real);
    const auto it = P().windowInfo.find(h);
    return it == P().windowInfo.end() ? Kind::Other : it->second.kind;
}

// The real window's frame around what a window of ours is. A top-level window of ours is its
// menu bar and client area, of the size and at the place the program gives, as on every
// platform of ours; a list box of ours is its lines, as many font lines tall as the program
// made it, with its border around them. The frame's edges are offsets from that area (left and
// top at or below 0); other windows have none.
::RECT FrameOf(DWORD style, DWORD exStyle, Kind kind) {
    ::RECT r{0, 0, 0, 0};
    if ((style & WS_CHILD) == 0 || kind == Kind::Listbox)
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return r;
}
::RECT FrameOf(::HWND real) {
    return FrameOf(static_cast<DWORD>(GetWindowLongPtrA(real, GWL_STYLE)),
                   static_cast<DWORD>(GetWindowLongPtrA(real, GWL_EXSTYLE)), KindOf(real));
}
// Ours to the real window's rectangle (x, y, width, height) and back.
void AddFrame(const ::RECT& frame, int* x, int* y, int* width, int* height) {
    *x += frame.left;
    *y += frame.top;
    *width += frame.right - frame.left;
    *height += frame.bottom - frame.top;
}
void RemoveFrame(const ::RECT& frame, ::RECT* r) {
    r->left -= frame.left;
    r->top -= frame.top;
    r->right -= frame.right;
    r->bottom -= frame.bottom;
}
bool IsTopLevelReal(::HWND real) {
    return (GetWindowLongPtrA(real, GWL_STYLE) & WS_CHILD) == 0;
}
// A top-level window keeps room for a menu bar even without a menu: the band a menu bar takes.
int MenuBand(::HWND real) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(real, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(real, GWL_EXSTYLE));
    ::RECT with{0, 0, 0, 0};
    ::RECT without{0, 0, 0, 0};
    AdjustWindowRectEx(&with, style, TRUE, exStyle);
    AdjustWindowRectEx(&without, style, FALSE, exStyle);
    return without.top - with.top;
}
bool KeepsMenuBand(::HWND real) {
    return IsTopLevelReal(real) && ::GetMenu(real) == nullptr;
}

}  // namespace

Platform& P() {
    if (!running) {
        std::fputs("hourmill: a window call was made before the platform was made\n", stderr);
        std::abort();
    }
    return *running;
}

Platform* Running() {
    return running;
}

void Install(Platform* platform) {
    if (platform && running) {
        std::fputs("hourmill: a second platform was made while one runs\n", stderr);
        std::abort();
    }
    running = platform;
}

WORD WindowHandle(::HWND real) {
    if (real == nullptr) return 0;
    Platform& p = P();
    if (const WORD h = p.windows.Find(real)) return h;
    // Windows the system made (a dialog's controls) are taken in as they are met; those gone
    // since are let go first when the table runs full.
    if (p.windows.Items().size() > 0xF000) {
        std::vector<WORD> gone;
        for (const auto& [h, r] : p.windows.Items())
            if (!IsWindow(r)) gone.push_back(h);
        for (WORD h : gone) {
            p.windows.Remove(h);
            p.windowInfo.erase(h);
        }
    }
    const WORD h = p.windows.Add(real);
    if (h) p.windowInfo[h].kind = KindOfReal(real);
    return h;
}

HWND OurWindow(::HWND real) {
    return static_cast<HWND>(WindowHandle(real));
}

::HWND RealWindow(HWND hwnd) {
    return P().windows.Get(static_cast<WORD>(hwnd));
}

WindowInfo* InfoOf(HWND hwnd) {
    const auto it = P().windowInfo.find(static_cast<WORD>(hwnd));
    return it == P().windowInfo.end() ? nullptr : &it->second;
}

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
        case WM_DESTROY:
        case WM_MOVE:
        case WM_SIZE:
        case WM_PAINT:
        case WM_CLOSE:
        case WM_KEYDOWN:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSCHAR:
        case WM_TIMER:
        case WM_LBUTTONDOWN:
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

namespace {

// Calls the program's procedure with the real message as ours; the system's default for
// what the program does not take.
::LRESULT Deliver(WindowProc proc, WORD handle, const RealMessage& real) {
    UINT msg;
    WPARAM w;
    LPARAM l;
    const bool temporaryDc = TakesDcForDelivery(real);
    // Characters typed into a list box that offers its keys select nothing by themselves.
    if (real.message == WM_CHARTOITEM) return -2;
    if (!FromReal(real, &msg, &w, &l)) {
        return DefWindowProcA(real.hwnd, real.message, real.wParam, real.lParam);
    }
    Platform& p = P();
    p.delivering.push_back(real);
    const LRESULT answer = proc(static_cast<HWND>(handle), msg, w, l);
    p.delivering.pop_back();
    if (msg == WM_CTLCOLOR) {
        if (temporaryDc) p.dcs.Remove(static_cast<WORD>(w));
        if (answer == 0) return DefWindowProcA(real.hwnd, real.message, real.wParam, real.lParam);
        return RealBrushAnswer(answer);
    }
    return static_cast<::LRESULT>(answer);
}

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

::LRESULT CALLBACK ProgramWindowProc(::HWND hwnd, UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
    Platform* p = running;
    if (!p) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_NCCALCSIZE && KeepsMenuBand(hwnd)) {
        const ::LRESULT answer = DefWindowProcA(hwnd, msg, wParam, lParam);
        // The client rectangle comes first in both forms of the message.
        auto* client = reinterpret_cast<::RECT*>(lParam);
        client->top = std::min(client->top + MenuBand(hwnd), client->bottom);
        return answer;
    }
    if (msg == WM_NCPAINT && KeepsMenuBand(hwnd)) {
        const ::LRESULT answer = DefWindowProcA(hwnd, msg, wParam, lParam);
        // The empty band, as an empty menu bar.
        ::RECT outer;
        ::GetWindowRect(hwnd, &outer);
        ::POINT client{0, 0};
        ::ClientToScreen(hwnd, &client);
        ::RECT client0;
        ::GetClientRect(hwnd, &client0);
        const int left = client.x - outer.left;
        const int bottom = client.y - outer.top;
        const ::RECT band{left, bottom - MenuBand(hwnd), left + client0.right, bottom};
        ::HDC dc = ::GetWindowDC(hwnd);
        ::FillRect(dc, &band, GetSysColorBrush(COLOR_MENU));
        ::ReleaseDC(hwnd, dc);
        return answer;
    }
    WORD handle = p->windows.Find(hwnd);
    if (!handle && !p->creating.empty() && p->windows.Get(p->creating.back()) == nullptr) {
        // The first message of a window CreateWindow is making binds it to its handle.
        handle = p->creating.back();
        p->windows.Bind(handle, hwnd);
    }
    const auto it = p->windowInfo.find(handle);
    if (!handle || it == p->windowInfo.end() || it->second.proc == nullptr) {
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    if (::LRESULT object = 0;
        msg == WM_GETOBJECT && AnswerGetObject(hwnd, wParam, lParam, &object)) {
        return object;
    }
    const ::LRESULT answer =
        Deliver(it->second.proc, handle, RealMessage{hwnd, msg, wParam, lParam});
    if (msg == WM_NCDESTROY) {
        p->windows.Remove(handle);
        p->windowInfo.erase(handle);
    }
    // A list box that hands its keys to the program leaves them to it altogether, whatever it
    // answers: the system's list box would otherwise move to the item the answer numbers.
    if (msg == WM_VKEYTOITEM) return -2;
    return answer;
}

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

// ---- Classes and windows -------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) return 0;
    Platform& p = P();
    WNDCLASSA real{};
    real.style = wc->style;
    real.lpfnWndProc = ProgramWindowProc;
    real.cbClsExtra = wc->cbClsExtra;
    real.cbWndExtra = wc->cbWndExtra;
    real.hInstance = p.instance;
    real.hIcon = p.icons.Get(static_cast<WORD>(wc->hIcon));
    real.hCursor = p.cursors.Get(static_cast<WORD>(wc->hCursor));
    real.hbrBackground = reinterpret_cast<::HBRUSH>(static_cast<std::intptr_t>(wc->hbrBackground));
    real.lpszClassName = wc->lpszClassName;
    const ATOM atom = RegisterClassA(&real);
    if (atom == 0) return 0;
    p.classes[Lower(wc->lpszClassName)] =
        ClassInfo{wc->lpfnWndProc, wc->lpszMenuName ? wc->lpszMenuName : ""};
    return atom;
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
    Platform& p = P();
    if (!UnregisterClassA(className, p.instance)) return FALSE;
    p.classes.erase(Lower(className));
    return TRUE;
}

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, WORD id, HINSTANCE) {
    Platform& p = P();
    const std::string name = Lower(className);
    ::HWND realParent = RealWindow(parent);
    const bool child = (style & 0x40000000u) != 0;
    ::HMENU menu = child ? reinterpret_cast<::HMENU>(static_cast<std::uintptr_t>(id)) : nullptr;
    Kind kind = Kind::Other;
    const char* realClass = className;
    if (name == "static") {
        kind = Kind::Static;
        realClass = "STATIC";
    } else if (name == "listbox") {
        kind = Kind::Listbox;
        realClass = "LISTBOX";
    }
    const auto cls = p.classes.find(name);
    if (kind == Kind::Other) {
        if (cls == p.classes.end()) return HWND{};
        kind = Kind::Program;
        if (!child && !cls->second.menuName.empty()) menu = BuildMenu(cls->second.menuName);
    }
    int realX = x;
    int realY = y;
    int realWidth = width;
    int realHeight = height;
    // A list box keeps the height it is given, whole lines or not.
    if (kind == Kind::Listbox) style |= LBS_NOINTEGRALHEIGHT;
    AddFrame(FrameOf(style, 0, kind), &realX, &realY, &realWidth, &realHeight);
    // The handle is kept for the window before it exists: its first messages carry it.
    if (kind == Kind::Program) {
        const WORD reserved = p.windows.Reserve();
        if (!reserved) return HWND{};
        p.windowInfo[reserved] = WindowInfo{Kind::Program, cls->second.proc, nullptr, {}};
        p.creating.push_back(reserved);
    }
    ::HWND real = CreateWindowExA(0, realClass, windowName ? windowName : "", style, realX, realY,
                                  realWidth, realHeight, realParent, menu, p.instance, nullptr);
    WORD handle = 0;
    if (kind == Kind::Program) {
        handle = p.creating.back();
        p.creating.pop_back();
        if (!real) {
            if (p.windows.Get(handle) == nullptr) {
                p.windows.Remove(handle);
                p.windowInfo.erase(handle);
            }
            if (menu) DestroyMenu(menu);
            return HWND{};
        }
    } else {
        if (!real) return HWND{};
        handle = WindowHandle(real);
        p.windowInfo[handle].kind = kind;
        DescribeControl(real, kind);
    }
    return static_cast<HWND>(handle);
}

BOOL DestroyWindow(HWND hwnd) {
    ::HWND real = RealWindow(hwnd);
    if (!real) return FALSE;
    const BOOL done = ::DestroyWindow(real);
    // Windows of the system's classes have no procedure of ours to see them go.
    Platform& p = P();
    std::vector<WORD> gone;
    for (const auto& [h, r] : p.windows.Items())
        if (!IsWindow(r)) gone.push_back(h);
    for (WORD h : gone) {
        p.windows.Remove(h);
        p.windowInfo.erase(h);
    }
    std::erase_if(p.selectionBefore, [](const auto& entry) { return !::IsWindow(entry.first); });
    std::erase_if(p.listboxRoom, [](const auto& entry) { return !::IsWindow(entry.first); });
    return done;
}

BOOL IsWindow(HWND hwnd) {
    ::HWND real = RealWindow(hwnd);
    return real != nullptr && ::IsWindow(real);
}

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    ::HWND real = RealWindow(hwnd);
    return real ? ::ShowWindow(real, cmdShow) : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    ::HWND real = RealWindow(hwnd);
    if (!real) return FALSE;
    AddFrame(FrameOf(real), &x, &y, &width, &height);
    if (!::MoveWindow(real, x, y, width, height, repaint)) return FALSE;
    // Repainted means all of it, not only what the move uncovered.
    if (repaint) ::InvalidateRect(real, nullptr, TRUE);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    ::HWND real = RealWindow(hwnd);
    ::RECT r{};
    if (!real || !rect || !::GetClientRect(real, &r)) return FALSE;
    *rect = RECT{r.left, r.top, r.right, r.bottom};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    ::HWND real = RealWindow(hwnd);
    ::RECT r{};
    if (!real || !rect || !::GetWindowRect(real, &r)) return FALSE;
    RemoveFrame(FrameOf(real), &r);
    *rect = RECT{r.left, r.top, r.right, r.bottom};
    return TRUE;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    ::HWND real = RealWindow(dialog);
    return real ? SetDlgItemTextA(real, id, text ? text : "") : FALSE;
}

WORD GetWindowWord(HWND hwnd, int index) {
    ::HWND real = RealWindow(hwnd);
    if (!real || index != GWW_ID || IsTopLevelReal(real)) return 0;
    return static_cast<WORD>(GetDlgCtrlID(real));
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    ::HWND real = RealWindow(hwnd);
    return real ? SetWindowTextA(real, text ? text : "") : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    ::HWND real = RealWindow(hwnd);
    if (!real || !buffer || size <= 0) return 0;
    return GetWindowTextA(real, buffer, size);
}

HWND SetFocus(HWND hwnd) {
    return OurWindow(::SetFocus(RealWindow(hwnd)));
}

HWND GetFocus() {
    return OurWindow(::GetFocus());
}

HWND GetParent(HWND hwnd) {
    ::HWND real = RealWindow(hwnd);
    if (!real) return HWND{};
    return OurWindow(IsTopLevelReal(real) ? GetWindow(real, GW_OWNER) : ::GetParent(real));
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    ::HWND real = RealWindow(hwnd);
    if (!real) return FALSE;
    if (!rect) return ::InvalidateRect(real, nullptr, erase);
    const ::RECT r{rect->left, rect->top, rect->right, rect->bottom};
    return ::InvalidateRect(real, &r, erase);
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Platform& p = P();
    ::HWND real = RealWindow(hwnd);
    if (!real) return 0;
    if (msg == WM_CTLCOLOR) {
        // A control of a window is drawn in the window's own colours, a scroll bar in its own.
        if (HIWORD(lParam) == CTLCOLOR_SCROLLBAR) {
            return static_cast<LRESULT>(p.brushes.Add(GetSysColorBrush(COLOR_SCROLLBAR)));
        }
        ::HDC dc = p.dcs.Get(LOWORD(wParam));
        ::SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        ::SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return static_cast<LRESULT>(p.brushes.Add(GetSysColorBrush(COLOR_WINDOW)));
    }
    if (!p.delivering.empty()) {
        const RealMessage& d = p.delivering.back();
        UINT m;
        WPARAM w;
        LPARAM l;
        // The message being delivered goes on with its real parameters, which ours may not
        // hold whole (a pointer, a 64-bit handle).
        if (d.hwnd == real && FromReal(d, &m, &w, &l) && m == msg && w == wParam && l == lParam) {
            return static_cast<LRESULT>(DefWindowProcA(real, d.message, d.wParam, d.lParam));
        }
    }
    const RealMessage r = ToReal(real, msg, wParam, lParam);
    return static_cast<LRESULT>(DefWindowProcA(real, r.message, r.wParam, r.lParam));
}

namespace {

void EndFilling(::HWND real, WindowInfo& info) {
    info.filling = false;
    ::SendMessageA(real, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(real, nullptr, TRUE);
}

// A list box filled line by line would draw itself and its scroll bar for every line, which
// takes the system minutes for a long Tape; it is drawn when the filling ends (lines put in
// or taken out are all part of it).
void NoteFilling(HWND hwnd, ::HWND real, UINT message) {
    WindowInfo* info = InfoOf(hwnd);
    if (!info || info->kind != Kind::Listbox) return;
    if (message == LB_INITSTORAGE) {
        if (!info->filling) ::SendMessageA(real, WM_SETREDRAW, FALSE, 0);
        info->filling = true;
    } else if (info->filling && message != LB_INSERTSTRING && message != LB_ADDSTRING &&
               message != LB_DELETESTRING) {
        EndFilling(real, *info);
    }
}

// Lines given to a list box one by one, many in one turn of the queue, are filled in as well.
void NoteListboxEdit(HWND hwnd, ::HWND real) {
    constexpr int kEditsBeforeFilling = 64;
    WindowInfo* info = InfoOf(hwnd);
    if (!info || info->filling || ++P().listboxEdits[real] < kEditsBeforeFilling) return;
    ::SendMessageA(real, WM_SETREDRAW, FALSE, 0);
    info->filling = true;
}

}  // namespace

void win32::EndAllFilling() {
    P().listboxEdits.clear();
    for (auto& [handle, info] : P().windowInfo) {
        if (!info.filling) continue;
        if (::HWND real = RealWindow(static_cast<HWND>(handle))) {
            EndFilling(real, info);
        } else {
            info.filling = false;
        }
    }
}

void win32::NoteComboSelection(::HWND combo) {
    if (WindowInfo* info = InfoOf(OurWindow(combo)); info && info->kind == Kind::Combo)
        info->comboSelection = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
}

namespace {

LRESULT SendToReal(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendTextToReal(HWND hwnd, UINT msg, WPARAM wParam, const char* text);

}  // namespace

// What the program does to a drop-down list is no person's choice: the selection it leaves is
// the one the program knows.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT answer = SendToReal(hwnd, msg, wParam, lParam);
    if (::HWND real = RealWindow(hwnd); real && KindOf(real) == Kind::Combo)
        win32::NoteComboSelection(real);
    return answer;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, const char* text) {
    const LRESULT answer = SendTextToReal(hwnd, msg, wParam, text);
    if (::HWND real = RealWindow(hwnd); real && KindOf(real) == Kind::Combo)
        win32::NoteComboSelection(real);
    return answer;
}

namespace {

LRESULT SendToReal(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ::HWND real = RealWindow(hwnd);
    if (!real) return 0;
    const RealMessage r = ToReal(real, msg, wParam, lParam);
    NoteFilling(hwnd, real, r.message);
    // Selecting a line a list box does not have leaves it with none, where the system's list
    // box would keep the old selection.
    if (r.message == LB_SETCURSEL && static_cast<int>(r.wParam) != -1) {
        const WindowInfo* info = InfoOf(hwnd);
        const auto count = static_cast<int>(SendMessageA(real, LB_GETCOUNT, 0, 0));
        const auto index = static_cast<int>(r.wParam);
        if (info && info->kind == Kind::Listbox && (index < 0 || index >= count)) {
            SendMessageA(real, LB_SETCURSEL, static_cast<::WPARAM>(-1), 0);
            return LB_ERR;
        }
    }
    // The same for a drop-down list; and emptying one is CB_OKAY, as it always was.
    if (r.message == CB_SETCURSEL && static_cast<int>(r.wParam) != -1 &&
        KindOf(real) == Kind::Combo) {
        const auto count = static_cast<int>(SendMessageA(real, CB_GETCOUNT, 0, 0));
        const auto index = static_cast<int>(r.wParam);
        if (index < 0 || index >= count) {
            SendMessageA(real, CB_SETCURSEL, static_cast<::WPARAM>(-1), 0);
            return CB_ERR;
        }
    }
    if (r.message == CB_RESETCONTENT && KindOf(real) == Kind::Combo) {
        SendMessageA(real, CB_RESETCONTENT, 0, 0);
        return CB_OKAY;
    }
    // Room asked for fewer than no lines is refused; the system's answer of room rounds up to
    // its own steps, ours is the lines asked for (within a test's limit).
    if (r.message == LB_INITSTORAGE) {
        const WindowInfo* info = InfoOf(hwnd);
        if (info && info->kind == Kind::Listbox) {
            const auto lines = static_cast<std::int32_t>(wParam);
            if (lines < 0) return LB_ERRSPACE;
            // No more room is taken than the lines a list box may hold.
            const auto capacity =
                static_cast<std::int64_t>(P().standIns.listboxCapacity.value_or(kListboxCapacity));
            const std::int64_t count = SendMessageA(real, LB_GETCOUNT, 0, 0);
            const std::int64_t asked = std::clamp<std::int64_t>(capacity - count, 0, lines);
            const ::LRESULT room =
                SendMessageA(real, r.message, static_cast<::WPARAM>(asked), r.lParam);
            if (room < 0) return static_cast<LRESULT>(room);
            P().listboxRoom[real] = room;
            return static_cast<LRESULT>(
                std::min<std::int64_t>({count + lines, capacity, static_cast<std::int64_t>(room)}));
        }
    }
    // Emptied, a list box gives its room back.
    if (r.message == LB_RESETCONTENT) P().listboxRoom.erase(real);
    return static_cast<LRESULT>(SendMessageA(real, r.message, r.wParam, r.lParam));
}

LRESULT SendTextToReal(HWND hwnd, UINT msg, WPARAM wParam, const char* text) {
    ::HWND real = RealWindow(hwnd);
    if (!real) return 0;
    const RealMessage r = ToReal(real, msg, wParam, 0);
    NoteFilling(hwnd, real, r.message);
    // A drop-down list holds as many entries as a 16-bit index counts; the system's takes more.
    if ((r.message == CB_ADDSTRING || r.message == CB_INSERTSTRING) &&
        KindOf(real) == Kind::Combo && SendMessageA(real, CB_GETCOUNT, 0, 0) >= kComboBoxCapacity) {
        return CB_ERRSPACE;
    }
    const WindowInfo* info = InfoOf(hwnd);
    if (info && info->kind == Kind::Listbox &&
        (r.message == LB_ADDSTRING || r.message == LB_INSERTSTRING)) {
        Platform& p = P();
        const auto count = static_cast<std::int64_t>(SendMessageA(real, LB_GETCOUNT, 0, 0));
        const auto index = static_cast<std::int64_t>(static_cast<std::int32_t>(wParam));
        // An index past the end is refused as such, with no report of room.
        const bool placeable = r.message == LB_ADDSTRING || (index >= -1 && index <= count);
        // A list box holds as many lines as on every platform of ours; a test may set it fewer.
        const std::size_t capacity = p.standIns.listboxCapacity.value_or(kListboxCapacity);
        if (placeable && static_cast<std::size_t>(count) >= capacity) {
            NoteFilling(hwnd, real, LB_GETCOUNT);
            SendMessageA(::GetParent(real), WM_COMMAND,
                         MAKEWPARAM(::GetDlgCtrlID(real), LBN_ERRSPACE),
                         reinterpret_cast<::LPARAM>(real));
            return LB_ERRSPACE;
        }
        if (placeable) NoteListboxEdit(hwnd, real);
        // The room grows in doubling steps, so that a long fill moves the lines a few times
        // rather than every few lines.
        std::int64_t& room = p.listboxRoom[real];
        if (placeable && count >= room) {
            const ::LRESULT grown = SendMessageA(
                real, LB_INITSTORAGE, static_cast<::WPARAM>(std::max<std::int64_t>(count, 64)), 0);
            room = grown > count ? grown : count + 1;
        }
    }
    return static_cast<LRESULT>(
        SendMessageA(real, r.message, r.wParam, reinterpret_cast<::LPARAM>(text)));
}

}  // namespace

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, char* buffer) {
    return SendMessage(hwnd, msg, wParam, static_cast<const char*>(buffer));
}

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

// ---- The entry point -----------------------------------------------------------------------

int RunProgram(int, char**, const char* cmdLine, WinMainProc winMain) {
    Platform platform;
    platform.instance = GetModuleHandleA(nullptr);
    Install(&platform);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
    const int code = winMain(static_cast<HINSTANCE>(1), HINSTANCE{}, cmdLine ? cmdLine : "", show);
    Install(nullptr);
    return code;
}

}  // namespace win
