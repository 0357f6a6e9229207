// Drawing: device contexts, brushes and regions are the real ones behind our handles. A
// window's context takes the program's pixels and draws in the screen's at the window's DPI
// (a printer's is in the printer's own units): text in the system font of that DPI, a region
// made again in that DPI's pixels, so that outlines and letters are as sharp as the screen.

#include <algorithm>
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
int Length(const char* text, int count) {
    return count < 0 ? static_cast<int>(std::char_traits<char>::length(text)) : count;
}
UINT DcDpi(HDC hdc) {
    const auto it = P().dcDpi.find(static_cast<WORD>(hdc));
    return it == P().dcDpi.end() ? kPlainDpi : it->second;
}
::RECT Device(HDC hdc, const RECT& r) {
    return ToDevice(r, DcDpi(hdc));
}

// A window's context as the program draws on it.
WORD AddWindowDc(::HDC dc, ::HWND real) {
    Platform& p = P();
    const WORD handle = p.dcs.Add(dc);
    if (!handle) return 0;
    const UINT dpi = DpiOf(real);
    p.dcWindows[handle] = real;
    p.dcDpi[handle] = dpi;
    if (::HFONT font = SystemFontAt(dpi)) ::SelectObject(dc, font);
    return handle;
}
void RemoveWindowDc(WORD handle) {
    Platform& p = P();
    p.dcWindows.erase(handle);
    p.dcDpi.erase(handle);
    p.dcs.Remove(handle);
}

// A region in the pixels of a DPI.
::HRGN RegionAt(HRGN rgn, UINT dpi) {
    Platform& p = P();
    const WORD handle = static_cast<WORD>(rgn);
    ::HRGN plain = p.regions.Get(handle);
    const auto shape = p.regionShapes.find(handle);
    if (!plain || dpi == kPlainDpi || shape == p.regionShapes.end()) return plain;
    ::HRGN& scaled = p.scaledRegions[{handle, dpi}];
    if (!scaled) {
        const RoundRect& s = shape->second;
        scaled =
            ::CreateRoundRectRgn(ToDevice(s.left, dpi), ToDevice(s.top, dpi),
                                 ToDevice(s.right + 1, dpi), ToDevice(s.bottom + 1, dpi),
                                 ToDevice(s.ellipseWidth, dpi), ToDevice(s.ellipseHeight, dpi));
    }
    return scaled ? scaled : plain;
}

}  // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    ::HWND real = RealWindow(hwnd);
    if (!real || !ps) return HDC{};
    ::PAINTSTRUCT paint{};
    ::HDC dc = ::BeginPaint(real, &paint);
    const WORD handle = AddWindowDc(dc, real);
    if (!handle) {
        ::EndPaint(real, &paint);
        return HDC{};
    }
    P().paints[handle] = paint;
    ps->hdc = static_cast<HDC>(handle);
    ps->fErase = paint.fErase;
    // The program's pixels that cover what is to be painted, whole.
    const int dpi = static_cast<int>(DpiOf(real));
    constexpr int plain = kPlainDpi;
    const ::RECT& r = paint.rcPaint;
    const auto down = [dpi](int v) { return (v * plain - (v < 0 ? dpi - 1 : 0)) / dpi; };
    const auto up = [dpi](int v) { return (v * plain + (v > 0 ? dpi - 1 : 0)) / dpi; };
    ps->rcPaint = RECT{down(r.left), down(r.top), up(r.right), up(r.bottom)};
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
    RemoveWindowDc(handle);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    ::HWND real = RealWindow(hwnd);
    if (!real) return HDC{};
    ::HDC dc = ::GetDC(real);
    const WORD handle = AddWindowDc(dc, real);
    if (!handle) {
        ::ReleaseDC(real, dc);
        return HDC{};
    }
    return static_cast<HDC>(handle);
}

int ReleaseDC(HWND, HDC hdc) {
    Platform& p = P();
    const WORD handle = static_cast<WORD>(hdc);
    const auto it = p.dcWindows.find(handle);
    if (it == p.dcWindows.end()) return 0;
    const int done = ::ReleaseDC(it->second, p.dcs.Get(handle));
    RemoveWindowDc(handle);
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
    const UINT dpi = DcDpi(hdc);
    ::RECT r = ToDevice(*rect, dpi);
    int height = DrawTextA(RealDc(hdc), text, count, &r, format);
    // Centred or bottom-aligned, the system answers where the text ends below the rectangle's
    // top; the answer is the text's height.
    if (height != 0 && (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) &&
        !(format & DT_CALCRECT)) {
        ::RECT measured = ToDevice(*rect, dpi);
        height = DrawTextA(RealDc(hdc), text, count, &measured,
                           (format & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
    }
    return ToClientCovering(height, dpi);
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
    if (!text) return FALSE;
    BeforeDrawing(hdc);
    const UINT dpi = DcDpi(hdc);
    return TextOutA(RealDc(hdc), ToDevice(x, dpi), ToDevice(y, dpi), text, Length(text, count));
}

DWORD GetTextExtent(HDC hdc, const char* text, int count) {
    SIZE size{};
    if (!text || !GetTextExtentPoint32A(RealDc(hdc), text, Length(text, count), &size)) return 0;
    const UINT dpi = DcDpi(hdc);
    size.cx = ToClientCovering(size.cx, dpi);
    size.cy = ToClientCovering(size.cy, dpi);
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    ::HBRUSH brush = ::CreateSolidBrush(color);
    const WORD handle = P().brushes.Add(brush);
    // A brush that got no handle could never be deleted by the program, so it is freed here. The
    // same is done for pattern brushes and regions.
    if (!handle && brush) ::DeleteObject(brush);
    return static_cast<HBRUSH>(handle);
}

// The stock object enters the same table as made brushes, so FillRect, FrameRect and FrameRgn take
// its handle like any other.
HBRUSH GetStockObject(int object) {
    return static_cast<HBRUSH>(P().brushes.Add(static_cast<::HBRUSH>(::GetStockObject(object))));
}

// Makes solid and bitmap-pattern brushes; other styles give a null handle. For a pattern, lbHatch
// names a memory block holding a packed bitmap, and lbColor is passed on as the system's
// colour-usage argument, not as a colour.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return HBRUSH{};
    if (brush->lbStyle == BS_SOLID) return CreateSolidBrush(brush->lbColor);
    if (brush->lbStyle != BS_DIBPATTERN) return HBRUSH{};
    const std::vector<unsigned char>* bits = BlockBytes(brush->lbHatch);
    // A block too short for a bitmap header is refused before the system reads it.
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
    const ::RECT r = Device(hdc, *rect);
    return ::FillRect(RealDc(hdc), &r, RealBrush(brush));
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!rect || !RealBrush(brush)) return 0;
    // One of the program's pixels thick, in the screen's.
    const int thickness = std::max(1, ToDevice(1, DcDpi(hdc)));
    ::RECT r = Device(hdc, *rect);
    int done = 0;
    for (int i = 0; i < thickness && r.right > r.left && r.bottom > r.top; ++i) {
        done = ::FrameRect(RealDc(hdc), &r, RealBrush(brush));
        ::InflateRect(&r, -1, -1);
    }
    return done;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                        int ellipseHeight) {
    // The system's rounded region stops a pixel short of its right and bottom edges; ours covers
    // the pixels of its rectangle, as a filled rectangle does.
    ::HRGN rgn =
        ::CreateRoundRectRgn(left, top, right + 1, bottom + 1, ellipseWidth, ellipseHeight);
    const WORD handle = P().regions.Add(rgn);
    if (!handle && rgn) ::DeleteObject(rgn);
    if (handle)
        P().regionShapes[handle] = RoundRect{left, top, right, bottom, ellipseWidth, ellipseHeight};
    return static_cast<HRGN>(handle);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    ::HRGN real = RealRegion(rgn);
    return real ? ::PtInRegion(real, x, y) : FALSE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
    const UINT dpi = DcDpi(hdc);
    ::HRGN real = RegionAt(rgn, dpi);
    ::HBRUSH paint = RealBrush(brush);
    // As wide as `width` of the program's pixels, in the screen's.
    return real && paint ? ::FrameRgn(RealDc(hdc), real, paint, std::max(1, ToDevice(width, dpi)),
                                      std::max(1, ToDevice(height, dpi)))
                         : FALSE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
    ::HRGN real = RegionAt(rgn, DcDpi(hdc));
    return real ? ::InvertRgn(RealDc(hdc), real) : FALSE;
}

// Answers the kind of region the system reports. When the region is unknown, the answer is 0 and
// the caller's rectangle keeps its values.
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
    // The handle is dropped before the brush is destroyed, so it never leads to a deleted object.
    p.brushes.Remove(static_cast<WORD>(brush));
    return ::DeleteObject(real);
}

BOOL DeleteObject(HRGN rgn) {
    Platform& p = P();
    const WORD handle = static_cast<WORD>(rgn);
    p.regionShapes.erase(handle);
    for (auto it = p.scaledRegions.lower_bound({handle, 0});
         it != p.scaledRegions.end() && it->first.first == handle;) {
        if (it->second) ::DeleteObject(it->second);
        it = p.scaledRegions.erase(it);
    }
    ::HRGN real = p.regions.Remove(handle);
    return real ? ::DeleteObject(real) : FALSE;
}

}  // namespace win
