// Print Tape and Printer Setup on the real program's windows: what reaches the paper (a PDF
// file, or the default CUPS queue when one is set up), how a job ends when it is cancelled or
// cannot start, and the main window, which is disabled for the whole job and never after.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <thread>
#include <vector>

#include "ids/commands.h"
#include "shell_fixture.h"
#include "support/case_name.h"
#include "support/file_size_limit.h"
#include "support/printed_pdf.h"
#include "support/small_disk.h"
#include "tape/print.h"

namespace {

using namespace shell_test;
using test_support::PrintedPage;
using wt::PrintAnswer;

// The queue that scripts/cups.sh sets up: the only one a test may print on, since it writes
// PDF files and wastes no paper.
constexpr const char* kTestQueue = "HourMill-PDF";

PrintAnswer Pdf(const std::string& path) {
    return {PrintAnswer::Choice::PdfFile, path};
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

class PrintTapeTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
    }

    // L, the lines of a page: as many line heights as the page is tall, less nine lines' worth
    // of margin.
    static int LinesPerPage(int vertRes, int lineHeight) {
        EXPECT_GT(lineHeight, 0);
        return lineHeight > 0 ? vertRes / lineHeight - 9 : 0;
    }

    // L on a PDF printer, from its page and its font. A context without a job writes nothing.
    static int PageLines() {
        const HDC dc = CreateDC("PDF", "PDF", "/nonexistent/L.pdf", nullptr);
        EXPECT_NE(dc, HDC{});
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        const int lines =
            LinesPerPage(GetDeviceCaps(dc, VERTRES), tm.tmHeight + tm.tmExternalLeading);
        DeleteDC(dc);
        return lines;
    }

    // Steps "1 +", "2 +", ... until the Tape holds `count` lines.
    void FillTape(int count) {
        std::string keys;
        for (int i = 1; tape::kNewTapeCount + i <= count; ++i) keys += std::to_string(i) + "+";
        Type(keys.c_str());
        ASSERT_EQ(SendMessage(shell.tape, LB_GETCOUNT, 0, 0), count);
    }

    std::vector<std::string> TapeLines() {
        std::vector<std::string> lines;
        const int n = SendMessage(shell.tape, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) lines.push_back(wt::ListboxLine(shell.tape, i));
        return lines;
    }

    void Choose(UINT id) {
        wt::ChooseMenuItem(shell.mainWindow, id);
        Run();
    }

    // The PDF holds the Tape on pages of L lines, each Tape line in turn: the same texts on
    // as many pages, every line ending at the same right edge, line r of every page at r line
    // heights below the page's top, in the printer's font of 10 points.
    void ExpectPrintedTape(const std::string& pdf, int linesPerPage) {
        ASSERT_GT(linesPerPage, 0);
        const std::vector<std::string> lines = TapeLines();
        const std::size_t perPage = static_cast<std::size_t>(linesPerPage);
        const std::size_t pages = (lines.size() + perPage - 1) / perPage;
        const std::vector<PrintedPage> printed = test_support::ReadPrintedPdf(pdf);
        ASSERT_EQ(printed.size(), pages) << pdf;
        double right = 0;
        double origin = 0;
        double lineHeight = 0;
        double narrowest = 1e9;  // the printed width of a character, in points
        double widest = 0;
        for (std::size_t p = 0; p < pages; ++p) {
            struct Row {
                int row;  // from 1
                std::string words;
                std::size_t characters;  // from the first to the last that is not a blank
            };
            std::vector<Row> rows;
            for (std::size_t r = 0; r < perPage && p * perPage + r < lines.size(); ++r) {
                const std::string& line = lines[p * perPage + r];
                const std::string words = test_support::WordsOf(line);
                if (words.empty()) continue;
                const std::size_t first = line.find_first_not_of(' ');
                rows.push_back(
                    {static_cast<int>(r) + 1, words, line.find_last_not_of(' ') - first + 1});
            }
            ASSERT_EQ(printed[p].size(), rows.size()) << "page " << p + 1;
            if (p == 0) {
                ASSERT_GE(rows.size(), 2u);
                const double span = printed[0].back().top - printed[0].front().top;
                lineHeight = span / (rows.back().row - rows.front().row);
                origin = printed[0].front().top - rows.front().row * lineHeight;
                right = printed[0].front().right;
                EXPECT_GT(lineHeight, 5);
            }
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const auto& line = printed[p][i];
                EXPECT_EQ(line.text, rows[i].words) << "page " << p + 1 << " row " << rows[i].row;
                EXPECT_NEAR(line.right, right, 0.1) << line.text;
                EXPECT_NEAR(line.top, origin + rows[i].row * lineHeight, 0.15) << line.text;
                const double pitch =
                    (line.right - line.left) / static_cast<double>(rows[i].characters);
                narrowest = std::min(narrowest, pitch);
                widest = std::max(widest, pitch);
            }
        }
        // A fixed pitch of 10 points is 6 points a character (0.6 of the size, as in Courier
        // and the fonts made to its measure), on every line alike.
        EXPECT_NEAR(narrowest, 6.0, 0.5);
        EXPECT_NEAR(widest, 6.0, 0.5);
    }

    test_support::TempDir out{"hourmill-print-"};
};

// ---- What reaches the paper ----------------------------------------------------------------

struct LengthCase {
    const char* name;
    int lines;         // Tape lines besides...
    int pagesOfLines;  // ...this many times L
    friend void PrintTo(const LengthCase& row, std::ostream* os) { *os << row.name; }
};

class PrintedLength : public PrintTapeTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PrintedLength, PrintsEveryLineOnThePagesLGives) {
    const int perPage = PageLines();
    ASSERT_GT(perPage, 16);
    const int lines = GetParam().lines + GetParam().pagesOfLines * perPage;
    FillTape(lines);
    const std::string pdf = out.At("tape.pdf");
    wt::AnswerPrintDialogs({Pdf(pdf)});
    Choose(ids::kCmdPrintTape);

    ASSERT_EQ(wt::PrintJobs().size(), 1u);
    const wt::PrintJobRecord& job = wt::PrintJobs()[0];
    EXPECT_EQ(job.outcome, wt::PrintJobRecord::Outcome::Printed);
    EXPECT_EQ(job.document, "TAPE");
    EXPECT_EQ(LinesPerPage(job.vertRes, job.lineHeight), perPage);
    const int pages = (lines + perPage - 1) / perPage;
    // No empty page after a Tape that fills its last page exactly.
    EXPECT_EQ(job.pageEnds, pages);
    EXPECT_EQ(job.linesDrawn, lines);
    ExpectPrintedTape(pdf, perPage);
    EXPECT_TRUE(wt::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintedLength,
                         ::testing::Values(LengthCase{"NewTapeWithOneLine", 16, 0},
                                           LengthCase{"HundredLines", 100, 0},
                                           LengthCase{"ExactlyTwoPages", 0, 2},
                                           LengthCase{"OneLineOverTwoPages", 1, 2}),
                         test_support::PrintedName());

// ---- How a job ends ------------------------------------------------------------------------

enum class Answer { Pdf, PdfInMissingFolder, Cancel };
enum class Stop { None, EscapeKey, CancelClick, CloseBox };

struct OutcomeCase {
    const char* name;
    Answer answer;
    Stop stop;          // what the person does once page 1 is spooled
    const char* shown;  // the message box, if any
    int pageEnds;       // of a job that started; 0: none started
    bool printed;
    friend void PrintTo(const OutcomeCase& row, std::ostream* os) { *os << row.name; }
};

class PrintOutcome : public PrintTapeTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(PrintOutcome, MainWindowIsDisabledForTheJobAndEnabledAfter) {
    const OutcomeCase& c = GetParam();
    const int perPage = PageLines();
    FillTape(3 * perPage);
    const std::string pdf =
        c.answer == Answer::PdfInMissingFolder ? out.At("missing/tape.pdf") : out.At("tape.pdf");
    wt::AnswerPrintDialogs({c.answer == Answer::Cancel ? PrintAnswer{} : Pdf(pdf)});
    struct Seen {
        bool enabled;
        bool cancelFocused;
    };
    std::vector<Seen> seen;
    wt::WhenPageSpooled([&](int page) {
        const HWND dialog = tape::PrintingDialog();
        seen.push_back({wt::WindowEnabled(shell.mainWindow),
                        dialog != HWND{} && GetFocus() == GetDlgItem(dialog, IDCANCEL)});
        if (page != 1) return;
        switch (c.stop) {
            case Stop::None:
                break;
            case Stop::EscapeKey:  // taken at the next page end, with page 2 drawn
                wt::PressKey(VK_ESCAPE, '\x1b');
                break;
            case Stop::CancelClick:
                wt::Click(GetDlgItem(dialog, IDCANCEL), 4, 4);
                break;
            case Stop::CloseBox:
                wt::ClickCloseBox(dialog);
                break;
        }
    });
    Choose(ids::kCmdPrintTape);

    EXPECT_EQ(seen.empty(), c.pageEnds == 0);
    for (const Seen& s : seen) {
        EXPECT_FALSE(s.enabled);
        EXPECT_TRUE(s.cancelFocused);
    }
    EXPECT_TRUE(wt::WindowEnabled(shell.mainWindow));
    EXPECT_EQ(tape::PrintingDialog(), HWND{});
    if (c.shown) {
        ASSERT_EQ(wt::MessageBoxes().size(), 1u);
        EXPECT_EQ(wt::MessageBoxes()[0].text, c.shown);
        EXPECT_EQ(wt::MessageBoxes()[0].owner, shell.mainWindow);
        EXPECT_EQ(wt::MessageBoxes()[0].caption, "Error");
        EXPECT_EQ(wt::MessageBoxes()[0].type, MB_OK | MB_ICONSTOP);
    } else {
        EXPECT_TRUE(wt::MessageBoxes().empty());
    }
    if (c.pageEnds == 0) {
        EXPECT_TRUE(wt::PrintJobs().empty());
    } else {
        ASSERT_EQ(wt::PrintJobs().size(), 1u);
        const wt::PrintJobRecord& job = wt::PrintJobs()[0];
        EXPECT_EQ(job.pageEnds, c.pageEnds);
        // A cancel leaves the page being drawn whole; nothing after it is drawn.
        EXPECT_EQ(job.linesDrawn, c.pageEnds * perPage);
        EXPECT_EQ(job.outcome, c.printed ? wt::PrintJobRecord::Outcome::Printed
                                         : wt::PrintJobRecord::Outcome::Abandoned);
    }
    // An abandoned job sends nothing, so there is no third page, nor any.
    EXPECT_EQ(Exists(pdf), c.printed);
    if (c.printed) {
        EXPECT_EQ(test_support::ReadPrintedPdf(pdf).size(), 3u);
    }
    // The calculator takes keys again.
    Type(
        "\x1b"
        "7");
    EXPECT_EQ(Display(), "7");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintOutcome,
    ::testing::Values(
        OutcomeCase{"Printed", Answer::Pdf, Stop::None, nullptr, 3, true},
        OutcomeCase{"EscapeDuringSecondPage", Answer::Pdf, Stop::EscapeKey, nullptr, 2, false},
        OutcomeCase{"CancelClickedAtFirstPageEnd", Answer::Pdf, Stop::CancelClick, nullptr, 1,
                    false},
        OutcomeCase{"CloseBoxAtFirstPageEnd", Answer::Pdf, Stop::CloseBox, nullptr, 1, false},
        OutcomeCase{"StartDocFails", Answer::PdfInMissingFolder, Stop::None,
                    "Unable to start print job", 0, false},
        OutcomeCase{"PrintDialogCancelled", Answer::Cancel, Stop::None, "Cannot print tape", 0,
                    false}),
    test_support::PrintedName());

// ---- A job the disk cannot take ------------------------------------------------------------

struct FullDiskCase {
    const char* name;
    int pagesOfLines;      // the Tape's lines, as so many times L
    bool oldFile;          // a PDF is there already under the chosen name
    bool failsAtAPageEnd;  // where the spool lies on the disk that fills (Linux)
    friend void PrintTo(const FullDiskCase& row, std::ostream* os) { *os << row.name; }
};

class PrintFullDisk : public PrintTapeTest, public ::testing::WithParamInterface<FullDiskCase> {};

// Writes fail for real, as on a full disk: the person is told, and the chosen name holds what
// it held before (nothing, or the old PDF), with nothing beside it. On Linux the file size
// limit stops them (EFBIG), which a page of the Tape spools within and its PDF does not;
// under Windows a small disk of its own (ENOSPC), which only root can mount.
TEST_P(PrintFullDisk, SaysUnableToPrintAndLeavesNoPartOfThePdf) {
    const FullDiskCase& c = GetParam();
    const int perPage = PageLines();
    FillTape(c.pagesOfLines * perPage);
    const std::string folder = out.At("full");
    const std::string pdf = folder + "/tape.pdf";
    const std::string old = "%PDF-1.4 an older printout\n";
    {
#ifdef _WIN32
        const test_support::SmallDisk disk(folder, 4);
        if (!disk.Mounted()) GTEST_SKIP() << "a small disk of its own is mounted only by root";
        const int reason = ENOSPC;
#else
        std::filesystem::create_directories(folder);
        test_support::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.SignalIgnored()) << "a write past the limit would end the program";
        const int reason = EFBIG;
#endif
        if (c.oldFile) std::ofstream(pdf, std::ios::binary) << old;
        wt::AnswerPrintDialogs({Pdf(pdf)});
        Choose(ids::kCmdPrintTape);

        ASSERT_EQ(wt::MessageBoxes().size(), 1u);
        const wt::MessageBoxRecord& box = wt::MessageBoxes()[0];
        EXPECT_EQ(box.text, std::string("Unable to print UNTITLED\n") + std::strerror(reason));
        EXPECT_EQ(box.owner, shell.mainWindow);
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.type, MB_OK | MB_ICONSTOP);
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left,
                  c.oldFile ? std::vector<std::string>{"tape.pdf"} : std::vector<std::string>{});
        if (c.oldFile) {
            std::ifstream in(pdf, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
        }
    }
    EXPECT_TRUE(wt::WindowEnabled(shell.mainWindow));
    EXPECT_EQ(tape::PrintingDialog(), HWND{});
    ASSERT_EQ(wt::PrintJobs().size(), 1u);
    EXPECT_EQ(wt::PrintJobs()[0].outcome, wt::PrintJobRecord::Outcome::Failed);
#ifndef _WIN32
    EXPECT_EQ(wt::PrintJobs()[0].pageEnds < c.pagesOfLines, c.failsAtAPageEnd);
#endif
    // The same job prints once there is room.
    wt::AnswerPrintDialogs({Pdf(pdf)});
    Choose(ids::kCmdPrintTape);
    EXPECT_EQ(test_support::ReadPrintedPdf(pdf).size(), static_cast<std::size_t>(c.pagesOfLines));
    EXPECT_EQ(wt::MessageBoxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintFullDisk,
                         ::testing::Values(FullDiskCase{"AtTheEndOfTheDocument", 1, false, false},
                                           FullDiskCase{"OldPdfKept", 1, true, false},
                                           // Its spool outgrows the limit at a page end.
                                           FullDiskCase{"WhileSpooling", 8, false, true}),
                         test_support::PrintedName());

// The abort procedure runs the main window's messages between pages: a key flash ends on
// time while the job is still being sent.
TEST_F(PrintTapeTest, MainWindowKeepsItsTimerDuringTheJob) {
    FillTape(3 * PageLines());
    // Stopped while the key is typed, so that no tick of a slow run ends the flash before the
    // job; started again for the job, whose pages must let it tick.
    win::KillTimer(shell.mainWindow, app::kMainTimerId);
    Type("1");
    ASSERT_NE(app::CurrentShell().keyFlash, 0);
    ASSERT_EQ(win::SetTimer(shell.mainWindow, app::kMainTimerId, app::kTimerPeriodMs, nullptr),
              app::kMainTimerId);
    wt::AnswerPrintDialogs({Pdf(out.At("tape.pdf"))});
    int flashAtSecondPage = -1;
    wt::WhenPageSpooled([&](int page) {
        if (page == 1) std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (page == 2) flashAtSecondPage = app::CurrentShell().keyFlash;
    });
    Choose(ids::kCmdPrintTape);
    EXPECT_EQ(flashAtSecondPage, 0);
}

// ---- The print dialog and Printer Setup ----------------------------------------------------

TEST_F(PrintTapeTest, SetupChoosesThePrinterForTheNextPrintTapeOnly) {
    FillTape(20);
    const std::string chosen = out.At("chosen.pdf");
    wt::AnswerPrintDialogs(
        {Pdf(chosen), PrintAnswer{PrintAnswer::Choice::Accept, {}}, PrintAnswer{}});
    const win::PRINTDLG& settings = app::CurrentShell().printer->PrintSettings();
    EXPECT_EQ(settings.lStructSize, 52u);
    EXPECT_EQ(settings.hwndOwner, shell.mainWindow);
    EXPECT_EQ(settings.nCopies, 1);
    EXPECT_EQ(settings.hDevNames, HGLOBAL{});
    EXPECT_EQ(settings.hDevMode, HGLOBAL{});
    Choose(ids::kCmdPrinterSetup);
    EXPECT_EQ(settings.Flags, 0x010Cu);
    EXPECT_EQ(settings.hDC, HDC{});  // the setup's context is not kept
    EXPECT_NE(settings.hDevNames, HGLOBAL{});
    EXPECT_NE(settings.hDevMode, HGLOBAL{});
    Choose(ids::kCmdPrintTape);
    EXPECT_TRUE(Exists(chosen));
    EXPECT_EQ(settings.hDevNames, HGLOBAL{});
    EXPECT_EQ(settings.hDevMode, HGLOBAL{});
    Choose(ids::kCmdPrintTape);

    const auto& asked = wt::PrintDialogs();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[0].setup);
    EXPECT_EQ(asked[0].flags, 0x010Cu | PD_PRINTSETUP);
    EXPECT_FALSE(asked[1].setup);
    EXPECT_EQ(asked[1].flags, 0x010Cu);
    EXPECT_EQ(asked[1].file, chosen);
    // After a job the dialog starts from the default printer again.
    EXPECT_NE(asked[2].file, chosen);
    EXPECT_EQ(asked[2].printer, wt::DefaultPrinterName());
    for (const auto& a : asked) EXPECT_EQ(a.owner, shell.mainWindow);
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    EXPECT_EQ(wt::MessageBoxes()[0].text, "Cannot print tape");
}

// Qt's own dialog, as a person uses it: it always offers a PDF file, and as Printer Setup it
// only chooses.
TEST_F(PrintTapeTest, RealPrintDialogPrintsToTheFileTypedIntoIt) {
    FillTape(20);
    const std::string dir = HOURMILL_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    const std::string pdf = out.At("typed.pdf");
    wt::PrintDialogView print;
    wt::WhenPrintDialogShown(
        [&](const wt::PrintDialogView& view) {
            print = view;
            return Pdf(pdf);
        },
        dir + "/print_dialog.png");
    Choose(ids::kCmdPrintTape);
    EXPECT_NE(std::find(print.printers.begin(), print.printers.end(), "Print to File (PDF)"),
              print.printers.end());
    EXPECT_EQ(test_support::ReadPrintedPdf(pdf).size(), 1u);

    wt::PrintDialogView setup;
    wt::WhenPrintDialogShown(
        [&](const wt::PrintDialogView& view) {
            setup = view;
            return PrintAnswer{};
        },
        dir + "/print_setup_dialog.png");
    Choose(ids::kCmdPrinterSetup);
    EXPECT_EQ(setup.title, "Print Setup");
    EXPECT_EQ(setup.okText, "OK");
    EXPECT_NE(print.title, "Print Setup");
    EXPECT_TRUE(wt::MessageBoxes().empty());
}

// The PDF file chosen in Printer Setup is what the next print dialog offers, as a queue
// chosen there would be: OK as it stands prints to it.
TEST_F(PrintTapeTest, RealPrinterSetupChoosesThePdfFileTheNextPrintTapeOffers) {
    FillTape(20);
    const std::string pdf = out.At("setup.pdf");
    wt::WhenPrintDialogShown([&](const wt::PrintDialogView&) { return Pdf(pdf); });
    Choose(ids::kCmdPrinterSetup);
    wt::PrintDialogView offered;
    wt::WhenPrintDialogShown([&](const wt::PrintDialogView& view) {
        offered = view;
        return PrintAnswer{PrintAnswer::Choice::Accept, {}};
    });
    Choose(ids::kCmdPrintTape);
    EXPECT_EQ(offered.current, "Print to File (PDF)");
    EXPECT_EQ(offered.file, pdf);
    EXPECT_EQ(test_support::ReadPrintedPdf(pdf).size(), 1u);
    EXPECT_TRUE(wt::MessageBoxes().empty());
}

// ---- Pictures, for a person to look at -------------------------------------------------------

TEST_F(PrintTapeTest, Screenshots) {
    const std::string tapeFile = out.At("WEEK.TAP");
    {
        std::ofstream file(tapeFile, std::ios::binary);
        for (int i = 0; i < 14; ++i) file << " \n";
        file << "WEEK.TAP\n";
        const char* steps[] = {"1:30:00 +", "45:00 +", "2:15:30 +", "=", "4:30:30 T", "    "};
        for (int i = 0; i < 12; ++i) file << std::string(30, ' ') << steps[i % 6] << "\n";
    }
    wt::AnswerFileDialogs(std::vector<std::optional<std::string>>{tapeFile});
    Choose(ids::kCmdOpenTape);
    const std::string pdf = out.At("week.pdf");
    wt::AnswerPrintDialogs({Pdf(pdf)});
    const std::string dir = HOURMILL_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    std::string named;
    std::string caption;
    bool saved = false;
    // A Tape of 26 lines ends no page of 61: the picture is taken at the job's last page end.
    wt::WhenPageSpooled([&](int) {
        const HWND dialog = tape::PrintingDialog();
        char text[64] = "";
        wt::GetWindowText(GetDlgItem(dialog, ids::kPrintedTitleId), text, sizeof text);
        named = text;
        wt::GetWindowText(dialog, text, sizeof text);
        caption = text;
        saved = wt::SaveScreenshot(dialog, dir + "/printing_dialog.png");
    });
    Choose(ids::kCmdPrintTape);
    EXPECT_EQ(caption, "HourMill Printing");
    EXPECT_EQ(named, "WEEK.TAP");
    EXPECT_TRUE(saved);
    ASSERT_TRUE(Exists(pdf));
    const std::string page = dir + "/printed_page";
    test_support::CommandOutput("pdftoppm -png -r 60 -f 1 -l 1 -singlefile " +
                                test_support::ShellPdf(pdf) + " " +
                                test_support::ShellQuoted(test_support::HostPath(page)));
    EXPECT_TRUE(Exists(page + ".png"));
}

// ---- Through CUPS ----------------------------------------------------------------------------

// The PDF folder of the queue: where scripts/cups.sh said it puts them.
std::string CupsPdfFolder() {
    const char* dir = std::getenv("HOURMILL_PDF_DIR");
    return dir && *dir ? dir : "/var/spool/cups-pdf/hourmill";
}

TEST_F(PrintTapeTest, PrintsThroughTheDefaultCupsQueue) {
    if (wt::DefaultPrinterName() != kTestQueue) {
        GTEST_SKIP() << "the default printer is not the CUPS queue " << kTestQueue
                     << " (bash scripts/cups.sh start sets it up)";
    }
    namespace fs = std::filesystem;
    const std::string folder = CupsPdfFolder();
    std::vector<fs::path> before;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) before.push_back(e.path());
    FillTape(100);
    wt::AnswerPrintDialogs({PrintAnswer{PrintAnswer::Choice::DefaultPrinter, {}}});
    Choose(ids::kCmdPrintTape);
    ASSERT_EQ(wt::PrintJobs().size(), 1u);
    const wt::PrintJobRecord& job = wt::PrintJobs()[0];
    ASSERT_EQ(job.outcome, wt::PrintJobRecord::Outcome::Printed);
    EXPECT_EQ(job.printer, kTestQueue);

    // The queue writes the file once its filters are done with the job.
    fs::path written;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        const bool queued =
            !test_support::CommandOutput(std::string("lpstat -o ") + kTestQueue + " 2>/dev/null")
                 .empty();
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            if (std::find(before.begin(), before.end(), e.path()) == before.end() &&
                e.path().extension() == ".pdf") {
                written = e.path();
            }
        }
        if (!queued && !written.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(written.empty()) << "no PDF appeared in " << folder;
    struct Remove {
        fs::path path;
        ~Remove() {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } remove{written};
    ExpectPrintedTape(written.string(), LinesPerPage(job.vertRes, job.lineHeight));
}

}  // namespace
