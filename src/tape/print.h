// Print Tape and Printer Setup. Print Tape sends every Tape line, as print_layout lays it out,
// to the printer chosen in the print dialog, page after page, while the modeless "HourMill
// Printing" dialog offers to cancel: a cancel takes effect at the next page end, and the job
// is then abandoned. Printer Setup chooses the printer that the next print dialog starts on.
// Both work on one print-dialog record, PrintSettings, kept for the whole run.
#pragma once

#include "tape/tape.h"
#include "win/win.h"

namespace tape {

class TapePrinter {
  public:
    TapePrinter() = default;
    ~TapePrinter();
    TapePrinter(const TapePrinter&) = delete;
    TapePrinter& operator=(const TapePrinter&) = delete;

    // PrintSettings as start-up leaves it: owned by the main window, a context asked for, no
    // selection and no page range offered, one copy, no printer chosen yet.
    void Prepare(win::HWND mainWindow);
    const win::PRINTDLG& PrintSettings() const { return settings_; }

    // Runs the print dialog and gives a context for the printer chosen, or 0. The printer
    // chosen is then forgotten: the dialog after next starts on the default printer again.
    win::HDC CreatePrinterDC();
    // Command 1100. The main window is disabled for the whole job and enabled again however
    // it ends.
    void PrintTapeCommand(win::HWND mainWindow, win::HINSTANCE inst, const Tape& tape);
    // Command 1150.
    void PrinterSetupCommand();

  private:
    win::PRINTDLG settings_;
};

// The printing dialog while a job runs, else 0.
win::HWND PrintingDialog();

win::BOOL ABORTDLG(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
win::BOOL ABORTPROC(win::HDC dc, int code);

}  // namespace tape
