// Drawing: device contexts, brushes and regions are the real ones behind our handles.

#include <string>

#include "win/win.h"
#include "win/win32/backend.h"

namespace win {

using namespace win32;

namespace {

::HDC RealDc(HDC hdc) {
    return P().dcs.Get(static_cast<WORD>(hdc));
}
::HBRUSH RealBrush(HBRUSH brush) {
    return P().brushes.Get(static_cast<WORD>(brush));
}
::HRGN RealRegion(HRGN rgn) {
    return P().regions.Get(static_cast<WORD>(rgn));
}
::RECT Real(const RECT& r) {
    return ::RECT{r.left, r.top, r.right, r.bottom};
}
int Length(const char* text, int count) {
    return count < 0 ? static_cast<int>(std::char_traits<char>::length(text)) : count;
}

}  // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    ::HWND real = RealWindow(hwnd);
    if (!real || !ps) return HDC{};
    ::PAINTSTRUCT paint{};
    ::HDC dc = ::BeginPaint(real, &paint);
    const WORD handle = P().dcs.Add(dc);
    if (!handle) {
        ::EndPaint(real, &paint);
        return HDC{};
    }
    P().paints[handle] = paint;
    P().dcWindows[handle] = real;
    ps->hdc = static_cast<HDC>(handle);
    ps->fErase = paint.fErase;
    ps->rcPaint =
        RECT{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom};
    return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    Platform& p = P();
    const WORD handle = static_cast<WORD>(ps->hdc);
    const auto it = p.paints.find(handle);
    if (it == p.paints.end()) return FALSE;
    ::EndPaint(p.dcWindows[handle], &it->second);
    p.paints.erase(it);
    p.dcWindows.erase(handle);
    p.dcs.Remove(handle);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    ::HWND real = RealWindow(hwnd);
    if (!real) return HDC{};
    ::HDC dc = ::GetDC(real);
    const WORD handle = P().dcs.Add(dc);
    if (!handle) {
        ::ReleaseDC(real, dc);
        return HDC{};
    }
    P().dcWindows[handle] = real;
    return static_cast<HDC>(handle);
}

int ReleaseDC(HWND, HDC hdc) {
    Platform& p = P();
    const WORD handle = static_cast<WORD>(hdc);
    const auto it = p.dcWindows.find(handle);
    if (it == p.dcWindows.end()) return 0;
    const int done = ::ReleaseDC(it->second, p.dcs.Get(handle));
    p.dcWindows.erase(it);
    p.dcs.Remove(handle);
    return done;
}

int SetBkMode(HDC hdc, int mode) {
    return ::SetBkMode(RealDc(hdc), mode);
}
COLORREF SetTextColor(HDC hdc, COLORREF color) {
    return ::SetTextColor(RealDc(hdc), color);
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return ::SetBkColor(RealDc(hdc), color);
}

int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
    if (!text || !rect) return 0;
    BeforeDrawing(hdc);
    ::RECT r = Real(*rect);
    int height = DrawTextA(RealDc(hdc), text, count, &r, format);
    // Centred or bottom-aligned, the system answers where the text ends below the rectangle's
    // top; the answer is the text's height.
    if (height != 0 && (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) &&
        !(format & DT_CALCRECT)) {
        ::RECT measured = Real(*rect);
        height = DrawTextA(RealDc(hdc), text, count, &measured,
                           (format & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
    }
    *rect = RECT{r.left, r.top, r.right, r.bottom};
    return height;
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
    if (!text) return FALSE;
    BeforeDrawing(hdc);
    return TextOutA(RealDc(hdc), x, y, text, Length(text, count));
}

DWORD GetTextExtent(HDC hdc, const char* text, int count) {
    SIZE size{};
    if (!text || !GetTextExtentPoint32A(RealDc(hdc), text, Length(text, count), &size)) return 0;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    ::HBRUSH brush = ::CreateSolidBrush(color);
    const WORD handle = P().brushes.Add(brush);
    if (!handle && brush) ::DeleteObject(brush);
    return static_cast<HBRUSH>(handle);
}

HBRUSH GetStockObject(int object) {
    return static_cast<HBRUSH>(P().brushes.Add(static_cast<::HBRUSH>(::GetStockObject(object))));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return HBRUSH{};
    if (brush->lbStyle == BS_SOLID) return CreateSolidBrush(brush->lbColor);
    if (brush->lbStyle != BS_DIBPATTERN) return HBRUSH{};
    const std::vector<unsigned char>* bits = BlockBytes(brush->lbHatch);
    if (!bits || bits->size() < sizeof(BITMAPINFOHEADER)) return HBRUSH{};
    // The system copies the bitmap: the block may go once the brush is made.
    ::HBRUSH real = CreateDIBPatternBrushPt(bits->data(), brush->lbColor);
    const WORD handle = P().brushes.Add(real);
    if (!handle && real) ::DeleteObject(real);
    return static_cast<HBRUSH>(handle);
}

// A brush that was deleted, or never was, draws nothing.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!rect || !RealBrush(brush)) return 0;
    const ::RECT r = Real(*rect);
    return ::FillRect(RealDc(hdc), &r, RealBrush(brush));
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!rect || !RealBrush(brush)) return 0;
    const ::RECT r = Real(*rect);
    return ::FrameRect(RealDc(hdc), &r, RealBrush(brush));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                        int ellipseHeight) {
    // The system's rounded region stops a pixel short of its right and bottom edges; ours covers
    // the pixels of its rectangle, as a filled rectangle does.
    ::HRGN rgn =
        ::CreateRoundRectRgn(left, top, right + 1, bottom + 1, ellipseWidth, ellipseHeight);
    const WORD handle = P().regions.Add(rgn);
    if (!handle && rgn) ::DeleteObject(rgn);
    return static_cast<HRGN>(handle);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    ::HRGN real = RealRegion(rgn);
    return real ? ::PtInRegion(real, x, y) : FALSE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
    ::HRGN real = RealRegion(rgn);
    ::HBRUSH paint = RealBrush(brush);
    return real && paint ? ::FrameRgn(RealDc(hdc), real, paint, width, height) : FALSE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
    ::HRGN real = RealRegion(rgn);
    return real ? ::InvertRgn(RealDc(hdc), real) : FALSE;
}

int GetRgnBox(HRGN rgn, RECT* rect) {
    ::HRGN real = RealRegion(rgn);
    ::RECT r{};
    if (!real || !rect) return 0;
    const int kind = ::GetRgnBox(real, &r);
    *rect = RECT{r.left, r.top, r.right, r.bottom};
    return kind;
}

BOOL DeleteObject(HBRUSH brush) {
    Platform& p = P();
    ::HBRUSH real = p.brushes.Get(static_cast<WORD>(brush));
    if (!real) return FALSE;
    // Stock brushes are never deleted; their handle stays.
    if (real == ::GetStockObject(BLACK_BRUSH)) return TRUE;
    p.brushes.Remove(static_cast<WORD>(brush));
    return ::DeleteObject(real);
}

BOOL DeleteObject(HRGN rgn) {
    ::HRGN real = P().regions.Remove(static_cast<WORD>(rgn));
    return real ? ::DeleteObject(real) : FALSE;
}

}  // namespace win
