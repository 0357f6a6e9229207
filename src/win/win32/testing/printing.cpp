// The system's own print dialog used as a person uses it.

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "win/testing.h"
#include "win/testing/test_person.h"
#include "win/win.h"
#include "win/win32/backend.h"

namespace win::testing {

namespace {

std::string TextOf(::HWND window) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::vector<::HWND> ComboBoxes(::HWND dialog) {
    std::vector<::HWND> found;
    // The walk reaches nested children too and ends before the call returns, so the callback can
    // fill this local list through its address.
    EnumChildWindows(
        dialog,
        [](::HWND child, ::LPARAM lp) -> BOOL {
            char cls[32] = "";
            GetClassNameA(child, cls, sizeof cls);
            if (lstrcmpiA(cls, "ComboBox") == 0)
                reinterpret_cast<std::vector<::HWND>*>(lp)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<::LPARAM>(&found));
    return found;
}

std::vector<std::string> Entries(::HWND combo) {
    std::vector<std::string> entries;
    const auto count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (::LRESULT i = 0; i < count; ++i) {
        // The length leaves out the terminator, hence the extra byte below: "PDF" answers 3 and
        // gets 4 bytes. An error answer (-1) counts as 0, which keeps an entry in place so that
        // positions here stay those of the list.
        std::string text(static_cast<std::size_t>(
                             std::max<::LRESULT>(0, SendMessageA(combo, CB_GETLBTEXTLEN, i, 0))),
                         '\0');
        std::vector<char> buffer(text.size() + 1);
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<::LPARAM>(buffer.data()));
        entries.emplace_back(buffer.data());
    }
    return entries;
}

// The dialog's list of printers: the drop-down list that offers the default printer.
::HWND PrinterList(::HWND dialog) {
    const std::string wanted = win32::DefaultPrinter();
    for (::HWND combo : ComboBoxes(dialog)) {
        // Starting at -1 searches the list from its first entry; the comparison ignores case. With
        // no such list the result is null, the view has no printers and ChooseEntry does nothing.
        if (SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<::WPARAM>(-1),
                         reinterpret_cast<::LPARAM>(wanted.c_str())) != CB_ERR)
            return combo;
    }
    return nullptr;
}

// Chooses the first entry that `matches`, as a person picking it: the dialog hears of it.
template <typename Match>
void ChooseEntry(::HWND dialog, ::HWND combo, Match matches) {
    if (!combo) return;
    const std::vector<std::string> entries = Entries(combo);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!matches(entries[i])) continue;
        SendMessageA(combo, CB_SETCURSEL, i, 0);
        // CB_SETCURSEL does not notify the parent, so the notice is sent by hand; without it the
        // dialog would not learn of the new printer. It is sent, not posted, so that it is handled
        // before the OK that follows.
        SendMessageA(dialog, WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(combo)), CBN_SELCHANGE),
                     reinterpret_cast<::LPARAM>(combo));
        return;
    }
}

}  // namespace

// The system's dialog has no file name box of its own: a PDF file is its PDF printer, with
// the file asked for by the system when the job starts.
void WhenPrintDialogShown(PrintDialogPerson person, const std::string& screenshot) {
    // The action runs after this function has returned, so it owns the callback and the path.
    const auto act = [person = std::move(person), screenshot](HWND, void* native) {
        const auto dialog = static_cast<::HWND>(native);
        // Painted at once, since the screenshot copies what the screen holds.
        RedrawWindow(dialog, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (!screenshot.empty()) SaveScreenshot(win32::OurWindow(dialog), screenshot);
        PrintDialogView view;
        view.title = TextOf(dialog);
        if (::HWND ok = GetDlgItem(dialog, IDOK)) view.okText = TextOf(ok);
        ::HWND printers = PrinterList(dialog);
        if (printers) {
            view.printers = Entries(printers);
            const auto at = SendMessageA(printers, CB_GETCURSEL, 0, 0);
            // No selection answers -1, and the current printer then stays unset.
            if (at >= 0 && static_cast<std::size_t>(at) < view.printers.size())
                view.current = view.printers[static_cast<std::size_t>(at)];
        }
        const PrintAnswer answer = person(view);
        switch (answer.choice) {
            case PrintAnswer::Choice::Cancel:
                // Posted, so that this action ends before the dialog does; the return keeps OK
                // from following.
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            case PrintAnswer::Choice::Accept:
                break;
            case PrintAnswer::Choice::PdfFile:
                ChooseEntry(dialog, printers, [](const std::string& name) {
                    std::string lower = name;
                    // Case is folded first: "Print to PDF" becomes "print to pdf" and matches.
                    // With no match the selection stays as it was.
                    for (char& c : lower) c = static_cast<char>(std::tolower(c));
                    return lower.find("pdf") != std::string::npos;
                });
                break;
            case PrintAnswer::Choice::DefaultPrinter:
                ChooseEntry(dialog, printers,
                            [wanted = win32::DefaultPrinter()](const std::string& name) {
                                return name == wanted;
                            });
                break;
        }
        // Each choice but Cancel ends here, after any change of printer.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    CurrentPerson().WhenShown(RealDialog::Print, act);
}

std::string DefaultPrinterName() {
    return win32::DefaultPrinter();
}

}  // namespace win::testing
