// A person's input and what the screen shows. Keys go in as the keyboard's own input, to the
// window with the focus; clicks are the button messages of the window on top at the point.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"

namespace win::testing {

namespace {

::INPUT KeyInput(WORD vk, bool up, bool extended) {
    ::INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

// The key with the modifiers held around it, in the order a person presses them.
void SendKey(WORD vk, bool shift, bool ctrl, bool alt, bool extended) {
    std::vector<::INPUT> inputs;
    if (shift) inputs.push_back(KeyInput(VK_SHIFT, false, false));
    if (ctrl) inputs.push_back(KeyInput(VK_CONTROL, false, false));
    if (alt) inputs.push_back(KeyInput(VK_MENU, false, false));
    inputs.push_back(KeyInput(vk, false, extended));
    inputs.push_back(KeyInput(vk, true, extended));
    if (alt) inputs.push_back(KeyInput(VK_MENU, true, false));
    if (ctrl) inputs.push_back(KeyInput(VK_CONTROL, true, false));
    if (shift) inputs.push_back(KeyInput(VK_SHIFT, true, false));
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(::INPUT));
    // The keys are in the queue before the test runs it.
    ::MSG peek;
    ::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE);
}

// The deepest visible, enabled-or-not child of `parent` under a point in its client area that
// takes the mouse: one that lets it through (a static text) leaves it to the window below.
::HWND WindowAt(::HWND parent, ::POINT* point) {
    for (;;) {
        ::HWND child = ::ChildWindowFromPointEx(parent, *point, CWP_SKIPINVISIBLE);
        if (!child || child == parent) return parent;
        ::POINT screen = *point;
        ::ClientToScreen(parent, &screen);
        if (::SendMessageA(child, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT)
            return parent;
        ::MapWindowPoints(parent, child, point, 1);
        parent = child;
    }
}

void PostButton(::HWND target, ::POINT at, bool press) {
    const ::LPARAM where = MAKELPARAM(at.x, at.y);
    ::PostMessageA(target, press ? WM_LBUTTONDOWN : WM_LBUTTONUP, press ? MK_LBUTTON : 0, where);
}

}  // namespace

void PressKey(WPARAM vk, char ch, Modifiers mods) {
    (void)ch;  // the keyboard makes the character from the key
    // A digit on the keypad is the keypad's own key.
    if (mods.keypad && vk >= '0' && vk <= '9') vk = VK_NUMPAD0 + (vk - '0');
    // The keypad's Return is the extended one; its digits and operators have keys of their own.
    const bool extended = mods.keypad && vk == VK_RETURN;
    // The keypad's digits and point type only with Num Lock on, as on most keyboards.
    if ((vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) || vk == VK_DECIMAL) {
        BYTE keys[256];
        if (::GetKeyboardState(keys) && (keys[VK_NUMLOCK] & 1) == 0) {
            keys[VK_NUMLOCK] |= 1;
            ::SetKeyboardState(keys);
        }
    }
    SendKey(static_cast<WORD>(vk), mods.shift, mods.ctrl, mods.alt, extended);
}

void TypeText(const char* text) {
    if (!text) return;
    for (const char* c = text; *c; ++c) {
        const SHORT key = ::VkKeyScanA(*c);
        if (key == -1) continue;
        const BYTE shifts = HIBYTE(key);
        SendKey(LOBYTE(key), shifts & 1, shifts & 2, shifts & 4, false);
    }
}

namespace {

// The screen's pixel at the centre of the program's.
::POINT InDevicePixels(::HWND real, int x, int y) {
    const int dpi = static_cast<int>(win32::DpiOf(real));
    return ::POINT{(2 * x + 1) * dpi / (2 * static_cast<int>(win32::kPlainDpi)),
                   (2 * y + 1) * dpi / (2 * static_cast<int>(win32::kPlainDpi))};
}

}  // namespace

void Click(HWND hwnd, int x, int y) {
    ::HWND real = win32::RealWindow(hwnd);
    if (!real) return;
    ::POINT at = InDevicePixels(real, x, y);
    ::HWND target = WindowAt(real, &at);
    PostButton(target, at, true);
    PostButton(target, at, false);
    // A click is heard at once, before whatever the program does next, taken from the queue
    // as the program's loop takes it.
    const HWND ours = win32::OurWindow(target);
    MSG m;
    while (PeekMessage(&m, ours, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_REMOVE)) DispatchMessage(&m);
}

namespace {

// The button held down, let go from a timer: a control that follows the mouse while the button
// is down (a scroll bar's arrow) runs a loop of its own until then, so the timer, which that
// loop runs too, asks whether what the test waits for has come.
struct Held {
    ::HWND target = nullptr;
    ::POINT at{};
    bool down = false;
    std::function<bool()> done;
    std::chrono::steady_clock::time_point end;
};
Held held;

constexpr UINT kAskEveryMs = 10;

void CALLBACK LetGo(::HWND, UINT, UINT_PTR timer, unsigned long) {
    if (held.down && !held.done() && std::chrono::steady_clock::now() < held.end) return;
    ::KillTimer(nullptr, timer);
    if (held.down && ::IsWindow(held.target)) PostButton(held.target, held.at, false);
    held.down = false;
}

}  // namespace

bool HoldMouseUntil(HWND hwnd, int x, int y, const std::function<bool()>& done, int ms) {
    ::HWND real = win32::RealWindow(hwnd);
    if (!real) return false;
    ::POINT at = InDevicePixels(real, x, y);
    ::HWND target = WindowAt(real, &at);
    held = Held{target, at, true, done,
                std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)};
    const UINT_PTR timer = ::SetTimer(nullptr, 0, kAskEveryMs, LetGo);
    PostButton(target, at, true);
    const bool came = RunUntil([] { return !held.down; }, ms) && done();
    if (held.down) {
        ::KillTimer(nullptr, timer);
        held.down = false;
        if (::IsWindow(target)) PostButton(target, at, false);
    }
    return came;
}

std::string ListboxLine(HWND listbox, int index) {
    ::HWND real = win32::RealWindow(listbox);
    if (!real) return {};
    const ::LRESULT length = ::SendMessageA(real, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const ::LRESULT got =
        ::SendMessageA(real, LB_GETTEXT, index, reinterpret_cast<::LPARAM>(text.data()));
    if (got == LB_ERR) return {};
    text.resize(static_cast<std::size_t>(got));
    return text;
}

int ListboxTopIndex(HWND listbox) {
    ::HWND real = win32::RealWindow(listbox);
    return real ? static_cast<int>(::SendMessageA(real, LB_GETTOPINDEX, 0, 0)) : 0;
}

int ListboxVisibleLines(HWND listbox) {
    ::HWND real = win32::RealWindow(listbox);
    ::RECT client{};
    if (!real || !::GetClientRect(real, &client)) return 0;
    const auto height = static_cast<int>(::SendMessageA(real, LB_GETITEMHEIGHT, 0, 0));
    return height > 0 ? client.bottom / height : 0;
}

}  // namespace win::testing
