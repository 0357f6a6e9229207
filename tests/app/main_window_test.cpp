// The real program's windows on the offscreen platform, driven as a person would: keys typed,
// keys clicked at their centres, the Display and the Tape read back.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "shell_fixture.h"

namespace {

using namespace shell_test;
using namespace ids;
using MainWindowTest = ShellTest;

// 1:30 is 90 seconds, and 90 + 45 = 135 seconds, shown as :02:15. The new Tape already has 15
// lines, so the first step lands at index 15, followed by the second step, the total and a blank
// line.
TEST_F(MainWindowTest, TypedCalculationShowsTotalAndWritesFourTapeLines) {
    Start();
    EXPECT_EQ(Display(), "0");
    Type("1:30+45\r");
    EXPECT_EQ(Display(), ":02:15");
    EXPECT_EQ(TapeText(15), "1:30 +");
    EXPECT_EQ(TapeText(16), "45 =");
    EXPECT_EQ(TapeText(17), ":02:15 T");
    EXPECT_EQ(wt::ListboxLine(shell.tape, 18).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(app::CurrentShell().tapeState->TapeCount(), 19);
    EXPECT_EQ(wt::ListboxTopIndex(shell.tape), 18 - 13);
}

// The result tells what Delete did: 5 + 4 = 9 if only the entry 3 was cleared, 39 if the 3 had
// stayed and become 34, and 4 if the running result had gone too.
TEST_F(MainWindowTest, NumericKeypadAndDeleteDriveTheCalculator) {
    Start();
    wt::Modifiers pad;
    pad.keypad = true;
    wt::PressKey(VK_NUMPAD0 + 5, '5', pad);
    wt::PressKey(VK_ADD, '+', pad);
    wt::PressKey(VK_NUMPAD0 + 3, '3', pad);
    wt::PressKey(VK_DELETE);  // Clear Entry keeps the running result
    wt::PressKey(VK_NUMPAD0 + 4, '4', pad);
    wt::PressKey(VK_RETURN, '\r', pad);
    Run();
    EXPECT_EQ(Display(), ":09");
}

// 90 + 30 = 120 seconds gives :02:00, while the Tape keeps each number as it was entered.
TEST_F(MainWindowTest, ClickedKeysCalculateLikeTypedOnes) {
    Start();
    for (int id : {kKey9, kKey0, kKeyPlus, kKey3, kKey0, kKeyEquals}) ClickKey(id);
    EXPECT_EQ(Display(), ":02:00");
    EXPECT_EQ(TapeText(15), "90 +");
    EXPECT_EQ(TapeText(16), "30 =");
}

// The corner lies inside the key's rectangle but outside its rounded outline, so a plain rectangle
// test would accept the click. Key 18 is the 9, which would then replace the 0 on the Display.
TEST_F(MainWindowTest, ClickInTheRoundedCornerOfAKeyDoesNothing) {
    Start();
    win::RECT r = KeyRect(18);
    wt::Click(shell.mainWindow, r.left, r.top);
    Run();
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(app::KeyAtPoint(r.left, r.top), 0);
    EXPECT_EQ(app::KeyAtPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2), 18);
}

TEST_F(MainWindowTest, KeysClickedSendWhatTheKeyboardWould) {
    Start();
    Type("12");
    ClickKey(kKeyBack);
    EXPECT_EQ(Display(), "1");
    ClickKey(kKeyCE);  // the Delete key
    EXPECT_EQ(Display(), "0");
    Type("7+");
    ClickKey(kKeyC);  // Escape
    EXPECT_EQ(Display(), "0");
    // The Display reads 0 after Clear Entry as well. Only the accumulator, which held 7, shows
    // that everything was cleared.
    EXPECT_EQ(app::CurrentShell().engine->Accumulator(), 0);
}

TEST_F(MainWindowTest, KeyFlashesUntilTheNextTick) {
    Start();
    DWORD normal = KeyBackground(kKey9);
    Type("9");
    EXPECT_EQ(app::CurrentShell().keyFlash, kKey9);
    EXPECT_NE(KeyBackground(kKey9), normal);
    wt::RunUntil(
        [&] { return app::CurrentShell().keyFlash == 0 && KeyBackground(kKey9) == normal; },
        wt::kPatientMs, app::DeliverMessage);
    EXPECT_EQ(app::CurrentShell().keyFlash, 0);
    EXPECT_EQ(KeyBackground(kKey9), normal);
}

TEST_F(MainWindowTest, RepaintDuringAFlashStillEndsWithTheKeyNormal) {
    Start();
    DWORD normal = KeyBackground(kKey9);
    Type("9");
    wt::InvalidateRect(shell.mainWindow, nullptr, TRUE);
    Run();
    EXPECT_NE(KeyBackground(kKey9), normal);  // still shown as flashing
    wt::RunUntil([&] { return KeyBackground(kKey9) == normal; }, wt::kPatientMs,
                 app::DeliverMessage);
    EXPECT_EQ(KeyBackground(kKey9), normal);
}

TEST_F(MainWindowTest, MemoryKeysStoreRecallAddAndMarkTheCell) {
    Start();
    EXPECT_EQ(MarkPixels(), 0);
    Type("45:00");
    ClickKey(kKeyMS);
    EXPECT_EQ(app::CurrentShell().engine->MemoryValue(), 2700);
    EXPECT_GT(MarkPixels(), 0);
    Type(
        "\x1b"
        "5+");
    ClickKey(kKeyMR);
    EXPECT_EQ(Display(), ":45:00");
    Type("=");
    EXPECT_EQ(Display(), ":45:05");
    ClickKey(kKeyMPlus);
    EXPECT_EQ(app::CurrentShell().engine->MemoryValue(), 2700 + 2705);
    // A repaint keeps the mark while the memory holds a value.
    wt::InvalidateRect(shell.mainWindow, nullptr, TRUE);
    Run();
    EXPECT_GT(MarkPixels(), 0);
    ClickKey(kKeyMC);
    EXPECT_EQ(app::CurrentShell().engine->MemoryValue(), 0);
    EXPECT_EQ(MarkPixels(), 0);
}

TEST_F(MainWindowTest, SpaceBrowsesTheTapeAndEscapeEndsIt) {
    Start();
    Type("1+2=");
    Type(" ");
    EXPECT_TRUE(app::CurrentShell().tapeState->TapeBrowsing());
    // The lines are two steps, the total at 17 and a blank one at 18, so browsing starts on the
    // last line and Up moves to the total.
    EXPECT_EQ(SendMessage(shell.tape, LB_GETCURSEL, 0, 0), 18);
    wt::PressKey(VK_UP);
    Run();
    EXPECT_EQ(SendMessage(shell.tape, LB_GETCURSEL, 0, 0), 17);
    Type("\x1b");
    EXPECT_FALSE(app::CurrentShell().tapeState->TapeBrowsing());
    // LB_ERR is the list box's answer when no line is selected.
    EXPECT_EQ(SendMessage(shell.tape, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(GetFocus(), shell.mainWindow);
}

TEST_F(MainWindowTest, WindowHasTheSizesOfItsLayout) {
    Start();
    win::RECT r = MainRect();
    EXPECT_EQ(r.right - r.left, shell.wideWidth);
    EXPECT_EQ(r.bottom - r.top, shell.windowHeight);
    win::RECT client;
    GetClientRect(shell.mainWindow, &client);
    EXPECT_EQ(client.right, shell.wideWidth);
    EXPECT_EQ(client.bottom, shell.clientRect.bottom);
    EXPECT_LT(shell.clientRect.bottom, shell.windowHeight);  // the menu bar lies above
    EXPECT_EQ(shell.clientRect.right, shell.narrowWidth);
    // The Tape lies just right of the narrow client area (in which the Display has its place).
    win::RECT tape;
    GetWindowRect(shell.tape, &tape);
    win::RECT display;
    GetWindowRect(shell.display, &display);
    const LONG units = GetDialogBaseUnits();
    const int displayLeft = app::DisplayRect(app::BaseUnits{LOWORD(units), HIWORD(units)}).left;
    EXPECT_EQ(tape.left - display.left, shell.narrowWidth + 4 - displayLeft);
}

TEST_F(MainWindowTest, OpensCentredWithoutSettingsAndWritesNothingUntilClosed) {
    Start();
    win::RECT r = MainRect();
    win::POINT def = DefaultPlace();
    EXPECT_EQ(r.left, def.x);
    EXPECT_EQ(r.top, def.y);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

// A left edge of -12 leaves most of the window visible, so it must be restored as it is; only a
// place wholly off the screen is replaced. The fallback 0 differs from both saved values, so a
// missing entry fails too.
TEST_F(MainWindowTest, PositionIsSavedAtCloseAndRestoredAtTheNextStart) {
    Start();
    MoveWindow(shell.mainWindow, -12, 40, shell.wideWidth, shell.windowHeight, FALSE);
    Close();
    EXPECT_EQ(Setting("WindowXPos", 0), -12);
    EXPECT_EQ(Setting("WindowYPos", 0), 40);
    Start();
    win::RECT r = MainRect();
    EXPECT_EQ(r.left, -12);
    EXPECT_EQ(r.top, 40);
}

// The place is where the window system has the window (on Windows its frame's top-left corner):
// where the program puts it at the start, and where a person leaves it, each move counted.
TEST_F(MainWindowTest, WhereAPersonMovesTheWindowIsSavedAtCloseAndRestored) {
    WriteSettings("[hourMill]\nWindowXPos=200\nWindowYPos=150\n");
    Start();
    EXPECT_EQ(wt::WindowPlace(shell.mainWindow).x, 200);
    EXPECT_EQ(wt::WindowPlace(shell.mainWindow).y, 150);
    for (const win::POINT to : {win::POINT{137, 91}, win::POINT{300, 250}}) {
        wt::MoveLikeAPerson(shell.mainWindow, to.x, to.y);
        Run();
        EXPECT_EQ(MainRect().left, to.x);
        EXPECT_EQ(MainRect().top, to.y);
    }
    Close();
    EXPECT_EQ(Setting("WindowXPos", 0), 300);
    EXPECT_EQ(Setting("WindowYPos", 0), 250);
    Start();
    EXPECT_EQ(wt::WindowPlace(shell.mainWindow).x, 300);
    EXPECT_EQ(wt::WindowPlace(shell.mainWindow).y, 250);
}

TEST_F(MainWindowTest, PositionWhollyOffTheScreenFallsBackToTheDefault) {
    WriteSettings("[hourMill]\nWindowXPos=5000\nWindowYPos=3000\n");
    Start();
    win::RECT r = MainRect();
    EXPECT_LT(r.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LT(r.top, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(MainWindowTest, ShowTapeZeroOpensNarrow) {
    WriteSettings("[hourMill]\nShowTape=0\nWindowXPos=10\nWindowYPos=20\n");
    Start();
    win::RECT r = MainRect();
    EXPECT_EQ(r.right - r.left, shell.narrowWidth);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
}

// A hand-edited file: each value is the number it begins with, 0 when it begins with none, so
// "abc" opens narrow as 0 does; the default is for a missing key only.
TEST_F(MainWindowTest, HandEditedSettingsReadAsTheNumbersTheyBeginWith) {
    WriteSettings("[hourMill]\nShowTape=abc\nWindowXPos=150x\nWindowYPos= 60 px\n");
    Start();
    win::RECT r = MainRect();
    EXPECT_EQ(r.right - r.left, shell.narrowWidth);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 60);
    const HMENU menu = GetMenu(shell.mainWindow);
    EXPECT_EQ(GetMenuState(menu, kCmdShowTape, MF_BYCOMMAND) & MF_CHECKED, 0u);
    wt::ChooseMenuItem(shell.mainWindow, kCmdShowTape);
    Run();
    EXPECT_EQ(MainRect().right - MainRect().left, shell.wideWidth);
    EXPECT_EQ(Setting("ShowTape", -1), 1);
}

// A number past a 16-bit int stays at its end, off the screen, so the window takes the default
// place; an empty value is 0, a place on the screen.
TEST_F(MainWindowTest, HugeOrEmptyPositionsReadAsNumbersToo) {
    WriteSettings("[hourMill]\nShowTape=99999999999\nWindowXPos=\nWindowYPos=99999999\n");
    Start();
    win::RECT r = MainRect();
    EXPECT_EQ(r.right - r.left, shell.wideWidth);
    win::POINT def = DefaultPlace();
    EXPECT_EQ(r.left, def.x);
    EXPECT_EQ(r.top, def.y);
    Close();
    WriteSettings("[hourMill]\nWindowXPos=\nWindowYPos=+30\n");
    Start();
    r = MainRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 30);
}

// A settings file that is no settings file of ours (a pipe nobody writes to, a file past 1 MB)
// neither stops the start nor is written over at the close: the window opens wide at the
// default place, and the file stays as it was.
struct SetAsideSettingsCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything.
    void (*make)(const std::string& path);
};
void PrintTo(const SetAsideSettingsCase& c, std::ostream* os) {
    *os << c.name;
}

// ShellTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MainWindowSetAsideSettings : public ShellTest,
                                   public ::testing::WithParamInterface<SetAsideSettingsCase> {};

TEST_P(MainWindowSetAsideSettings, StartsOnTheDefaultsAndLeavesTheFileAlone) {
    std::filesystem::create_directories(std::filesystem::path(SettingsPath()).parent_path());
    GetParam().make(SettingsPath());
    const auto status = std::filesystem::status(SettingsPath());
    // file_size throws for something that is not a regular file, so the pipe gets 0 and its size
    // is not compared later.
    const auto size = status.type() == std::filesystem::file_type::regular
                          ? std::filesystem::file_size(SettingsPath())
                          : 0;
    ::testing::internal::CaptureStderr();
    Start();
    const win::RECT r = MainRect();
    EXPECT_EQ(r.right - r.left, shell.wideWidth);
    const win::POINT def = DefaultPlace();
    EXPECT_EQ(r.left, def.x);
    EXPECT_EQ(r.top, def.y);
    // Switching the Tape changes a setting, so the close has something new that it might write
    // over the file.
    wt::ChooseMenuItem(shell.mainWindow, kCmdShowTape);
    Run();
    Close();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // One line in all, from the start to the close: the user is told about the file, but not a
    // second time when saving is skipped.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // A pipe replaced by a regular file would fail here, even though it has no size to compare.
    EXPECT_EQ(std::filesystem::status(SettingsPath()).type(), status.type());
    if (status.type() == std::filesystem::file_type::regular) {
        EXPECT_EQ(std::filesystem::file_size(SettingsPath()), size);
    }
}

#ifdef _WIN32
// A Windows folder holds no named pipes: the case is not run there.
void MakeNamedPipe(const std::string&) {}
#else
// Opening a pipe for reading normally blocks until someone opens it for writing, so a program that
// simply opened this path would hang at its start.
void MakeNamedPipe(const std::string& path) {
    ::mkfifo(path.c_str(), 0600);
}
#endif

INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowSetAsideSettings,
    ::testing::Values(SetAsideSettingsCase{"NamedPipe",
                                           [](const std::string& path) { MakeNamedPipe(path); }},
                      SetAsideSettingsCase{"OverOneMegabyte",
                                           [](const std::string& path) {
                                               // The file begins with valid settings for a narrow
                                               // window at x = 10. The test expects the wide window
                                               // at the default place, so reading just the first
                                               // part of the file would fail it.
                                               std::string text =
                                                   "[hourMill]\nShowTape=0\nWindowXPos=10\n";
                                               // This makes 1,048,577 bytes, one more than 1 MB.
                                               // Binary mode below keeps that size exact, as no
                                               // line end is translated.
                                               text.resize((1 << 20) + 1, ';');
                                               std::ofstream(path, std::ios::binary) << text;
                                           }}),
    [](const ::testing::TestParamInfo<SetAsideSettingsCase>& c) { return c.param.name; });

TEST_F(MainWindowTest, ExitCommandSavesThePositionAndQuits) {
    Start();
    PostMessage(shell.mainWindow, WM_COMMAND, ids::kCmdExit, 0);
    MSG msg;
    while (GetMessage(&msg, HWND{}, 0, 0)) app::DeliverMessage(msg);
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_NE(Setting("WindowXPos", -30000), -30000);
    app::ShutDown();
    running = false;
}

TEST_F(MainWindowTest, Screenshot) {
    Start();
    Type("1:30:15.5+45=");
    ClickKey(kKeyMS);  // so the mark shows
    EXPECT_TRUE(wt::RunUntil([] { return app::CurrentShell().keyFlash == 0; }, wt::kPatientMs,
                             app::DeliverMessage));  // and no key is still inverted
    std::filesystem::create_directories(HOURMILL_SCREENSHOT_DIR);
    EXPECT_TRUE(wt::SaveScreenshot(shell.mainWindow,
                                   std::string(HOURMILL_SCREENSHOT_DIR) + "/main_window.png"));
}

}  // namespace
