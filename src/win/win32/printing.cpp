// Printing on the system's printers: the print dialog's blocks copied to and from ours, and
// the classic escapes carried out by their successors (StartDoc, StartPage, EndPage, AbortDoc,
// EndDoc). A PDF file is the system's PDF printer writing into that file; the spooler sends
// nothing of a job before EndDoc, and AbortDoc drops all of it. The spooler writes it into a
// temporary file first, and says nothing when a disk takes only part of what it writes; the
// whole document is then copied to the chosen name as the Tape files are saved, every write
// checked, so that a full disk leaves no part of it there.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/win.h"

namespace {
// Named before the system's headers make macros of the names.
constexpr int kNewFrame = win::NEWFRAME;
constexpr int kSetAbortProc = win::SETABORTPROC;
constexpr int kStartDoc = win::STARTDOC;
constexpr int kEndDoc = win::ENDDOC;
constexpr int kSpError = win::SP_ERROR;
constexpr int kSpAppAbort = win::SP_APPABORT;
}  // namespace

#include "win/win32/backend.h"
// (after the system's headers it builds on)
#include <winspool.h>

namespace win::win32 {

namespace {

// How a job ended.
using Outcome = seam::PrintJobRecord::Outcome;

// The driver name of a PDF file in a DEVNAMES block, as on every platform of ours.
constexpr const char* kPdfDriver = "PDF";
// The printer's default font: the 22-character column lines up only in a fixed pitch.
constexpr int kDefaultFontPoints = 10;
// A PDF has no resolution of its own: its pages are laid out as finely as Qt lays out one.
constexpr short kPdfDotsPerInch = 1200;

PrinterJob* JobOf(HDC hdc) {
    const auto it = P().printers.find(static_cast<WORD>(hdc));
    return it == P().printers.end() ? nullptr : &it->second;
}

::HDC RealDc(HDC hdc) {
    return P().dcs.Get(static_cast<WORD>(hdc));
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool Same(const std::string& a, const std::string& b) {
    return Lower(a) == Lower(b);
}

std::vector<std::string> Printers() {
    std::vector<std::string> names;
    ::DWORD needed = 0;
    ::DWORD count = 0;
    const ::DWORD which = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    EnumPrintersA(which, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0) return names;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersA(which, nullptr, 4, buffer.data(), needed, &needed, &count)) return names;
    const auto* info = reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data());
    for (::DWORD i = 0; i < count; ++i)
        if (info[i].pPrinterName) names.emplace_back(info[i].pPrinterName);
    return names;
}

bool IsPrinter(const std::string& name) {
    const std::vector<std::string> all = Printers();
    return std::any_of(all.begin(), all.end(), [&](const std::string& p) { return Same(p, name); });
}

// The printer that makes PDF files: the system's own, else one named for it (the default
// first).
std::string PdfPrinter() {
    const std::vector<std::string> all = Printers();
    for (const std::string& name : all)
        if (Same(name, "Microsoft Print to PDF")) return name;
    const std::string fallback = DefaultPrinter();
    if (Lower(fallback).find("pdf") != std::string::npos) return fallback;
    for (const std::string& name : all)
        if (Lower(name).find("pdf") != std::string::npos) return name;
    return {};
}

// The printer's own settings, as the bytes of its DEVMODE; none when it cannot say.
std::vector<unsigned char> DefaultMode(const std::string& printer) {
    std::vector<unsigned char> bytes;
    ::HANDLE handle = nullptr;
    if (!OpenPrinterA(const_cast<char*>(printer.c_str()), &handle, nullptr)) return bytes;
    char* name = const_cast<char*>(printer.c_str());
    const LONG size = DocumentPropertiesA(nullptr, handle, name, nullptr, nullptr, 0);
    if (size >= static_cast<LONG>(sizeof(DEVMODEA))) {
        bytes.resize(static_cast<std::size_t>(size));
        auto* mode = reinterpret_cast<DEVMODEA*>(bytes.data());
        if (DocumentPropertiesA(nullptr, handle, name, mode, nullptr, DM_OUT_BUFFER) != IDOK)
            bytes.clear();
    }
    ClosePrinter(handle);
    return bytes;
}

std::vector<unsigned char> PdfMode(const std::string& printer) {
    std::vector<unsigned char> bytes = DefaultMode(printer);
    if (bytes.empty()) return bytes;
    auto* mode = reinterpret_cast<DEVMODEA*>(bytes.data());
    mode->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    mode->dmPrintQuality = kPdfDotsPerInch;
    mode->dmYResolution = kPdfDotsPerInch;
    return bytes;
}

// Whether a PDF can be written there: a file that may be replaced, or a new name in a folder.
bool Writable(const std::string& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
    const std::size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const DWORD folderAttributes = GetFileAttributesA(folder.empty() ? "\\" : folder.c_str());
    return folderAttributes != INVALID_FILE_ATTRIBUTES &&
           (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A fresh temporary file for the system to write into; empty when none can be made.
std::string FreshTemporaryFile() {
    char folder[MAX_PATH] = "";
    const ::DWORD n = GetTempPathA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder) return {};
    char fresh[MAX_PATH] = "";
    if (GetTempFileNameA(folder, "hmp", 0, fresh) == 0) return {};
    return fresh;
}

// Whether the file holds a whole document: a PDF or a PostScript file ends with its "%%EOF".
// The spooler says nothing when the disk takes only part of what it writes.
bool WholeDocument(const std::string& path) {
    ::HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char tail[64] = "";
    ::DWORD read = 0;
    ::LARGE_INTEGER size{};
    bool whole = false;
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        ::LARGE_INTEGER at{};
        at.QuadPart = std::max<LONGLONG>(0, size.QuadPart - static_cast<LONGLONG>(sizeof tail));
        if (::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
            ::ReadFile(file, tail, sizeof tail, &read, nullptr)) {
            std::string end(tail, read);
            while (!end.empty() && std::isspace(static_cast<unsigned char>(end.back())))
                end.pop_back();
            whole = end.size() >= 5 && end.compare(end.size() - 5, 5, "%%EOF") == 0;
        }
    }
    ::CloseHandle(file);
    return whole;
}

// The reason a file could not be written whole, as far as the disk tells it.
int WriteFailure(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    ::ULARGE_INTEGER free{};
    if (::GetDiskFreeSpaceExA(folder.c_str(), &free, nullptr, nullptr) && free.QuadPart == 0)
        return ENOSPC;
    return EIO;
}

// The spooler may write the file after EndDoc: the job is waited for until it leaves the
// queue (at once under Wine, which writes it within EndDoc), the windows painting meanwhile.
void WaitForJob(HDC hdc) {
    const PrinterJob* job = JobOf(hdc);
    if (!job || job->jobId == 0) return;
    const ::DWORD id = job->jobId;
    const AbortProc abort = job->abort;
    std::string name = job->printer;
    ::HANDLE printer = nullptr;
    if (!OpenPrinterA(name.data(), &printer, nullptr)) return;
    const ::DWORD deadline = GetTickCount() + 120000;
    for (;;) {
        ::DWORD needed = 0;
        GetJobA(printer, id, 1, nullptr, 0, &needed);
        if (needed == 0) break;  // gone: written, or given up
        std::vector<BYTE> buffer(needed);
        if (!GetJobA(printer, id, 1, buffer.data(), needed, &needed)) break;
        const ::DWORD status = reinterpret_cast<const JOB_INFO_1A*>(buffer.data())->Status;
        if (status &
            (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE | JOB_STATUS_ERROR | JOB_STATUS_DELETED))
            break;
        if (static_cast<LONG>(GetTickCount() - deadline) > 0) break;
        if (abort) abort(hdc, 0);
        if (!JobOf(hdc)) break;
        Sleep(50);
    }
    ClosePrinter(printer);
}

// The system's file, whole, copied into the chosen file's place; false, with the reason, when
// it is not whole or cannot be copied there whole.
bool Deliver(PrinterJob& job) {
    if (!WholeDocument(job.output)) {
        job.error = WriteFailure(job.output);
        return false;
    }
    ::HANDLE from = ::CreateFileA(job.output.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (from == INVALID_HANDLE_VALUE) {
        job.error = ErrnoOf(GetLastError());
        return false;
    }
    FileReplacement to;
    bool copied = to.Create(job.file);
    std::vector<char> buffer(std::size_t{1} << 16);
    while (copied && to.Ok()) {
        ::DWORD read = 0;
        if (!::ReadFile(from, buffer.data(), static_cast<::DWORD>(buffer.size()), &read, nullptr)) {
            job.error = ErrnoOf(GetLastError());
            copied = false;
        } else if (read == 0) {
            break;
        } else {
            to.Write({buffer.data(), read});
        }
    }
    ::CloseHandle(from);
    if (copied && to.Commit()) return true;
    if (job.error == 0) job.error = to.Error();
    return false;
}

// The bytes as a block of the system's, for a dialog to start on; none for none.
::HGLOBAL RealBytes(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return nullptr;
    ::HGLOBAL real = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!real) return nullptr;
    if (void* to = ::GlobalLock(real)) {
        std::memcpy(to, bytes.data(), bytes.size());
        ::GlobalUnlock(real);
    }
    return real;
}

// Our block's bytes as a block of the system's.
::HGLOBAL RealBlock(HGLOBAL mem) {
    const std::vector<unsigned char>* bytes = BlockBytes(mem);
    return bytes ? RealBytes(*bytes) : nullptr;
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

HGLOBAL CopyBlock(HGLOBAL mem) {
    const std::vector<unsigned char>* bytes = BlockBytes(mem);
    return bytes ? static_cast<HGLOBAL>(AddBlock(*bytes)) : HGLOBAL{};
}

struct Names {
    std::string driver;
    std::string device;
    std::string output;
};

std::optional<Names> NamesOf(HGLOBAL mem) {
    const std::vector<unsigned char>* bytes = BlockBytes(mem);
    if (!bytes || bytes->size() <= sizeof(DEVNAMES)) return std::nullopt;
    DEVNAMES header;
    std::memcpy(&header, bytes->data(), sizeof header);
    const auto text = [bytes](WORD offset) {
        if (offset >= bytes->size()) return std::string();
        const char* start = reinterpret_cast<const char*>(bytes->data()) + offset;
        return std::string(start, strnlen(start, bytes->size() - offset));
    };
    return Names{text(header.wDriverOffset), text(header.wDeviceOffset),
                 text(header.wOutputOffset)};
}

HGLOBAL NamesBlock(const Names& names, bool isDefault) {
    DEVNAMES header;
    std::vector<unsigned char> bytes(sizeof header);
    const auto append = [&bytes](const std::string& text) {
        const auto at = static_cast<WORD>(bytes.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return at;
    };
    header.wDriverOffset = append(names.driver);
    header.wDeviceOffset = append(names.device);
    header.wOutputOffset = append(names.output);
    header.wDefault = isDefault ? 1 : 0;
    std::memcpy(bytes.data(), &header, sizeof header);
    return static_cast<HGLOBAL>(AddBlock(std::move(bytes)));
}

// The default printer's blocks, as the system's dialog gives them without being shown.
bool DefaultBlocks(HGLOBAL* devMode, HGLOBAL* devNames) {
    PRINTDLGA real{};
    real.lStructSize = sizeof real;
    real.Flags = PD_RETURNDEFAULT;
    if (!PrintDlgA(&real)) return false;
    *devMode = OurBlock(real.hDevMode);
    *devNames = OurBlock(real.hDevNames);
    return *devNames != HGLOBAL{};
}

// The context's default font, as on every printer of ours: a fixed pitch of 10 points.
HDC AddPrinter(::HDC real, std::string printer, std::string file) {
    const WORD handle = P().dcs.Add(real);
    if (!handle) {
        if (real) ::DeleteDC(real);
        return HDC{};
    }
    PrinterJob job;
    job.printer = std::move(printer);
    job.file = std::move(file);
    const int height = -MulDiv(kDefaultFontPoints, ::GetDeviceCaps(real, LOGPIXELSY), 72);
    job.font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           FIXED_PITCH | FF_MODERN, "Courier New");
    if (job.font) ::SelectObject(real, job.font);
    P().printers[handle] = std::move(job);
    return static_cast<HDC>(handle);
}

void OpenPage(PrinterJob& job, ::HDC real) {
    if (job.started && !job.pageOpen && ::StartPage(real) > 0) job.pageOpen = true;
}

// The job's end, told to whoever listens; the context takes no other job.
void Finish(PrinterJob& job, ::HDC real, Outcome outcome) {
    if (outcome != Outcome::Printed) ::AbortDoc(real);
    if (!job.output.empty()) ::DeleteFileA(job.output.c_str());
    job.output.clear();
    job.started = false;
    job.pageOpen = false;
    job.ended = true;
    seam::StandIn* standIn = P().standIn();
    if (!standIn) return;
    seam::PrintJobRecord record;
    record.document = job.document;
    if (job.file.empty()) {
        record.printer = job.printer;
    } else {
        record.file = job.file;
    }
    record.pageEnds = job.pageEnds;
    record.linesDrawn = job.linesDrawn;
    record.vertRes = ::GetDeviceCaps(real, VERTRES);
    TEXTMETRICA tm{};
    if (GetTextMetricsA(real, &tm)) record.lineHeight = tm.tmHeight + tm.tmExternalLeading;
    record.outcome = outcome;
    standIn->PrintJobEnded(record);
}

// ---- The system's print dialog, as a person uses it ------------------------------------------

constexpr UINT_PTR kShownTimer = 0x4844;

// Whether a stand-in acts on the system's print dialog once it shows.
bool Watched() {
    const seam::StandIn* standIn = P().standIn();
    return standIn && standIn->Watches(seam::RealDialog::Print);
}

void CALLBACK DialogShown(::HWND dialog, UINT, UINT_PTR id, ::DWORD) {
    KillTimer(dialog, id);
    if (seam::StandIn* standIn = P().standIn())
        standIn->Shown(seam::RealDialog::Print, HWND{}, dialog);
}

UINT_PTR CALLBACK PrintHook(::HWND dialog, UINT msg, ::WPARAM, ::LPARAM) {
    // Acted on from the dialog's own modal loop, once it shows.
    if (msg == WM_INITDIALOG && Watched()) SetTimer(dialog, kShownTimer, 0, DialogShown);
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

BOOL ShowPrintDialog(PRINTDLG* pd) {
    PRINTDLGA real{};
    real.lStructSize = sizeof real;
    real.hwndOwner = RealWindow(pd->hwndOwner);
    // A PDF file is the system's PDF printer to its dialog: it starts there, with the settings
    // kept for it.
    const std::optional<Names> names = NamesOf(pd->hDevNames);
    const bool pdfFile = names && names->driver == kPdfDriver;
    const std::string pdfPrinter = pdfFile ? PdfPrinter() : std::string();
    if (pdfFile && !pdfPrinter.empty()) {
        const HGLOBAL printer = NamesBlock({"winspool", pdfPrinter, ""}, false);
        real.hDevNames = RealBlock(printer);
        GlobalFree(printer);
        real.hDevMode =
            pd->hDevMode != HGLOBAL{} ? RealBlock(pd->hDevMode) : RealBytes(PdfMode(pdfPrinter));
    } else if (names && !pdfFile) {
        real.hDevMode = RealBlock(pd->hDevMode);
        real.hDevNames = RealBlock(pd->hDevNames);
    }
    real.Flags = pd->Flags;
    if (Watched()) {
        real.Flags |= PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
        real.lpfnPrintHook = PrintHook;
        real.lpfnSetupHook = PrintHook;
    }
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
    const std::optional<Names> chosen = NamesOf(pd->hDevNames);
    // The PDF printer kept: the file it was to write stays the choice.
    std::string file;
    if (pdfFile && !pdfPrinter.empty() && chosen && Same(chosen->device, pdfPrinter)) {
        file = names->output;
        GlobalFree(pd->hDevNames);
        pd->hDevNames = NamesBlock({kPdfDriver, kPdfDriver, file}, false);
    }
    pd->hDC =
        real.hDC ? AddPrinter(real.hDC, chosen ? chosen->device : std::string(), file) : HDC{};
    pd->nFromPage = real.nFromPage;
    pd->nToPage = real.nToPage;
    pd->nCopies = real.nCopies;
    return TRUE;
}

// A stand-in's answer as the blocks the dialog would have filled in.
BOOL Answer(PRINTDLG* pd, const seam::PrintAnswer& choice) {
    HGLOBAL mode{};
    HGLOBAL names{};
    switch (choice.choice) {
        case seam::PrintAnswer::Choice::Cancel:
            return FALSE;
        case seam::PrintAnswer::Choice::Accept:
            if (pd->hDevNames != HGLOBAL{}) {
                names = CopyBlock(pd->hDevNames);
                if (pd->hDevMode != HGLOBAL{}) mode = CopyBlock(pd->hDevMode);
            } else if (!DefaultBlocks(&mode, &names)) {
                return FALSE;
            }
            break;
        case seam::PrintAnswer::Choice::PdfFile: {
            std::vector<unsigned char> bytes = PdfMode(PdfPrinter());
            if (!bytes.empty()) mode = static_cast<HGLOBAL>(AddBlock(std::move(bytes)));
            names = NamesBlock({kPdfDriver, kPdfDriver, choice.file}, false);
            break;
        }
        case seam::PrintAnswer::Choice::DefaultPrinter:
            if (!DefaultBlocks(&mode, &names)) return FALSE;
            break;
    }
    if (pd->hDevMode != HGLOBAL{}) GlobalFree(pd->hDevMode);
    if (pd->hDevNames != HGLOBAL{}) GlobalFree(pd->hDevNames);
    pd->hDevMode = mode;
    pd->hDevNames = names;
    if (pd->nCopies == 0) pd->nCopies = 1;
    pd->hDC = HDC{};
    if (pd->Flags & PD_RETURNDC) {
        const std::optional<Names> n = NamesOf(names);
        const std::vector<unsigned char>* m = BlockBytes(mode);
        if (n)
            pd->hDC =
                CreateDC(n->driver.c_str(), n->device.c_str(), n->output.c_str(),
                         m && !m->empty() ? reinterpret_cast<const DEVMODE*>(m->data()) : nullptr);
    }
    return TRUE;
}

}  // namespace

std::string DefaultPrinter() {
    char name[512] = "";
    ::DWORD size = sizeof name;
    return GetDefaultPrinterA(name, &size) ? std::string(name) : std::string();
}

void BeforeDrawing(HDC hdc) {
    PrinterJob* job = JobOf(hdc);
    if (!job || !job->started) return;
    OpenPage(*job, RealDc(hdc));
    ++job->linesDrawn;
}

}  // namespace win::win32

namespace win {

using namespace win32;

BOOL PrintDlg(PRINTDLG* pd) {
    if (!pd) return FALSE;
    seam::PrintDialogRecord asked;
    asked.owner = pd->hwndOwner;
    asked.setup = (pd->Flags & PD_PRINTSETUP) != 0;
    asked.flags = pd->Flags;
    if (const std::optional<Names> names = NamesOf(pd->hDevNames)) {
        if (names->driver == kPdfDriver) {
            asked.file = names->output;
        } else {
            asked.printer = names->device;
        }
    } else {
        asked.printer = DefaultPrinter();
    }
    seam::StandIn* standIn = P().standIn();
    const std::optional<seam::PrintAnswer> answer =
        standIn ? standIn->AnswerPrintDialog(asked) : std::nullopt;
    if (!answer) return ShowPrintDialog(pd);
    return Answer(pd, *answer);
}

HDC CreateDC(const char* driver, const char* device, const char* output, const DEVMODE* devMode) {
    if (!driver) return HDC{};
    const auto* mode = reinterpret_cast<const DEVMODEA*>(devMode);
    if (std::strcmp(driver, kPdfDriver) == 0) {
        const std::string printer = PdfPrinter();
        if (printer.empty()) return HDC{};
        std::vector<unsigned char> pdfMode;
        if (!mode) {
            pdfMode = PdfMode(printer);
            if (!pdfMode.empty()) mode = reinterpret_cast<const DEVMODEA*>(pdfMode.data());
        }
        ::HDC real = CreateDCA("WINSPOOL", printer.c_str(), nullptr, mode);
        return real ? AddPrinter(real, printer, output ? output : "") : HDC{};
    }
    // Printers only: the screen's context is not one of these.
    if (!device || !IsPrinter(device)) return HDC{};
    ::HDC real = CreateDCA("WINSPOOL", device, nullptr, mode);
    return real ? AddPrinter(real, device, {}) : HDC{};
}

BOOL DeleteDC(HDC hdc) {
    Platform& p = P();
    PrinterJob* job = JobOf(hdc);
    ::HDC real = RealDc(hdc);
    if (!job || !real) return FALSE;
    // A job not ended is abandoned: nothing of it reaches the printer.
    if (job->started) Finish(*job, real, Outcome::Abandoned);
    ::HFONT font = job->font;
    p.printers.erase(static_cast<WORD>(hdc));
    p.dcs.Remove(static_cast<WORD>(hdc));
    const BOOL deleted = ::DeleteDC(real);
    if (font) ::DeleteObject(font);
    return deleted;
}

int GetDeviceCaps(HDC hdc, int index) {
    return ::GetDeviceCaps(RealDc(hdc), index);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    TEXTMETRICA real{};
    if (!tm || !GetTextMetricsA(RealDc(hdc), &real)) return FALSE;
    tm->tmHeight = real.tmHeight;
    tm->tmAscent = real.tmAscent;
    tm->tmDescent = real.tmDescent;
    tm->tmInternalLeading = real.tmInternalLeading;
    tm->tmExternalLeading = real.tmExternalLeading;
    tm->tmAveCharWidth = real.tmAveCharWidth;
    // The widest step a character of ours takes, as text is laid out: the system's own figure
    // is the widest glyph's ink, which in a fixed pitch may overhang its step.
    ::INT widths[224] = {};
    if (GetCharWidth32A(RealDc(hdc), 0x20, 0xFF, widths)) {
        tm->tmMaxCharWidth = *std::max_element(std::begin(widths), std::end(widths));
    } else {
        tm->tmMaxCharWidth = real.tmMaxCharWidth;
    }
    return TRUE;
}

namespace {

int JobEscape(HDC hdc, PrinterJob* job, ::HDC real, int escape, int count, const char* input) {
    switch (escape) {
        case kStartDoc: {
            if (job->started || job->ended) return kSpError;
            if (!job->file.empty()) {
                if (!Writable(job->file)) return kSpError;
                job->output = FreshTemporaryFile();
                if (job->output.empty()) return kSpError;
            }
            const std::size_t length =
                input ? strnlen(input, count > 0 ? static_cast<std::size_t>(count) : 0) : 0;
            job->document.assign(input ? input : "", length);
            DOCINFOA info{};
            info.cbSize = sizeof info;
            info.lpszDocName = job->document.c_str();
            info.lpszOutput = job->output.empty() ? nullptr : job->output.c_str();
            const int id = ::StartDocA(real, &info);
            if (id <= 0) {
                if (!job->output.empty()) ::DeleteFileA(job->output.c_str());
                job->output.clear();
                return kSpError;
            }
            job->started = true;
            job->jobId = static_cast<::DWORD>(id);
            return 1;
        }
        case kNewFrame: {
            if (!job->started) return kSpError;
            // A page asked for with nothing on it is still a page.
            OpenPage(*job, real);
            job->pageOpen = false;
            if (::EndPage(real) <= 0) {
                job->error = ErrnoOf(GetLastError());
                Finish(*job, real, Outcome::Failed);
                return kSpError;
            }
            const int page = ++job->pageEnds;
            // The abort procedure runs the program's messages meanwhile, so the job is looked
            // up again: the program may have let the context go.
            if (job->abort && !job->abort(hdc, 0)) {
                if (PrinterJob* still = JobOf(hdc); still && still->started)
                    Finish(*still, real, Outcome::Abandoned);
                return kSpAppAbort;
            }
            if (!JobOf(hdc)) return kSpError;
            if (seam::StandIn* standIn = P().standIn()) standIn->PageSpooled(page);
            return 1;
        }
        case kEndDoc: {
            if (!job->started) return kSpError;
            bool sent = !job->pageOpen || ::EndPage(real) > 0;
            job->pageOpen = false;
            sent = sent && ::EndDoc(real) > 0;
            if (!sent) job->error = ErrnoOf(GetLastError());
            if (sent && !job->output.empty()) {
                WaitForJob(hdc);
                // The abort procedure may have let the context go meanwhile, and its job.
                job = JobOf(hdc);
                if (!job) return kSpError;
                sent = Deliver(*job);
            }
            Finish(*job, real, sent ? Outcome::Printed : Outcome::Failed);
            return sent ? 1 : kSpError;
        }
        default:
            return 0;  // not an escape this printer knows
    }
}

}  // namespace

int Escape(HDC hdc, int escape, int count, const char* input, void* output) {
    PrinterJob* job = JobOf(hdc);
    ::HDC real = RealDc(hdc);
    if (!job || !real) return kSpError;
    const int result = JobEscape(hdc, job, real, escape, count, input);
    // The abort procedure may have let the context go meanwhile.
    if (output && (escape == kNewFrame || escape == kEndDoc)) {
        const PrinterJob* still = JobOf(hdc);
        *static_cast<int*>(output) = result < 0 && still ? still->error : 0;
    }
    return result;
}

// The procedure is called at each page end, as the classic NEWFRAME did; the system's own
// calls of it, with their own timing, are left out.
int Escape(HDC hdc, int escape, int, AbortProc input, void*) {
    PrinterJob* job = JobOf(hdc);
    if (!job || !RealDc(hdc)) return kSpError;
    if (escape != kSetAbortProc) return 0;
    job->abort = input;
    return 1;
}

}  // namespace win
