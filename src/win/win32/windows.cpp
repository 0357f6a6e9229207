// Window classes and windows: the program's procedures are reached through one real window
// procedure that gives them the real messages as ours; the frame the system draws is kept out
// of every size and place the program sees; and the messages every window answers
// (DefWindowProc, SendMessage).

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "win/win.h"
#include "win/win32/backend.h"

namespace win::win32 {

namespace {

std::string Lower(const char* s) {
    std::string out = s ? s : "";
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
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

}  // namespace

Kind KindOf(::HWND real) {
    const WORD h = P().windows.Find(real);
    const auto it = P().windowInfo.find(h);
    return it == P().windowInfo.end() ? Kind::Other : it->second.kind;
}

namespace {

// The real window's frame around what a window of ours is. A top-level window of ours is its
// menu bar and client area, of the size the program gives, as on every platform of ours; the
// place the program gives a window of a class of ours is its frame's top-left corner, as the
// system places every window and as a person's drag leaves it. A list box of ours is its
// lines, as many font lines tall as the program made it, with its border around them. The
// frame's edges are offsets from that area (left and top at or below 0), in the screen's
// pixels at the window's DPI; other windows have none.
::RECT FrameOf(DWORD style, DWORD exStyle, Kind kind, UINT dpi) {
    ::RECT r{0, 0, 0, 0};
    if ((style & WS_CHILD) == 0 || kind == Kind::Listbox)
        AdjustForDpi(&r, style, false, exStyle, dpi);
    if ((style & WS_CHILD) == 0 && kind == Kind::Program) {
        r.right -= r.left;
        r.bottom -= r.top;
        r.left = r.top = 0;
    }
    return r;
}
::RECT FrameOf(::HWND real) {
    return FrameOf(static_cast<DWORD>(GetWindowLongPtrA(real, GWL_STYLE)),
                   static_cast<DWORD>(GetWindowLongPtrA(real, GWL_EXSTYLE)), KindOf(real),
                   DpiOf(real));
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

// A place the program gives (x, y, width, height, in its pixels) as the real window's, frame
// and all, at a DPI: each edge is scaled, so that windows side by side stay so.
::RECT RealPlace(const RECT& placed, const ::RECT& frame, UINT dpi) {
    const int left = ToDevice(placed.left, dpi);
    const int top = ToDevice(placed.top, dpi);
    int x = left;
    int y = top;
    int width = ToDevice(placed.left + placed.right, dpi) - left;
    int height = ToDevice(placed.top + placed.bottom, dpi) - top;
    AddFrame(frame, &x, &y, &width, &height);
    return ::RECT{x, y, width, height};
}

BOOL Place(::HWND real, const RECT& placed, BOOL repaint) {
    const ::RECT r = RealPlace(placed, FrameOf(real), DpiOf(real));
    return ::MoveWindow(real, r.left, r.top, r.right, r.bottom, repaint);
}

// The controls the program made draw in the system font of their DPI.
void SetControlFont(::HWND real, Kind kind, UINT dpi, BOOL redraw) {
    if (kind != Kind::Static && kind != Kind::Listbox) return;
    if (::HFONT font = SystemFontAt(dpi))
        ::SendMessageA(real, WM_SETFONT, reinterpret_cast<::WPARAM>(font), redraw);
}

// A window of ours moved to a screen of another DPI: it takes the place the system suggests,
// its controls are placed again and drawn in that DPI's pixels. The program's pixels do not
// change, so the program has nothing to lay out again.
void FollowDpi(::HWND real, UINT dpi, const ::RECT& suggested) {
    ::SetWindowPos(real, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (::HWND c = ::GetWindow(real, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        const WindowInfo* info = InfoOf(OurWindow(c));
        if (!info || !info->placed) continue;
        SetControlFont(c, info->kind, dpi, FALSE);
        Place(c, *info->placed, FALSE);
    }
    ::InvalidateRect(real, nullptr, TRUE);
}

}  // namespace

bool IsTopLevelReal(::HWND real) {
    return (GetWindowLongPtrA(real, GWL_STYLE) & WS_CHILD) == 0;
}

namespace {

// A top-level window keeps room for a menu bar even without a menu: the band a menu bar takes.
int MenuBand(::HWND real) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(real, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(real, GWL_EXSTYLE));
    ::RECT with{0, 0, 0, 0};
    ::RECT without{0, 0, 0, 0};
    const UINT dpi = DpiOf(real);
    AdjustForDpi(&with, style, true, exStyle, dpi);
    AdjustForDpi(&without, style, false, exStyle, dpi);
    return without.top - with.top;
}
bool KeepsMenuBand(::HWND real) {
    return IsTopLevelReal(real) && ::GetMenu(real) == nullptr;
}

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

}  // namespace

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

::LRESULT CALLBACK ProgramWindowProc(::HWND hwnd, UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
    Platform* p = Running();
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
    if (IsColourChange(msg, wParam, lParam) && IsTopLevelReal(hwnd)) {
        FollowSystemColours();
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    if (::LRESULT object = 0;
        msg == WM_GETOBJECT && AnswerGetObject(hwnd, wParam, lParam, &object)) {
        return object;
    }
    if (msg == WM_DPICHANGED && IsTopLevelReal(hwnd)) {
        FollowDpi(hwnd, HIWORD(wParam), *reinterpret_cast<const ::RECT*>(lParam));
        return 0;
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
    // A list box keeps the height it is given, whole lines or not.
    if (kind == Kind::Listbox) style |= LBS_NOINTEGRALHEIGHT;
    // A window's DPI is its screen's: a child's its parent's, a new top-level window's the
    // system's until it is shown where it goes.
    const UINT dpi = realParent ? DpiOf(realParent) : SystemDpi();
    const RECT placed{x, y, width, height};
    const ::RECT at = RealPlace(placed, FrameOf(style, 0, kind, dpi), dpi);
    // The handle is kept for the window before it exists: its first messages carry it.
    if (kind == Kind::Program) {
        const WORD reserved = p.windows.Reserve();
        if (!reserved) return HWND{};
        WindowInfo& info = p.windowInfo[reserved];
        info = WindowInfo{};
        info.kind = Kind::Program;
        info.proc = cls->second.proc;
        p.creating.push_back(reserved);
    }
    ::HWND real =
        CreateWindowExA(0, realClass, windowName ? windowName : "", style, at.left, at.top,
                        at.right, at.bottom, realParent, menu, p.instance, nullptr);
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
        SetControlFont(real, kind, DpiOf(real), FALSE);
        DescribeControl(real, kind);
    }
    p.windowInfo[handle].placed = placed;
    if (DpiOf(real) != dpi) Place(real, placed, FALSE);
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

BOOL win32::IsWindow(HWND hwnd) {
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
    const RECT placed{x, y, width, height};
    if (!Place(real, placed, repaint)) return FALSE;
    if (WindowInfo* info = InfoOf(hwnd)) info->placed = placed;
    // Repainted means all of it, not only what the move uncovered.
    if (repaint) ::InvalidateRect(real, nullptr, TRUE);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    ::HWND real = RealWindow(hwnd);
    ::RECT r{};
    if (!real || !rect || !::GetClientRect(real, &r)) return FALSE;
    // The program's pixels the area holds whole.
    const auto dpi = static_cast<int>(DpiOf(real));
    *rect = RECT{0, 0, r.right * static_cast<int>(kPlainDpi) / dpi,
                 r.bottom * static_cast<int>(kPlainDpi) / dpi};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    ::HWND real = RealWindow(hwnd);
    ::RECT r{};
    if (!real || !rect || !::GetWindowRect(real, &r)) return FALSE;
    RemoveFrame(FrameOf(real), &r);
    *rect = ToClient(r, DpiOf(real));
    return TRUE;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    ::HWND real = RealWindow(hwnd);
    return real ? SetWindowTextA(real, text ? text : "") : FALSE;
}

int win32::GetWindowText(HWND hwnd, char* buffer, int size) {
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

HWND win32::GetParent(HWND hwnd) {
    ::HWND real = RealWindow(hwnd);
    if (!real) return HWND{};
    return OurWindow(IsTopLevelReal(real) ? GetWindow(real, GW_OWNER) : ::GetParent(real));
}

BOOL win32::InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    ::HWND real = RealWindow(hwnd);
    if (!real) return FALSE;
    if (!rect) return ::InvalidateRect(real, nullptr, erase);
    const ::RECT r = ToDevice(*rect, DpiOf(real));
    return ::InvalidateRect(real, &r, erase);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    ::HWND real = RealWindow(hwnd);
    return real ? ::EnableWindow(real, enable) : FALSE;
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
            const auto capacity = static_cast<std::int64_t>(P().ListboxCapacity());
            const std::int64_t count = SendMessageA(real, LB_GETCOUNT, 0, 0);
            const std::int64_t asked = std::clamp<std::int64_t>(capacity - count, 0, lines);
            const ::LRESULT room =
                SendMessageA(real, r.message, static_cast<::WPARAM>(asked), r.lParam);
            if (room < 0) return static_cast<LRESULT>(room);
            // Wine's list box gives back the room it does not use yet at the next line put in,
            // and then grows a few lines at a time: its answer is not kept as the room, so that
            // the doubling below goes on growing it from the lines there are.
            P().listboxRoom[real] = count;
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
    const bool line = info && info->kind == Kind::Listbox &&
                      (r.message == LB_ADDSTRING || r.message == LB_INSERTSTRING);
    std::int64_t count = 0;
    if (line) {
        Platform& p = P();
        count = info->filling && info->fillingCount >= 0
                    ? info->fillingCount
                    : static_cast<std::int64_t>(SendMessageA(real, LB_GETCOUNT, 0, 0));
        const auto index = static_cast<std::int64_t>(static_cast<std::int32_t>(wParam));
        // An index past the end is refused as such, with no report of room.
        const bool placeable = r.message == LB_ADDSTRING || (index >= -1 && index <= count);
        // A list box holds as many lines as on every platform of ours; a test may set it fewer.
        const std::size_t capacity = p.ListboxCapacity();
        if (placeable && static_cast<std::size_t>(count) >= capacity) {
            NoteFilling(hwnd, real, LB_GETCOUNT);
            SendMessageA(::GetParent(real), WM_COMMAND,
                         MAKEWPARAM(::GetDlgCtrlID(real), LBN_ERRSPACE),
                         reinterpret_cast<::LPARAM>(real));
            return LB_ERRSPACE;
        }
        if (placeable) NoteListboxEdit(hwnd, real);
        // The room grows in doubling steps, so that a long fill moves the lines a few times
        // rather than every few lines. Room answered beyond what was asked may be given back
        // at the next line (Wine's is), so the next step comes when the asked room is used.
        std::int64_t& room = p.listboxRoom[real];
        if (placeable && count >= room) {
            const std::int64_t asked = std::max<std::int64_t>(count, 64);
            const ::LRESULT grown =
                SendMessageA(real, LB_INITSTORAGE, static_cast<::WPARAM>(asked), 0);
            room = grown > count ? std::min<std::int64_t>(grown, count + asked) : count + 1;
        }
    }
    const ::LRESULT answer =
        line ? SendToControlsOwn(real, r.message, r.wParam, reinterpret_cast<::LPARAM>(text))
             : SendMessageA(real, r.message, r.wParam, reinterpret_cast<::LPARAM>(text));
    // Asked again after the line went in: the list box's parent may have been told of it.
    if (WindowInfo* now = line ? InfoOf(hwnd) : nullptr; now && now->filling)
        now->fillingCount = answer >= 0 ? count + 1 : -1;
    return static_cast<LRESULT>(answer);
}

}  // namespace

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, char* buffer) {
    return SendMessage(hwnd, msg, wParam, static_cast<const char*>(buffer));
}

}  // namespace win
