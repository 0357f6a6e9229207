// The clock calculator on the real program's windows: opened from the Options menu, set with
// its spin arrows by mouse and keyboard, closed each way, with hourMill.ini and the clipboard
// read afterwards.
#include "clock_dialog/clock_dialog.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "clock/clock.h"
#include "support/case_name.h"

namespace {

using namespace shell_test;

std::string SettingText(const char* key) {
    char text[64];
    GetPrivateProfileString("hourMill", key, "(none)", text, sizeof text, "hourMill.ini");
    return text;
}

std::string Text(HWND dialog, int id) {
    char text[128];
    wt::GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
    return text;
}

// A point on an arrow of a spin scroll bar in the dialog's own coordinates, a quarter of the
// bar's width in from its end: a click there reaches whatever is shown on top.
POINT ArrowPoint(HWND dialog, int bar, bool upper) {
    RECT d;
    RECT b;
    GetWindowRect(dialog, &d);
    GetWindowRect(GetDlgItem(dialog, bar), &b);
    const int inset = (b.right - b.left) / 4;
    return {(b.left + b.right) / 2 - d.left,
            (upper ? b.top + inset : b.bottom - 1 - inset) - d.top};
}

// What the dialog's loop does with what a person's input queued.
void RunDialog(HWND d) {
    wt::RunUntilIdle([d](MSG& m) {
        if ((m.hwnd == d || wt::GetParent(m.hwnd) == d) && IsDialogMessage(d, &m)) return;
        TranslateMessage(&m);
        DispatchMessage(&m);
    });
}
void ClickArrow(HWND d, int bar, bool upper) {
    const POINT at = ArrowPoint(d, bar, upper);
    wt::Click(d, at.x, at.y);
    RunDialog(d);
}
void ClickButton(HWND d, int id) {
    RECT r;
    GetClientRect(GetDlgItem(d, id), &r);
    wt::Click(GetDlgItem(d, id), r.right / 2, r.bottom / 2);
    RunDialog(d);
}
void Key(HWND d, WPARAM vk, char ch = 0, wt::Modifiers mods = {}) {
    wt::PressKey(vk, ch, mods);
    RunDialog(d);
}

class ClockDialogTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
    }

    // Opens the dialog from the Options menu, as a person does, and runs `whileOpen` once it is
    // shown; the dialog's own loop then runs until it closes.
    void Open(const std::function<void(HWND)>& whileOpen) {
        dialog = HWND{};
        wt::WhenDialogShown([&](HWND d) {
            dialog = d;
            whileOpen(d);
            // What a person's last input queued, then a dialog still open fails the test
            // rather than holding it up.
            RunDialog(d);
            if (wt::IsWindow(d) && wt::ActiveDialog() == d) {
                ADD_FAILURE() << "the dialog is still open";
                EndDialog(d, 0);
            }
        });
        wt::ChooseMenuItem(shell.mainWindow, ids::kCmdClockCalculator);
        Run();
        ASSERT_NE(dialog, HWND{});
        EXPECT_FALSE(wt::IsWindow(dialog));
        EXPECT_EQ(wt::ActiveDialog(), HWND{});
    }

    HWND dialog{};
};

TEST_F(ClockDialogTest, OpensCentredOnTheDefaultsAndSavesThemOnOk) {
    Open([&](HWND d) {
        char caption[40];
        wt::GetWindowText(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Clock Calculator");
        RECT r;
        GetWindowRect(d, &r);
        EXPECT_EQ(r.left, ((GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2 + 4) & 0xFFF9);
        EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
        EXPECT_EQ(Text(d, clocks::kClock1Text), "12 : 00 : 00  PM");
        EXPECT_EQ(Text(d, clocks::kClock2Text), "06 : 00 : 00  AM");
        EXPECT_EQ(Text(d, clocks::kDifferenceText), "6 hours, 0 minutes, 0 seconds");
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(SettingText("Clock1"), "43200");
    EXPECT_EQ(SettingText("Clock2"), "21600");
    // The key flash went on meanwhile: the dialog leaves the main timer alone.
    Type("5");
    EXPECT_TRUE(wt::RunUntil([] { return app::CurrentShell().keyFlash == 0; }, wt::kPatientMs,
                             app::DeliverMessage));
}

// Stored clocks, one click on an arrow, and what the dialog then shows and stores.
struct SpinCase {
    const char* name;
    const char* settings;  // the [hourMill] lines before opening
    int bar;               // 0: no click
    bool upper;
    const char* clock1;
    const char* clock2;
    const char* difference;
    const char* stored1;
    const char* stored2;
    friend void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }
};

class ClockSpinTest : public ClockDialogTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(ClockSpinTest, ShowsAndStoresTheClocks) {
    const SpinCase& c = GetParam();
    Close();
    WriteSettings(std::string("[hourMill]\n") + c.settings);
    Start();
    Open([&](HWND d) {
        if (c.bar != 0) ClickArrow(d, c.bar, c.upper);
        EXPECT_EQ(Text(d, clocks::kClock1Text), c.clock1);
        EXPECT_EQ(Text(d, clocks::kClock2Text), c.clock2);
        EXPECT_EQ(Text(d, clocks::kDifferenceText), c.difference);
        Key(d, VK_RETURN, '\r');
    });
    EXPECT_EQ(SettingText("Clock1"), c.stored1);
    EXPECT_EQ(SettingText("Clock2"), c.stored2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClockSpinTest,
    ::testing::Values(
        SpinCase{"HoursUpPastMidnight", "Clock1=82800\n", 302, true, "12 : 00 : 00  AM",
                 "06 : 00 : 00  AM", "-6 hours, 0 minutes, 0 seconds", "0", "21600"},
        SpinCase{"SecondsDownBeforeMidnight", "Clock2=0\n", 309, false, "12 : 00 : 00  PM",
                 "11 : 59 : 59  PM", "-11 hours, -59 minutes, -59 seconds", "43200", "86399"},
        SpinCase{"HalfDayUpFromNoon", "", 305, true, "12 : 00 : 00  AM", "06 : 00 : 00  AM",
                 "-6 hours, 0 minutes, 0 seconds", "0", "21600"},
        SpinCase{"HalfDayDownFromOneAm", "Clock2=3600\n", 310, false, "12 : 00 : 00  PM",
                 "01 : 00 : 00  PM", "-1 hours, 0 minutes, 0 seconds", "43200", "46800"},
        SpinCase{"MinuteUpCarriesIntoTheHour", "Clock1=39570\n", 303, true, "11 : 00 : 30  AM",
                 "06 : 00 : 00  AM", "5 hours, 0 minutes, 30 seconds", "39630", "21600"},
        SpinCase{"SecondUpOnClockOne", "Clock1=45295\nClock2=3599\n", 304, true, "12 : 34 : 56  PM",
                 "12 : 59 : 59  AM", "11 hours, 34 minutes, 57 seconds", "45296", "3599"},
        SpinCase{"HourDownOnClockTwo", "Clock2=28800\n", 307, false, "12 : 00 : 00  PM",
                 "07 : 00 : 00  AM", "5 hours, 0 minutes, 0 seconds", "43200", "25200"},
        SpinCase{"MinuteDownOnClockTwo", "Clock1=3661\nClock2=7382\n", 308, false,
                 "01 : 01 : 01  AM", "02 : 02 : 02  AM", "-1 hours, -1 minutes, -1 seconds", "3661",
                 "7322"},
        SpinCase{"StoredBeyondTheDayIsCorrectedAtOnce", "Clock1=90000\n", 0, true,
                 "01 : 00 : 00  AM", "06 : 00 : 00  AM", "-5 hours, 0 minutes, 0 seconds", "3600",
                 "21600"},
        SpinCase{"ALoneSignIsMidnight", "Clock1=+\n", 0, true, "12 : 00 : 00  AM",
                 "06 : 00 : 00  AM", "-6 hours, 0 minutes, 0 seconds", "0", "21600"},
        SpinCase{"LeadingBlanksAreSkipped", "Clock2= 12\n", 0, true, "12 : 00 : 00  PM",
                 "12 : 00 : 12  AM", "11 hours, 59 minutes, 48 seconds", "43200", "12"},
        // Twelve characters are read, held to 32 bits, then corrected by one day.
        SpinCase{"AHugeNumberIsHeldToThirtyTwoBits", "Clock1=-999999999999\n", 0, true,
                 "-3 : -14 : -8  AM", "06 : 00 : 00  AM", "-596505 hours, -14 minutes, -8 seconds",
                 "-2147397248", "21600"}),
    test_support::PrintedName());

TEST_F(ClockDialogTest, AnArrowHeldDownRepeats) {
    std::string shown;
    Open([&](HWND d) {
        const POINT at = ArrowPoint(d, clocks::kClock1SecondsSpin, true);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(wt::HoldMouseUntil(d, at.x, at.y, [&] {
            const std::string now = Text(d, clocks::kClock1Text);
            return now.size() > 12 && std::stoi(now.substr(10, 2)) >= 5;
        }));
        // Paced by the arrow's timers, not by the turns of the loop.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
        RunDialog(d);
        shown = Text(d, clocks::kClock1Text);
        Key(d, VK_ESCAPE, '\x1b');
    });
    // Noon and some seconds: one step at once, then the repeats after a pause.
    ASSERT_EQ(shown.substr(0, 10), "12 : 00 : ");
    const int seconds = std::stoi(shown.substr(10, 2));
    EXPECT_GE(seconds, 5);
    EXPECT_LE(seconds, 40);
    EXPECT_EQ(SettingText("Clock1"), std::to_string(43200 + seconds));
}

// The Tab order is the template's: the spin arrows, then OK, Copy and Help; Up and Down on a
// focused arrow step its clock, and Enter is OK wherever the focus is.
TEST_F(ClockDialogTest, SetFromTheKeyboard) {
    Open([&](HWND d) {
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDOK));
        const std::pair<int, WPARAM> route[] = {
            {clocks::kCopyButton, VK_TAB},
            {clocks::kHelpButton, VK_TAB},
            {clocks::kClock1HoursSpin, VK_TAB},
            {clocks::kClock1HoursSpin, VK_UP},
            {clocks::kClock1MinutesSpin, VK_TAB},
            {clocks::kClock1SecondsSpin, VK_TAB},
            {clocks::kClock1HalfDaySpin, VK_TAB},
            {clocks::kClock2HoursSpin, VK_TAB},
            {clocks::kClock2HoursSpin, VK_DOWN},
            {clocks::kClock2MinutesSpin, VK_TAB},
            {clocks::kClock2SecondsSpin, VK_TAB},
            {clocks::kClock2HalfDaySpin, VK_TAB},
            {IDOK, VK_TAB},
            {clocks::kClock2HalfDaySpin, 0},  // Shift+Tab
            {clocks::kClock2SecondsSpin, 0},
            {clocks::kClock2SecondsSpin, VK_UP},
        };
        for (const auto& [expected, vk] : route) {
            if (vk == 0) {
                Key(d, VK_TAB, '\t', {.shift = true});
            } else {
                Key(d, vk, vk == VK_TAB ? '\t' : 0);
            }
            EXPECT_EQ(GetWindowWord(GetFocus(), GWW_ID), expected) << "after key " << vk;
        }
        EXPECT_EQ(Text(d, clocks::kClock1Text), "01 : 00 : 00  PM");
        EXPECT_EQ(Text(d, clocks::kClock2Text), "05 : 00 : 01  AM");
        Key(d, VK_RETURN, '\r');
    });
    EXPECT_EQ(SettingText("Clock1"), "46800");
    EXPECT_EQ(SettingText("Clock2"), "18001");
}

// OK, Cancel's keys and the close box all keep the clocks as last set.
struct CloseCase {
    const char* name;
    std::function<void(HWND)> close;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class ClockCloseTest : public ClockDialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClockCloseTest, SavesTheClocksAndQuitsHelp) {
    Open([&](HWND d) {
        ClickArrow(d, clocks::kClock1HoursSpin, true);
        ClickArrow(d, clocks::kClock2MinutesSpin, false);
        GetParam().close(d);
    });
    EXPECT_EQ(SettingText("Clock1"), "46800");
    EXPECT_EQ(SettingText("Clock2"), "21540");
    ASSERT_FALSE(wt::HelpRequests().empty());
    EXPECT_EQ(wt::HelpRequests().back().command, HELP_QUIT);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClockCloseTest,
    ::testing::Values(CloseCase{"OkButton", [](HWND d) { ClickButton(d, IDOK); }},
                      CloseCase{"Enter", [](HWND) { wt::PressKey(VK_RETURN, '\r'); }},
                      CloseCase{"Escape", [](HWND) { wt::PressKey(VK_ESCAPE, '\x1b'); }},
                      CloseCase{"CloseBox", [](HWND d) { wt::ClickCloseBox(d); }},
                      CloseCase{"AltF4", [](HWND) { wt::PressKey(VK_F4, 0, {.alt = true}); }}),
    test_support::PrintedName());

TEST_F(ClockDialogTest, CopyPutsTheDifferenceOnTheClipboardAndHelpOpensTheOptionsPage) {
    Close();
    WriteSettings("[hourMill]\nClock1=3661\nClock2=7322\n");
    Start();
    Open([&](HWND d) {
        ClickButton(d, clocks::kCopyButton);
        EXPECT_EQ(wt::ClipboardText(), "-1:-1:-1");
        ClickArrow(d, clocks::kClock1HoursSpin, true);
        ClickArrow(d, clocks::kClock1HoursSpin, true);
        ClickButton(d, clocks::kCopyButton);
        EXPECT_EQ(wt::ClipboardText(), "0:58:59");
        ClickButton(d, clocks::kHelpButton);
        ASSERT_FALSE(wt::HelpRequests().empty());
        EXPECT_EQ(wt::HelpRequests().back().command, HELP_KEY);
        EXPECT_EQ(wt::HelpRequests().back().keyword, "Options Menu");
        EXPECT_EQ(wt::HelpViewerPage(), "options_menu.html");
        EXPECT_EQ(wt::ActiveDialog(), d);
        // The viewer has the keyboard now; the dialog's OK is a click away.
        ClickButton(d, IDOK);
    });
    EXPECT_FALSE(wt::HelpViewerOpen());
    EXPECT_TRUE(wt::MessageBoxes().empty());
}

struct CopyFailure {
    const char* name;
    void (*fail)();
    const char* message;  // nullptr: none shown
    friend void PrintTo(const CopyFailure& c, std::ostream* os) { *os << c.name; }
};

class ClockCopyFailureTest : public ClockDialogTest,
                             public ::testing::WithParamInterface<CopyFailure> {};

TEST_P(ClockCopyFailureTest, SaysWhatFailedAndKeepsTheClipboardAndTheDialog) {
    wt::SetClipboardText("before");
    Open([&](HWND d) {
        GetParam().fail();
        ClickButton(d, clocks::kCopyButton);
        EXPECT_EQ(wt::ActiveDialog(), d);
        EXPECT_EQ(Text(d, clocks::kClock1Text), "12 : 00 : 00  PM");
        Key(d, VK_ESCAPE, '\x1b');
    });
    EXPECT_EQ(wt::ClipboardText(), "before");
    if (GetParam().message == nullptr) {
        EXPECT_TRUE(wt::MessageBoxes().empty());
        return;
    }
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    const wt::MessageBoxRecord& box = wt::MessageBoxes().front();
    EXPECT_EQ(box.text, GetParam().message);
    EXPECT_EQ(box.caption, "hourMill");
    EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(box.owner, HWND{});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ClockCopyFailureTest,
    ::testing::Values(CopyFailure{"Alloc", wt::FailNextGlobalAlloc,
                                  "Cannot allocate clipboard memory."},
                      CopyFailure{"Lock", wt::FailNextGlobalLock, "Cannot lock clipboard memory."},
                      CopyFailure{"OpenClipboard", wt::FailNextOpenClipboard, nullptr}),
    test_support::PrintedName());

// The widest texts the dialog shows fit their controls, in the dialog's colours, and a picture
// of it is kept.
TEST_F(ClockDialogTest, TextsFitAndAPictureIsKept) {
    Close();
    WriteSettings("[hourMill]\nClock1=0\nClock2=86399\n");
    Start();
    Open([&](HWND d) {
        EXPECT_EQ(Text(d, clocks::kDifferenceText), "-23 hours, -59 minutes, -59 seconds");
        for (int id : {clocks::kClock1Text, clocks::kClock2Text, clocks::kDifferenceText, IDOK,
                       clocks::kCopyButton, clocks::kHelpButton}) {
            HWND control = GetDlgItem(d, id);
            const std::string text = Text(d, id);
            RECT r;
            GetClientRect(control, &r);
            HDC dc = GetDC(control);
            const DWORD extent = GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()));
            ReleaseDC(control, dc);
            EXPECT_LE(LOWORD(extent), r.right) << text;
            EXPECT_LE(HIWORD(extent), r.bottom) << text;
        }
        // Grey texts on the stipple.
        EXPECT_EQ(wt::PixelAt(GetDlgItem(d, clocks::kDifferenceText), 1, 1), 0xC0C0C0u);
        EXPECT_EQ(wt::PixelAt(d, 1, 1), 0x808080u);
        EXPECT_EQ(wt::PixelAt(d, 2, 1), 0xFFFFFFu);
        std::filesystem::create_directories(HOURMILL_SCREENSHOT_DIR);
        EXPECT_TRUE(wt::SaveScreenshot(d, HOURMILL_SCREENSHOT_DIR "/clock_dialog.png"));
        Key(d, VK_ESCAPE, '\x1b');
    });
}

}  // namespace
