#include "tape/print.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "frame/strings.h"
#include "ids/commands.h"
#include "tape/print_layout.h"
#include "text/rules.h"

namespace tape {

using namespace win;

namespace {

constexpr const char* kDocumentName = "TAPE";

// What the printing dialog and the abort procedure share with the job that runs.
std::int16_t UserAbort = 0;
// Doubles as the mark of a running job: a second Print Tape returns while it is set, and ABORTPROC
// pumps messages only then.
HWND printingDialog{};
std::string printedTitle;

void ShowPrintingFailure(HWND mainWindow, const char* text) {
    MessageBox(mainWindow, text, nullptr, MB_OK | MB_ICONSTOP);
}

// A job that failed once started: its name as the printing dialog showed it, cut to a Tape
// line, and the reason when the printer gave one.
void ShowJobFailure(HWND mainWindow, const std::string& title, int error) {
    char first[kTapeLineSize];
    text::CopyText(first, sizeof first,
                   app::LoadText(ids::kStrPrintFailure) + (title.empty() ? "UNTITLED" : title));
    std::string text = first;
    if (error != 0) text += std::string("\n") + std::strerror(error);
    ShowPrintingFailure(mainWindow, text.c_str());
}

}  // namespace

// Handles remain here when a setup or a cancelled print dialog was the last use of the record;
// CreatePrinterDC zeroes those it frees, so none is freed twice.
TapePrinter::~TapePrinter() {
    if (settings_.hDevNames != HGLOBAL{}) GlobalFree(settings_.hDevNames);
    if (settings_.hDevMode != HGLOBAL{}) GlobalFree(settings_.hDevMode);
}

void TapePrinter::Prepare(HWND mainWindow) {
    settings_ = PRINTDLG{};
    settings_.lStructSize = 52;
    settings_.hwndOwner = mainWindow;
    settings_.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    settings_.nCopies = 1;
}

HDC TapePrinter::CreatePrinterDC() {
    if (!PrintDlg(&settings_)) return HDC{};
    HDC dc{};
    if (settings_.hDC != HDC{}) {
        // The job owns it from here; the record keeps no handle that is about to go.
        dc = settings_.hDC;
        settings_.hDC = HDC{};
    } else if (settings_.hDevNames == HGLOBAL{}) {
        return HDC{};
    } else {
        // DEVNAMES gives its strings as offsets from its own start, hence the char pointer as
        // base. Both blocks must stay locked until CreateDC has read them.
        const auto* names = static_cast<const DEVNAMES*>(GlobalLock(settings_.hDevNames));
        if (names) {
            const char* base = reinterpret_cast<const char*>(names);
            const auto* mode = settings_.hDevMode != HGLOBAL{}
                                   ? static_cast<const DEVMODE*>(GlobalLock(settings_.hDevMode))
                                   : nullptr;
            dc = CreateDC(base + names->wDriverOffset, base + names->wDeviceOffset,
                          base + names->wOutputOffset, mode);
            if (mode) GlobalUnlock(settings_.hDevMode);
            GlobalUnlock(settings_.hDevNames);
        }
    }
    if (settings_.hDevNames != HGLOBAL{}) GlobalFree(settings_.hDevNames);
    if (settings_.hDevMode != HGLOBAL{}) GlobalFree(settings_.hDevMode);
    settings_.hDevNames = HGLOBAL{};
    settings_.hDevMode = HGLOBAL{};
    return dc;
}

void TapePrinter::PrintTapeCommand(HWND mainWindow, HINSTANCE inst, const Tape& tape) {
    // One job at a time: the main window is disabled while one runs.
    if (printingDialog != HWND{}) return;
    const HDC dc = CreatePrinterDC();
    if (dc == HDC{}) {
        ShowPrintingFailure(mainWindow, app::LoadText(ids::kStrCannotPrint).c_str());
        return;
    }
    const FARPROC dialogProc = MakeProcInstance(ABORTDLG, inst);
    const AbortProc abortProc = MakeProcInstance(ABORTPROC, inst);
    const auto release = [&] {
        FreeProcInstance(dialogProc);
        FreeProcInstance(abortProc);
        DeleteDC(dc);
    };
    Escape(dc, SETABORTPROC, 0, abortProc, nullptr);
    if (Escape(dc, STARTDOC, static_cast<int>(std::strlen(kDocumentName) + 1), kDocumentName,
               nullptr) < 0) {
        ShowPrintingFailure(mainWindow, app::LoadText(ids::kStrCannotStartJob).c_str());
        release();
        return;
    }
    UserAbort = 0;
    printedTitle = tape.TapeTitle();
    printingDialog = CreateDialog(inst, "AbortDlg", mainWindow, dialogProc);
    if (printingDialog == HWND{}) {
        ShowPrintingFailure(mainWindow, app::LoadText(ids::kStrNoAbortWindow).c_str());
        release();
        return;
    }
    ShowWindow(printingDialog, SW_SHOWNORMAL);
    EnableWindow(mainWindow, FALSE);

    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    PrintPager pager(PrintLinesPerPage(GetDeviceCaps(dc, VERTRES), lineHeight));
    int result = 0;
    int error = 0;
    const int count = SendMessage(tape.List(), LB_GETCOUNT, 0, 0);
    std::string line;
    for (int i = 0; i < count; ++i) {
        tape.ReadLine(i, line);
        if (line.size() >= kTapeLineSize) line.resize(kTapeLineSize - 1);
        const std::string printed = PrintedTapeLine(line);
        TextOut(dc, 0, pager.Row() * lineHeight, printed.c_str(), static_cast<int>(printed.size()));
        if (pager.LineDrawn()) {
            result = Escape(dc, NEWFRAME, 0, nullptr, &error);
            if (result < 0 || UserAbort == 1) break;
        }
    }
    if (result >= 0 && UserAbort == 0) {
        // A Tape that fills its last page exactly has no empty page after it.
        if (pager.PageOpen()) result = Escape(dc, NEWFRAME, 0, nullptr, &error);
        if (result >= 0 && UserAbort == 0) result = Escape(dc, ENDDOC, 0, nullptr, &error);
    }
    // A job the person abandoned needs no word; one the printer failed does.
    const bool failed = result < 0 && result != SP_APPABORT && UserAbort == 0;

    EnableWindow(mainWindow, TRUE);
    DestroyWindow(printingDialog);
    printingDialog = HWND{};
    release();
    if (failed) ShowJobFailure(mainWindow, tape.TapeTitle(), error);
}

void TapePrinter::PrinterSetupCommand() {
    // The flags are put back so that the next PrintDlg shows the print dialog and not the setup
    // again. The device handles stay in the record and carry the choice over.
    const DWORD flags = settings_.Flags;
    settings_.Flags |= PD_PRINTSETUP;
    PrintDlg(&settings_);
    settings_.Flags = flags;
    // The context a setup returns has no use: only the choice is kept.
    if (settings_.hDC != HDC{}) {
        DeleteDC(settings_.hDC);
        settings_.hDC = HDC{};
    }
}

HWND PrintingDialog() {
    return printingDialog;
}

BOOL ABORTDLG(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetFocus(GetDlgItem(dialog, IDCANCEL));
            SetWindowText(GetDlgItem(dialog, ids::kPrintedTitleId),
                          printedTitle.empty() ? "UNTITLED" : printedTitle.c_str());
            return TRUE;
        case WM_COMMAND:
            // Cancel, Enter or Escape: the job ends at the next page end; Print Tape closes
            // the dialog.
            UserAbort = 1;
            return TRUE;
        default:
            return FALSE;
    }
}

// Called by GDI during the job; TRUE lets printing go on, FALSE ends it. Before the dialog exists,
// as during STARTDOC, it answers TRUE without touching the queue.
BOOL ABORTPROC(HDC, int) {
    if (printingDialog == HWND{}) return TRUE;
    MSG msg;
    while (UserAbort == 0 && PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) {
        // The end of the program waits for the job's end, for the main loop to take.
        if (msg.message == WM_QUIT) {
            // Posted again because PeekMessage has removed it; without the break the loop would
            // keep taking its own repost.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Gives the modeless dialog its keyboard handling, such as Escape for Cancel; a message it
        // has handled must not be dispatched a second time.
        if (!IsDialogMessage(printingDialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return UserAbort == 0 ? TRUE : FALSE;
}

}  // namespace tape
