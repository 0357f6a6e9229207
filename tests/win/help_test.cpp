// WinHelp and the help viewer on the program's help pages.

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "support/case_name.h"

#include "platform_fixture.h"
#include "support/temp_dir.h"

namespace wintest {
namespace {

using WinHelpTest = PlatformTest;

// The same name goes into each WinHelp call here, so the page the viewer shows depends on the
// command and keyword alone.
constexpr const char* kHelpFile = "hourmill.hlp";

// One request and the page the viewer must show for it. The page name also labels the row in
// failure output, and a null keyword selects the form of WinHelp that carries a number instead of
// text.
struct HelpCase {
    UINT command;
    const char* keyword;  // HELP_KEY only
    const char* page;
};

// The Tape's page shows a Tape's lines as the Tape has them, their texts right-aligned before
// the symbols, whatever fonts the machine has.
TEST_F(WinHelpTest, TheTapesExampleLinesEndInOneColumn) {
    HWND hwnd = MainWindow();
    ASSERT_TRUE(WinHelp(hwnd, kHelpFile, HELP_KEY, "The Tape"));
    win::testing::RunUntilIdle();
    ASSERT_EQ(win::testing::HelpViewerPage(), "tape.html");
    // With blanks before them: the lines, not the page's text about them.
    const int ends[] = {win::testing::HelpViewerTextEnd("  1:30 +"),
                        win::testing::HelpViewerTextEnd("  45 ="),
                        win::testing::HelpViewerTextEnd("  :02:15 T")};
    for (int end : ends) EXPECT_GT(end, 0);
    EXPECT_LE(*std::max_element(std::begin(ends), std::end(ends)) -
                  *std::min_element(std::begin(ends), std::end(ends)),
              1)
        << ends[0] << " " << ends[1] << " " << ends[2];
    WinHelp(hwnd, kHelpFile, HELP_QUIT, 0u);
}

// The viewer is not closed between rows, so each request after the first must replace the page
// already shown. The request log is then read by position, which ties the checks at the end to the
// order of the rows.
TEST_F(WinHelpTest, EachRequestOpensItsPageInOneViewerThatQuitCloses) {
    HWND hwnd = MainWindow();
    // The unknown keyword comes last on purpose of order: the row before it leaves
    // options_menu.html showing, so falling back to index.html is a visible change and not a
    // leftover.
    const HelpCase kCases[] = {
        {HELP_INDEX, nullptr, "index.html"},
        {HELP_HELPONHELP, nullptr, "using_help.html"},
        {HELP_KEY, "options MENU", "options_menu.html"},
        {HELP_KEY, "no such topic", "index.html"},
    };
    for (const HelpCase& c : kCases) {
        SCOPED_TRACE(c.page);
        // A text keyword and 0u have different types and cannot be the two arms of one argument,
        // so the choice is made between two whole calls.
        const BOOL ok = c.keyword ? WinHelp(hwnd, kHelpFile, c.command, c.keyword)
                                  : WinHelp(hwnd, kHelpFile, c.command, 0u);
        EXPECT_TRUE(ok);
        win::testing::RunUntilIdle();
        EXPECT_TRUE(win::testing::HelpViewerOpen());
        EXPECT_EQ(win::testing::HelpViewerPage(), c.page);
    }
    EXPECT_TRUE(WinHelp(hwnd, kHelpFile, HELP_QUIT, 0u));
    win::testing::RunUntilIdle();
    EXPECT_FALSE(win::testing::HelpViewerOpen());
    EXPECT_TRUE(WinHelp(hwnd, kHelpFile, HELP_QUIT, 0u));  // closing a closed viewer is fine

    // The log holds one entry for each call, including a quit sent when no viewer is open: four
    // rows and two quits make six. The size is asserted first because the lines below index up to
    // entry 4, the first quit.
    const auto& asked = win::testing::HelpRequests();
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[1].command, HELP_HELPONHELP);
    EXPECT_EQ(asked[2].command, HELP_KEY);
    // The keyword is logged as it was given, capitals included, although it led to a page named in
    // lower case.
    EXPECT_EQ(asked[2].keyword, "options MENU");
    EXPECT_EQ(asked[4].command, HELP_QUIT);
    EXPECT_TRUE(win::testing::MessageBoxes().empty());
}

// Like the program's own windows, the viewer opens centred on the screen (give or take the
// window system's frame), not in a corner of it.
TEST_F(WinHelpTest, TheViewerOpensCentredOnTheScreen) {
    ASSERT_TRUE(WinHelp(MainWindow(), kHelpFile, HELP_INDEX, 0u));
    win::testing::RunUntilIdle();
    const RECT r = win::testing::HelpViewerFrame();
    ASSERT_GT(r.right - r.left, 0);
    EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 8);
    EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 32);
    EXPECT_TRUE(WinHelp(MainWindow(), kHelpFile, HELP_QUIT, 0u));
}

// When the page is missing the failure must show in three places: a false result, no viewer, and
// one message box owned by the calling window.
TEST_F(WinHelpTest, PagesThatCannotBeFoundAreReportedNotShown) {
    HWND hwnd = MainWindow();
    // The answer has to be in place before the request, because the box is raised inside WinHelp:
    // the checks below find it without running the message loop.
    win::testing::AnswerMessageBoxes(IDOK);
    win::testing::SetHelpFolders({"/nonexistent/hourmill-help"});
    EXPECT_FALSE(WinHelp(hwnd, kHelpFile, HELP_INDEX, 0u));
    EXPECT_FALSE(win::testing::HelpViewerOpen());
    const auto& boxes = win::testing::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Help is not installed: cannot find index.html.");
    EXPECT_EQ(boxes[0].owner, hwnd);
}

// A key press that must close the viewer. The parameter is printed through PrintTo, which
// googletest finds by argument-dependent lookup, so a failure shows the text in what and not the
// raw bytes of the struct.
struct CloseKeyCase {
    const char* what;
    WPARAM vk;
    char ch;
    bool ctrl;
    friend void PrintTo(const CloseKeyCase& c, std::ostream* os) { *os << c.what; }
};

class HelpViewerKeyTest : public PlatformTest,
                          public ::testing::WithParamInterface<CloseKeyCase> {};

// The viewer is asserted open before the key is pressed. Without that, a viewer that never opened
// would satisfy the final check.
TEST_P(HelpViewerKeyTest, ClosesTheViewer) {
    const CloseKeyCase& c = GetParam();
    ASSERT_TRUE(WinHelp(MainWindow(), kHelpFile, HELP_INDEX, 0u));
    win::testing::RunUntilIdle();
    ASSERT_TRUE(win::testing::HelpViewerOpen());
    win::testing::Modifiers mods;
    mods.ctrl = c.ctrl;
    win::testing::PressKey(c.vk, c.ch, mods);
    win::testing::RunUntilIdle();
    EXPECT_FALSE(win::testing::HelpViewerOpen());
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpViewerKeyTest,
                         ::testing::Values(CloseKeyCase{"Escape", VK_ESCAPE, '\x1b', false},
                                           CloseKeyCase{"Ctrl W", 'W', 0, true}),
                         test_support::PrintedName());

// Keys typed into the viewer are the viewer's: the program's shortcuts do not act on them.
TEST_F(WinHelpTest, TheProgramsShortcutsDoNotActInTheViewer) {
    HWND hwnd = MainWindow();
    HACCEL accelerators = LoadAccelerators(HINSTANCE{1}, "hourMill");
    // A null table could let the check for no WM_COMMAND pass without testing anything, so the
    // test stops here if the table is not found.
    ASSERT_NE(accelerators, HACCEL{});
    // Accelerators are tried first against the main window, and a message they take is neither
    // translated nor dispatched. If a key typed in the viewer reached this loop as the program's
    // own, it would come out as a WM_COMMAND in the recorder.
    const auto deliver = [&](MSG& msg) {
        if (TranslateAccelerator(hwnd, accelerators, &msg)) return;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    };
    ASSERT_TRUE(WinHelp(hwnd, kHelpFile, HELP_INDEX, 0u));
    win::testing::RunUntilIdle(deliver);
    win::testing::Modifiers ctrl;
    ctrl.ctrl = true;
    win::testing::Modifiers alt;
    alt.alt = true;
    // The character given with Ctrl+C is the control code 3, as C is the third letter.
    win::testing::PressKey('C', 3, ctrl);   // Copy
    win::testing::PressKey(VK_F4, 0, alt);  // Exit
    win::testing::RunUntilIdle(deliver);
    EXPECT_TRUE(recorder().Only(WM_COMMAND).empty());
}

// The counterpart of HelpViewerKeyTest: W closes the viewer with Ctrl held, so here it is typed
// without Ctrl and must do nothing of the kind.
TEST_F(WinHelpTest, OtherKeysLeaveTheViewerOpen) {
    ASSERT_TRUE(WinHelp(MainWindow(), kHelpFile, HELP_INDEX, 0u));
    win::testing::RunUntilIdle();
    win::testing::PressKey('W', 'w');
    win::testing::PressKey(VK_DOWN);
    win::testing::RunUntilIdle();
    EXPECT_TRUE(win::testing::HelpViewerOpen());
}

#ifndef _WIN32
// Windows keeps its pipes and devices out of folders, so there they cannot be among the pages.
// A pipe or a device among the files a page links (the stylesheet, pictures) is passed over:
// the viewer still opens on its page instead of waiting for a writer that never comes.
TEST_F(WinHelpTest, PipesAndDevicesAmongThePagesAreSkipped) {
    HWND hwnd = MainWindow();
    test_support::TempDir folder("hourmill-help-");
    // The stream is a temporary, closed at the end of this statement, so the page is complete on
    // disk before the viewer reads it.
    std::ofstream(folder.At("index.html"))
        << "<html><body><p>Contents</p><img src=\"pipe.png\"><img src=\"zero.png\">"
           "</body></html>";
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does. A viewer that simply opened this file would hang the test.
    ASSERT_EQ(::mkfifo(folder.At("help.css").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(folder.At("pipe.png").c_str(), 0600), 0);
    // Reading /dev/zero never reaches an end of file, so a picture loader that read to the end
    // would not return. The link gives the device an ordinary picture name.
    std::filesystem::create_symlink("/dev/zero", folder.At("zero.png"));
    win::testing::SetHelpFolders({folder.Path()});
    EXPECT_TRUE(WinHelp(hwnd, kHelpFile, HELP_INDEX, 0u));
    win::testing::RunUntilIdle();
    EXPECT_TRUE(win::testing::HelpViewerOpen());
    EXPECT_EQ(win::testing::HelpViewerPage(), "index.html");
    EXPECT_TRUE(WinHelp(hwnd, kHelpFile, HELP_QUIT, 0u));
}
#endif

}  // namespace
}  // namespace wintest
