// The screen's DPI and the program's pixels: the calls that know a window's own DPI are looked
// up when first needed, for a system older than they are has none (the system's DPI then
// stands for every window's), and the system font enlarged for a DPI other than 96.

#include "win/win.h"
#include "win/win32/backend.h"

namespace win::win32 {

namespace {

using DpiForWindow = UINT(WINAPI*)(::HWND);
using DpiForSystem = UINT(WINAPI*)();
using AdjustWithDpi = BOOL(WINAPI*)(::RECT*, DWORD, BOOL, DWORD, UINT);

// A function of user32 by name; nullptr where the system has none.
template <typename Function>
Function User32(const char* name) {
    ::HMODULE user32 = ::GetModuleHandleA("user32.dll");
    return user32
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user32, name)))
               : nullptr;
}

struct DpiCalls {
    DpiForWindow forWindow = User32<DpiForWindow>("GetDpiForWindow");
    DpiForSystem forSystem = User32<DpiForSystem>("GetDpiForSystem");
    AdjustWithDpi adjust = User32<AdjustWithDpi>("AdjustWindowRectExForDpi");
};

// The same functions for every platform object: the system's, not state of ours.
const DpiCalls& Calls() {
    static const DpiCalls calls;
    return calls;
}

}  // namespace

UINT SystemDpi() {
    UINT dpi = Calls().forSystem ? Calls().forSystem() : 0;
    if (dpi == 0) {
        ::HDC screen = ::GetDC(nullptr);
        dpi = static_cast<UINT>(::GetDeviceCaps(screen, LOGPIXELSX));
        ::ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : kPlainDpi;
}

UINT DpiOf(::HWND real) {
    const UINT dpi = real && Calls().forWindow ? Calls().forWindow(real) : 0;
    return dpi > 0 ? dpi : SystemDpi();
}

int ToDevice(int v, UINT dpi) {
    return dpi == kPlainDpi ? v : ::MulDiv(v, static_cast<int>(dpi), kPlainDpi);
}

int ToClient(int v, UINT dpi) {
    return dpi == kPlainDpi ? v : ::MulDiv(v, kPlainDpi, static_cast<int>(dpi));
}

int ToClientCovering(int v, UINT dpi) {
    const int plain = kPlainDpi;
    const auto d = static_cast<int>(dpi);
    return v > 0 ? (v * plain + d - 1) / d : v * plain / d;
}

::RECT ToDevice(const RECT& r, UINT dpi) {
    return ::RECT{ToDevice(r.left, dpi), ToDevice(r.top, dpi), ToDevice(r.right, dpi),
                  ToDevice(r.bottom, dpi)};
}

RECT ToClient(const ::RECT& r, UINT dpi) {
    return RECT{ToClient(r.left, dpi), ToClient(r.top, dpi), ToClient(r.right, dpi),
                ToClient(r.bottom, dpi)};
}

void AdjustForDpi(::RECT* r, DWORD style, bool menu, DWORD exStyle, UINT dpi) {
    if (Calls().adjust && Calls().adjust(r, style, menu, exStyle, dpi)) return;
    ::AdjustWindowRectEx(r, style, menu, exStyle);
}

::HFONT SystemFontAt(UINT dpi) {
    const UINT system = SystemDpi();
    if (dpi == kPlainDpi && system == kPlainDpi) return nullptr;
    Platform& p = P();
    if (const auto it = p.fonts.byDpi.find(dpi); it != p.fonts.byDpi.end()) return it->second;
    // The stock font's height is the system's for its DPI; its width stays the one it has at
    // 96 DPI (Wine's keeps it at every DPI, which narrows the letters): both are the 96-DPI
    // font's, enlarged, the width rounded down, so that a text the program measured to fit at
    // 96 DPI still fits.
    ::LOGFONTA font{};
    ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof font, &font);
    font.lfHeight = ::MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(system));
    font.lfWidth = font.lfWidth * static_cast<int>(dpi) / static_cast<int>(kPlainDpi);
    ::HFONT made = ::CreateFontIndirectA(&font);
    p.fonts.byDpi[dpi] = made;
    return made;
}

LONG BaseUnitsAt(UINT dpi) {
    ::HFONT font = SystemFontAt(dpi);
    if (!font) return static_cast<LONG>(::GetDialogBaseUnits());
    ::HDC screen = ::GetDC(nullptr);
    ::HGDIOBJ before = ::SelectObject(screen, font);
    ::TEXTMETRICA metrics{};
    ::GetTextMetricsA(screen, &metrics);
    ::SIZE letters{};
    ::GetTextExtentPoint32A(screen, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                            &letters);
    ::SelectObject(screen, before);
    ::ReleaseDC(nullptr, screen);
    // The average letter to the nearest pixel, as the system reckons it; the height rounded up,
    // so that lines the program stacks one base unit apart hold the font's whole lines.
    const int bx = ToClient((letters.cx / 26 + 1) / 2, dpi);
    const int by = ToClientCovering(metrics.tmHeight, dpi);
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(bx), static_cast<WORD>(by)));
}

}  // namespace win::win32
