// The system's print dialog as a person sees it: the printers it offers and the choice it
// hands back in the blocks; as Printer Setup it only chooses.
#include <algorithm>
#include <filesystem>
#include <string>

#include "platform_fixture.h"

namespace wintest {
namespace {

namespace wt = win::testing;

// Runs the system's modal dialog with the answer set up in advance: a callback notes what the
// dialog showed and gives the answer, and PrintDlg then returns.
class SystemPrintDialog : public PlatformTest {
  protected:
    // What the person saw, once they answered `answer`.
    wt::PrintDialogView Show(PRINTDLG& pd, wt::PrintAnswer::Choice answer, const char* picture,
                             BOOL* result) {
        const std::string dir = HOURMILL_SCREENSHOT_DIR;
        std::filesystem::create_directories(dir);
        wt::PrintDialogView seen;
        // Set before PrintDlg, which does not return until the dialog is closed. The callback
        // writes to `seen` by reference, which holds because the dialog runs within this call.
        wt::WhenPrintDialogShown(
            [&](const wt::PrintDialogView& view) {
                seen = view;
                return wt::PrintAnswer{answer, {}};
            },
            dir + "/" + picture);
        *result = PrintDlg(&pd);
        return seen;
    }
    static bool Offers(const wt::PrintDialogView& view, const std::string& printer) {
        return std::find(view.printers.begin(), view.printers.end(), printer) !=
               view.printers.end();
    }
};

TEST_F(SystemPrintDialog, HandsBackThePrinterChosenInIt) {
    const std::string printer = wt::DefaultPrinterName();
    if (printer.empty()) GTEST_SKIP() << "no printer is set up";
    PRINTDLG pd;
    pd.hwndOwner = MainWindow();
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    pd.nCopies = 1;
    // Starts as the opposite of what is expected, so the value must come from PrintDlg.
    BOOL chosen = FALSE;
    const wt::PrintDialogView view =
        Show(pd, wt::PrintAnswer::Choice::DefaultPrinter, "print_dialog.png", &chosen);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(Offers(view, printer));
    EXPECT_NE(view.title, "Print Setup");
    ASSERT_NE(pd.hDC, HDC{});
    ASSERT_NE(pd.hDevNames, HGLOBAL{});
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    ASSERT_NE(names, nullptr);
    // wDeviceOffset counts characters from the start of the block, so the step is made on a char
    // pointer, not in units of DEVNAMES.
    EXPECT_EQ(reinterpret_cast<const char*>(names) + names->wDeviceOffset, printer);
    GlobalUnlock(pd.hDevNames);
    // The context is the printer's, in its own units.
    EXPECT_GT(GetDeviceCaps(pd.hDC, VERTRES), 1000);
    // The context and the blocks belong to the caller once PrintDlg succeeds. The DEVMODE block
    // may be absent, so it is checked before it is freed.
    EXPECT_TRUE(DeleteDC(pd.hDC));
    GlobalFree(pd.hDevNames);
    if (pd.hDevMode != HGLOBAL{}) GlobalFree(pd.hDevMode);
}

TEST_F(SystemPrintDialog, PrinterSetupCancelledChoosesNothing) {
    if (wt::DefaultPrinterName().empty()) GTEST_SKIP() << "no printer is set up";
    PRINTDLG pd;
    pd.hwndOwner = MainWindow();
    // Without PD_RETURNDC no context is asked for, so there is none to delete.
    pd.Flags = PD_PRINTSETUP | PD_NOPAGENUMS | PD_NOSELECTION;
    BOOL chosen = TRUE;
    const wt::PrintDialogView view =
        Show(pd, wt::PrintAnswer::Choice::Cancel, "print_setup_dialog.png", &chosen);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(view.title, "Print Setup");
    EXPECT_TRUE(Offers(view, wt::DefaultPrinterName()));
    // A cancelled dialog hands back no blocks, so there is nothing to free.
    EXPECT_EQ(pd.hDevNames, HGLOBAL{});
    EXPECT_EQ(pd.hDevMode, HGLOBAL{});
}

}  // namespace
}  // namespace wintest
