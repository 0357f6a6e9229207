// Printing on the system's printers: the print dialog's blocks copied to and from ours, and
// the classic escapes carried out by their successors (StartDoc, StartPage, EndPage, EndDoc).

#include <cstring>
#include <vector>

#include "win/win.h"

namespace {
// Named before the system's headers make macros of the names.
constexpr int kNewFrame = win::NEWFRAME;
constexpr int kSetAbortProc = win::SETABORTPROC;
constexpr int kStartDoc = win::STARTDOC;
constexpr int kEndDoc = win::ENDDOC;
constexpr int kSpError = win::SP_ERROR;
}  // namespace

#include "win/win32/backend.h"

namespace win::win32 {

namespace {

PrinterJob* JobOf(HDC hdc) {
    const auto it = P().printers.find(static_cast<WORD>(hdc));
    return it == P().printers.end() ? nullptr : &it->second;
}

// Our block's bytes as a block of the system's, for a dialog to start on; none for none.
::HGLOBAL RealBlock(HGLOBAL mem) {
    const std::vector<unsigned char>* bytes = BlockBytes(mem);
    if (!bytes || bytes->empty()) return nullptr;
    ::HGLOBAL real = ::GlobalAlloc(GMEM_MOVEABLE, bytes->size());
    if (!real) return nullptr;
    if (void* to = ::GlobalLock(real)) {
        std::memcpy(to, bytes->data(), bytes->size());
        ::GlobalUnlock(real);
    }
    return real;
}

// The system's block as one of ours, the system's freed.
HGLOBAL OurBlock(::HGLOBAL real) {
    if (!real) return HGLOBAL{};
    std::vector<unsigned char> bytes(::GlobalSize(real));
    if (const void* from = ::GlobalLock(real)) {
        std::memcpy(bytes.data(), from, bytes.size());
        ::GlobalUnlock(real);
    }
    ::GlobalFree(real);
    return static_cast<HGLOBAL>(AddBlock(std::move(bytes)));
}

HDC AddPrinter(::HDC real) {
    const WORD handle = P().dcs.Add(real);
    if (!handle) {
        if (real) ::DeleteDC(real);
        return HDC{};
    }
    P().printers[handle] = PrinterJob{};
    return static_cast<HDC>(handle);
}

BOOL CALLBACK RealAbortProc(::HDC real, int code) {
    const WORD handle = P().dcs.Find(real);
    PrinterJob* job = JobOf(static_cast<HDC>(handle));
    return job && job->abort ? job->abort(static_cast<HDC>(handle), code) : TRUE;
}

}  // namespace

void BeforeDrawing(HDC hdc) {
    PrinterJob* job = JobOf(hdc);
    if (job && job->started && !job->pageOpen &&
        ::StartPage(P().dcs.Get(static_cast<WORD>(hdc))) > 0)
        job->pageOpen = true;
}

}  // namespace win::win32

namespace win {

using namespace win32;

BOOL PrintDlg(PRINTDLG* pd) {
    if (!pd) return FALSE;
    PRINTDLGA real{};
    real.lStructSize = sizeof real;
    real.hwndOwner = RealWindow(pd->hwndOwner);
    real.hDevMode = RealBlock(pd->hDevMode);
    real.hDevNames = RealBlock(pd->hDevNames);
    real.Flags = pd->Flags;
    real.nFromPage = pd->nFromPage;
    real.nToPage = pd->nToPage;
    real.nMinPage = pd->nMinPage;
    real.nMaxPage = pd->nMaxPage;
    real.nCopies = pd->nCopies;
    if (!PrintDlgA(&real)) {
        if (real.hDevMode) ::GlobalFree(real.hDevMode);
        if (real.hDevNames) ::GlobalFree(real.hDevNames);
        return FALSE;
    }
    if (pd->hDevMode != HGLOBAL{}) GlobalFree(pd->hDevMode);
    if (pd->hDevNames != HGLOBAL{}) GlobalFree(pd->hDevNames);
    pd->hDevMode = OurBlock(real.hDevMode);
    pd->hDevNames = OurBlock(real.hDevNames);
    pd->hDC = real.hDC ? AddPrinter(real.hDC) : HDC{};
    pd->nFromPage = real.nFromPage;
    pd->nToPage = real.nToPage;
    pd->nCopies = real.nCopies;
    return TRUE;
}

HDC CreateDC(const char* driver, const char* device, const char* output, const DEVMODE* devMode) {
    ::HDC real = CreateDCA(driver, device, output, reinterpret_cast<const DEVMODEA*>(devMode));
    return real ? AddPrinter(real) : HDC{};
}

BOOL DeleteDC(HDC hdc) {
    Platform& p = P();
    PrinterJob* job = JobOf(hdc);
    ::HDC real = p.dcs.Get(static_cast<WORD>(hdc));
    if (!job || !real) return FALSE;
    // A job not ended is abandoned: nothing of it reaches the printer.
    if (job->started) ::AbortDoc(real);
    p.printers.erase(static_cast<WORD>(hdc));
    p.dcs.Remove(static_cast<WORD>(hdc));
    return ::DeleteDC(real);
}

int GetDeviceCaps(HDC hdc, int index) {
    return ::GetDeviceCaps(P().dcs.Get(static_cast<WORD>(hdc)), index);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    TEXTMETRICA real{};
    if (!tm || !GetTextMetricsA(P().dcs.Get(static_cast<WORD>(hdc)), &real)) return FALSE;
    tm->tmHeight = real.tmHeight;
    tm->tmAscent = real.tmAscent;
    tm->tmDescent = real.tmDescent;
    tm->tmInternalLeading = real.tmInternalLeading;
    tm->tmExternalLeading = real.tmExternalLeading;
    tm->tmAveCharWidth = real.tmAveCharWidth;
    tm->tmMaxCharWidth = real.tmMaxCharWidth;
    return TRUE;
}

int Escape(HDC hdc, int escape, int, const char* input, void*) {
    PrinterJob* job = JobOf(hdc);
    ::HDC real = P().dcs.Get(static_cast<WORD>(hdc));
    if (!job || !real) return kSpError;
    switch (escape) {
        case kStartDoc: {
            DOCINFOA info{};
            info.cbSize = sizeof info;
            info.lpszDocName = input ? input : "";
            if (::StartDocA(real, &info) <= 0) return kSpError;
            job->started = true;
            return 1;
        }
        case kNewFrame:
            if (!job->started) return kSpError;
            // A page asked for with nothing on it is still a page.
            BeforeDrawing(hdc);
            job->pageOpen = false;
            return ::EndPage(real) > 0 ? 1 : kSpError;
        case kEndDoc:
            if (!job->started) return kSpError;
            if (job->pageOpen && ::EndPage(real) <= 0) return kSpError;
            job->pageOpen = false;
            job->started = false;
            return ::EndDoc(real) > 0 ? 1 : kSpError;
        default:
            return kSpError;
    }
}

int Escape(HDC hdc, int escape, int, AbortProc input, void*) {
    PrinterJob* job = JobOf(hdc);
    ::HDC real = P().dcs.Get(static_cast<WORD>(hdc));
    if (!job || !real || escape != kSetAbortProc) return kSpError;
    job->abort = input;
    return ::SetAbortProc(real, RealAbortProc) > 0 ? 1 : kSpError;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    ::HWND real = RealWindow(hwnd);
    return real ? ::EnableWindow(real, enable) : FALSE;
}

}  // namespace win
