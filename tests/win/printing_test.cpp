// Printers' contexts on a PDF file: the escapes of a job and what each leaves on paper, the
// abort procedure, the printer's font; and the modeless dialog and the disabled window that a
// print job runs with.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform_fixture.h"
#include "support/case_name.h"
#include "support/printed_pdf.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace wintest {
namespace {

namespace wt = win::testing;

enum class Op { SetAbortNo, Start, Text, Frame, End, Delete };

struct Step {
    Op op;
    int result;  // what the escape answers (not looked at for Text, Delete, SetAbortNo)
};

struct JobCase {
    const char* name;
    std::vector<Step> steps;
    int pages;  // in the PDF; 0: no file at all
    friend void PrintTo(const JobCase& row, std::ostream* os) { *os << row.name; }
};

BOOL AbortNo(HDC, int) {
    return FALSE;
}

class PrinterJob : public PlatformTest, public ::testing::WithParamInterface<JobCase> {
  protected:
    test_support::TempDir out{"hourmill-printer-"};
};

// The names in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A job sends nothing until ENDDOC; a page ended twice is a blank page; an abandoned or
// unfinished job leaves no file.
TEST_P(PrinterJob, SendsWhatEndDocCompletes) {
    const std::string pdf = out.At("job.pdf");
    HDC dc = CreateDC("PDF", "PDF", pdf.c_str(), nullptr);
    ASSERT_NE(dc, HDC{});
    int row = 1;
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& s = GetParam().steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (s.op) {
            case Op::SetAbortNo:
                EXPECT_GT(Escape(dc, SETABORTPROC, 0, AbortNo, nullptr), 0);
                break;
            case Op::Start:
                EXPECT_EQ(Escape(dc, STARTDOC, 5, "TAPE", nullptr), s.result);
                break;
            case Op::Text: {
                const std::string text = "line " + std::to_string(row);
                TextOut(dc, 0, row++ * 200, text.c_str(), static_cast<int>(text.size()));
                break;
            }
            case Op::Frame:
                EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), s.result);
                EXPECT_FALSE(std::filesystem::exists(pdf)) << "sent before ENDDOC";
                break;
            case Op::End:
                EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), s.result);
                break;
            case Op::Delete:
                EXPECT_TRUE(DeleteDC(dc));
                dc = HDC{};
                break;
        }
    }
    if (dc != HDC{}) DeleteDC(dc);
    // Nothing is left beside it, whole or not.
    EXPECT_EQ(FilesIn(out.Path()), GetParam().pages > 0 ? std::vector<std::string>{"job.pdf"}
                                                        : std::vector<std::string>{});
    EXPECT_EQ(static_cast<int>(test_support::ReadPrintedPdf(pdf).size()), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterJob,
    ::testing::Values(
        JobCase{"TwoPages",
                {{Op::Start, 1},
                 {Op::Text, 0},
                 {Op::Frame, 1},
                 {Op::Text, 0},
                 {Op::Frame, 1},
                 {Op::End, 1}},
                2},
        JobCase{"BlankPageBetween",
                {{Op::Start, 1},
                 {Op::Text, 0},
                 {Op::Frame, 1},
                 {Op::Frame, 1},
                 {Op::Text, 0},
                 {Op::Frame, 1},
                 {Op::End, 1}},
                3},
        JobCase{"AbortProcAbandonsAtThePageEnd",
                {{Op::SetAbortNo, 0},
                 {Op::Start, 1},
                 {Op::Text, 0},
                 {Op::Frame, SP_APPABORT},
                 {Op::Frame, SP_ERROR},
                 {Op::End, SP_ERROR}},
                0},
        JobCase{"DeletedBeforeEndDoc",
                {{Op::Start, 1}, {Op::Text, 0}, {Op::Frame, 1}, {Op::Delete, 0}},
                0},
        JobCase{"EscapesWithoutStartDoc", {{Op::Frame, SP_ERROR}, {Op::End, SP_ERROR}}, 0},
        JobCase{
            "SecondStartDoc",
            {{Op::Start, 1}, {Op::Start, SP_ERROR}, {Op::Text, 0}, {Op::Frame, 1}, {Op::End, 1}},
            1}),
    test_support::PrintedName());

class Printer : public PlatformTest {
  protected:
    test_support::TempDir out{"hourmill-printer-"};
};

TEST_F(Printer, StartDocRefusesAFileThatCannotBeWritten) {
    const std::string missing = out.At("missing/job.pdf");
    for (const std::string& path : {missing, out.Path()}) {
        const HDC dc = CreateDC("PDF", "PDF", path.c_str(), nullptr);
        ASSERT_NE(dc, HDC{});
        EXPECT_EQ(Escape(dc, STARTDOC, 5, "TAPE", nullptr), SP_ERROR) << path;
        DeleteDC(dc);
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// A disk with no room for the document: the job fails at its end with the disk's reason, and
// the chosen name holds nothing, nor does anything stand beside it.
TEST_F(Printer, FullDiskFailsTheEndOfTheDocumentAndLeavesNoFile) {
    const std::string folder = out.At("full");
    const test_support::SmallDisk disk(folder, 4);
    if (!disk.Mounted()) GTEST_SKIP() << "a file system of its own can be mounted only by root";
    const std::string pdf = folder + "/job.pdf";
    const HDC dc = CreateDC("PDF", "PDF", pdf.c_str(), nullptr);
    ASSERT_NE(dc, HDC{});
    ASSERT_GT(Escape(dc, STARTDOC, 5, "TAPE", nullptr), 0);
    int error = -1;
    for (int page = 0; page < 3; ++page) {
        for (int row = 1; row <= 40; ++row) TextOut(dc, 0, row * 100, "12:34:56 +", 10);
        ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, &error), 0);
        EXPECT_EQ(error, 0);
    }
    EXPECT_LT(Escape(dc, ENDDOC, 0, nullptr, &error), 0);
    EXPECT_EQ(error, ENOSPC);
    DeleteDC(dc);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{});
    ASSERT_EQ(wt::PrintJobs().size(), 1u);
    EXPECT_EQ(wt::PrintJobs()[0].outcome, wt::PrintJobRecord::Outcome::Failed);
}

// The 22-character column lines up only if every character is as wide as every other.
TEST_F(Printer, DefaultFontIsFixedPitchInDeviceUnits) {
    const HDC dc = CreateDC("PDF", "PDF", out.At("m.pdf").c_str(), nullptr);
    ASSERT_NE(dc, HDC{});
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmExternalLeading, 0);
    // Measured on the printer, not the screen: a 10-point line is far taller than 16 pixels.
    EXPECT_GT(tm.tmHeight, 50);
    EXPECT_GT(GetDeviceCaps(dc, VERTRES), 40 * tm.tmHeight);
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "iiii:", 5)), LOWORD(GetTextExtent(dc, "WWWW+", 5)));
    EXPECT_EQ(tm.tmAveCharWidth, tm.tmMaxCharWidth);
    DeleteDC(dc);
}

// Without PD_RETURNDC the dialog's choice comes back as the two blocks alone, and a context
// made from their names and settings prints where the person chose.
TEST_F(Printer, ChoiceInBlocksMakesTheContext) {
    const std::string pdf = out.At("chosen.pdf");
    wt::AnswerPrintDialogs({{wt::PrintAnswer::Choice::PdfFile, pdf}});
    PRINTDLG pd;
    pd.nCopies = 3;
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(pd.hDC, HDC{});
    EXPECT_EQ(pd.nCopies, 3);
    ASSERT_NE(pd.hDevNames, HGLOBAL{});
    ASSERT_NE(pd.hDevMode, HGLOBAL{});
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    const auto* mode = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode));
    ASSERT_NE(names, nullptr);
    const char* base = reinterpret_cast<const char*>(names);
    EXPECT_STREQ(base + names->wOutputOffset, pdf.c_str());
    const HDC dc = CreateDC(base + names->wDriverOffset, base + names->wDeviceOffset,
                            base + names->wOutputOffset, mode);
    GlobalUnlock(pd.hDevMode);
    GlobalUnlock(pd.hDevNames);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
    ASSERT_NE(dc, HDC{});
    EXPECT_GT(Escape(dc, STARTDOC, 5, "TAPE", nullptr), 0);
    TextOut(dc, 0, 100, "1:30 +", 6);
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    const auto pages = test_support::ReadPrintedPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 1u);
    EXPECT_EQ(pages[0][0].text, "1:30 +");
    // The job is the one the blocks named.
    ASSERT_EQ(wt::PrintJobs().size(), 1u);
    EXPECT_EQ(wt::PrintJobs()[0].file, pdf);
}

// A block of names as the program keeps one from an earlier dialog.
HGLOBAL NamesBlock(const std::string& driver, const std::string& device,
                   const std::string& output) {
    DEVNAMES header;
    std::string bytes(sizeof header, '\0');
    const auto append = [&bytes](const std::string& text) {
        const auto at = static_cast<WORD>(bytes.size());
        bytes += text;
        bytes += '\0';
        return at;
    };
    header.wDriverOffset = append(driver);
    header.wDeviceOffset = append(device);
    header.wOutputOffset = append(output);
    std::memcpy(bytes.data(), &header, sizeof header);
    const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    if (void* at = GlobalLock(mem)) {
        std::memcpy(at, bytes.data(), bytes.size());
        GlobalUnlock(mem);
    }
    return mem;
}

// The real dialog starts on the PDF file the blocks name, like on any printer they name, and
// OK as it stands prints to that file.
TEST_F(Printer, RealDialogStartsOnThePdfFileOfTheBlocks) {
    const std::string pdf = out.At("kept.pdf");
    PRINTDLG pd;
    pd.hwndOwner = MainWindow();
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    pd.nCopies = 1;
    pd.hDevNames = NamesBlock("PDF", "PDF", pdf);
    ASSERT_NE(pd.hDevNames, HGLOBAL{});
    wt::PrintDialogView seen;
    wt::WhenPrintDialogShown([&](const wt::PrintDialogView& view) {
        seen = view;
        return wt::PrintAnswer{wt::PrintAnswer::Choice::Accept, {}};
    });
    ASSERT_TRUE(PrintDlg(&pd));
#ifdef _WIN32
    // The system's PDF printer, which asks no name of its own here.
    std::string current = seen.current;
    for (char& c : current) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(current.find("pdf"), std::string::npos) << seen.current;
#else
    EXPECT_EQ(seen.current, "Print to File (PDF)");
    EXPECT_EQ(seen.file, pdf);
#endif
    ASSERT_NE(pd.hDevNames, HGLOBAL{});
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    ASSERT_NE(names, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(names) + names->wOutputOffset, pdf.c_str());
    GlobalUnlock(pd.hDevNames);
    GlobalFree(pd.hDevNames);
    if (pd.hDevMode != HGLOBAL{}) GlobalFree(pd.hDevMode);
    ASSERT_NE(pd.hDC, HDC{});
    EXPECT_GT(Escape(pd.hDC, STARTDOC, 5, "TAPE", nullptr), 0);
    TextOut(pd.hDC, 0, 100, "1:30 +", 6);
    EXPECT_GT(Escape(pd.hDC, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(pd.hDC, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(pd.hDC);
    EXPECT_EQ(test_support::ReadPrintedPdf(pdf).size(), 1u);
}

TEST_F(Printer, CancelledDialogLeavesTheRecordAlone) {
    wt::AnswerPrintDialogs({});
    PRINTDLG pd;
    pd.Flags = PD_RETURNDC;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(pd.hDC, HDC{});
    EXPECT_EQ(pd.hDevNames, HGLOBAL{});
    EXPECT_EQ(pd.hDevMode, HGLOBAL{});
}

TEST_F(Printer, ContextsOfPrintersOnlyAreDeleted) {
    const HWND main = MainWindow();
    const HDC window = GetDC(main);
    EXPECT_FALSE(DeleteDC(window));
    ReleaseDC(main, window);
    EXPECT_EQ(CreateDC("CUPS", "no-such-queue", "no-such-queue", nullptr), HDC{});
    EXPECT_EQ(CreateDC("DISPLAY", nullptr, nullptr, nullptr), HDC{});
}

// ---- The window a job disables, and the dialog it shows ------------------------------------

struct Modeless {
    std::vector<UINT> messages;
    std::vector<WPARAM> commands;
    BOOL closeAnswer = FALSE;
};

Modeless& modeless() {
    static Modeless m;
    return m;
}

BOOL ModelessProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
    modeless().messages.push_back(msg);
    if (msg == WM_COMMAND) modeless().commands.push_back(wParam);
    if (msg == WM_CLOSE) return modeless().closeAnswer;
    return msg == WM_INITDIALOG || msg == WM_COMMAND;
}

class ModelessDialog : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        modeless() = Modeless{};
        main_ = MainWindow();
        wt::RunUntilIdle();
    }
    // The program's loop for a modeless dialog: its messages are offered to it first.
    void Run() {
        wt::RunUntilIdle([this](MSG& msg) {
            if (wt::IsWindow(dialog_) && IsDialogMessage(dialog_, &msg)) return;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        });
    }
    HWND main_{};
    HWND dialog_{};
};

TEST_F(ModelessDialog, IsMadeHiddenAndAnswersWhileItsOwnerIsDisabled) {
    dialog_ = CreateDialog(HINSTANCE{1}, "AbortDlg", main_, ModelessProc);
    ASSERT_NE(dialog_, HWND{});
    // Initialised, then asked for its colours, all before it returns.
    ASSERT_FALSE(modeless().messages.empty());
    EXPECT_EQ(modeless().messages.front(), WM_INITDIALOG);
    EXPECT_EQ(std::count(modeless().messages.begin(), modeless().messages.end(), WM_CTLCOLOR),
              static_cast<long>(modeless().messages.size()) - 1);
    EXPECT_EQ(wt::GetParent(dialog_), main_);
    ShowWindow(dialog_, SW_SHOWNORMAL);
    EXPECT_FALSE(EnableWindow(main_, FALSE));  // it was enabled
    EXPECT_TRUE(EnableWindow(main_, FALSE));
    Run();
    EXPECT_FALSE(wt::WindowEnabled(main_));
    EXPECT_TRUE(wt::WindowEnabled(dialog_));

    // The disabled window hears neither keys nor its close box, even brought to the front.
    recorder().seen.clear();
    ShowWindow(main_, SW_SHOW);
    Run();
    SetFocus(main_);
    wt::PressKey('7', '7');
    wt::ClickCloseBox(main_);
    Run();
    EXPECT_TRUE(recorder().Only(WM_KEYDOWN).empty());
    EXPECT_TRUE(recorder().Only(WM_CLOSE).empty());

    // The dialog's button still works, and its close box is Cancel when the procedure leaves
    // WM_CLOSE alone.
    wt::Click(GetDlgItem(dialog_, IDCANCEL), 4, 4);
    wt::ClickCloseBox(dialog_);
    Run();
    EXPECT_EQ(modeless().commands, (std::vector<WPARAM>{IDCANCEL, IDCANCEL}));
    EXPECT_TRUE(wt::IsWindow(dialog_));

    EXPECT_TRUE(EnableWindow(main_, TRUE));
    DestroyWindow(dialog_);
    Run();
    EXPECT_TRUE(wt::WindowEnabled(main_));
    wt::PressKey('7', '7');
    Run();
    EXPECT_EQ(recorder().Only(WM_KEYDOWN).size(), 1u);
}

TEST_F(ModelessDialog, CloseBoxAnsweredByTheProcedureIsItsOwn) {
    modeless().closeAnswer = TRUE;
    dialog_ = CreateDialog(HINSTANCE{1}, "AbortDlg", main_, ModelessProc);
    ASSERT_NE(dialog_, HWND{});
    ShowWindow(dialog_, SW_SHOWNORMAL);
    wt::ClickCloseBox(dialog_);
    Run();
    EXPECT_TRUE(modeless().commands.empty());
    DestroyWindow(dialog_);
}

TEST_F(ModelessDialog, UnknownTemplateMakesNone) {
    EXPECT_EQ(CreateDialog(HINSTANCE{1}, "NoSuchDialog", main_, ModelessProc), HWND{});
    EXPECT_TRUE(modeless().messages.empty());
}

}  // namespace
}  // namespace wintest
