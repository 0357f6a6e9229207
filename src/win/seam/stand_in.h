// The seam between a backend of `win` and the test hooks: someone in place of the person at the
// screen, who answers the program's waits (message boxes, file and print dialogs), acts on a
// real dialog once it shows, hears what the program asked for, and brings the faults a test
// injects. Only the backends and the hooks include this, never the program. A backend asks the
// one the hooks installed; with none, as when the program runs, the real dialogs are shown and
// nothing fails.
//
// The backends fill the records below and call the stand-in through a pointer. The class has no
// function of its own out of line, so its table and type name are made only where a stand-in
// is made, in the hooks: the program holds neither.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/win.h"

namespace win::seam {

// What a message box was asked to show.
struct MessageBoxRecord {
    HWND owner{};
    std::string text;
    std::string caption;  // as shown: "Error" for none
    UINT type = 0;
};

// What a file dialog was opened with.
struct FileDialogRecord {
    HWND owner{};
    bool save = false;                                         // Save As, else Open
    std::vector<std::pair<std::string, std::string>> filters;  // description, pattern
    std::string defaultExtension;
    DWORD flags = 0;
    std::string file;    // the path it opened on
    std::string folder;  // the folder it showed first
};

// A file dialog's answer: the path chosen, or std::nullopt for Cancel.
struct FileChoice {
    std::optional<std::string> path;
};

// What a print dialog opened with: the printer queue it offered, or the PDF file.
struct PrintDialogRecord {
    HWND owner{};
    bool setup = false;  // Printer Setup
    DWORD flags = 0;
    std::string printer;
    std::string file;
};

// A person's answer to a print dialog.
struct PrintAnswer {
    enum class Choice {
        Cancel,
        Accept,          // OK on what the dialog offers
        PdfFile,         // print to `file`
        DefaultPrinter,  // the desktop's default printer
    };
    Choice choice = Choice::Cancel;
    std::string file;
};

// How a print job that was started ended.
struct PrintJobRecord {
    std::string document;
    std::string printer;  // the printer queue, or empty for a PDF file
    std::string file;     // the PDF file, or empty
    int pageEnds = 0;     // NEWFRAME escapes taken
    int linesDrawn = 0;
    int vertRes = 0;     // GetDeviceCaps VERTRES
    int lineHeight = 0;  // tmHeight + tmExternalLeading of the printer's font
    enum class Outcome { Printed, Abandoned, Failed } outcome = Outcome::Abandoned;
};

// A WinHelp request.
struct HelpRecord {
    UINT command = 0;
    std::string keyword;
};

// The real dialogs a person may be waited for in: the program's own (DialogBox), and the
// platform's file and print dialogs.
enum class RealDialog { Program, File, Print };

// Calls that a test makes fail once.
enum class Fault { GlobalAlloc, GlobalLock, OpenClipboard };

class StandIn {
  public:
    virtual ~StandIn() = default;

    // ---- Waits for a person: an answer in place of the person, or none: the real one shows.
    virtual std::optional<int> AnswerMessageBox(const MessageBoxRecord& box) = 0;
    // Asked each time a file dialog is asked for, and again after a refusal of its answer.
    virtual std::optional<FileChoice> AnswerFileDialog(const FileDialogRecord& dialog) = 0;
    virtual std::optional<PrintAnswer> AnswerPrintDialog(const PrintDialogRecord& dialog) = 0;

    // ---- The real dialogs, once shown
    // Whether it acts on the next real one of the kind once it shows (a backend may have to
    // make that dialog tell it so).
    virtual bool Watches(RealDialog kind) const = 0;
    // The next real one of the kind has shown and waits, in its modal loop; acted on once.
    // `dialog` is the program's dialog (none for the platform's); `native` the backend's own
    // object for it (its widget on Qt, the system's window handle on Windows).
    virtual void Shown(RealDialog kind, HWND dialog, void* native) = 0;

    // ---- What it hears
    virtual void HelpAsked(const HelpRecord& request) = 0;
    // At each page end that the abort procedure let go, with the page's number from 1.
    virtual void PageSpooled(int page) = 0;
    virtual void PrintJobEnded(const PrintJobRecord& job) = 0;

    // ---- Faults
    // Whether this call fails (each fault injected fails one call).
    virtual bool Fails(Fault fault) = 0;
    // The dialog base units GetDialogBaseUnits answers; none: the system font's.
    virtual std::optional<LONG> DialogBaseUnits() const = 0;
    // How many lines a list box takes before it reports that it is full; none: the platform's.
    virtual std::optional<std::size_t> ListboxCapacity() const = 0;
};

}  // namespace win::seam
