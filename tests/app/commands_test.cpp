// The menu bar, the accelerators, Show Tape, the About box, help and the clipboard, on the
// real program's windows.
#include "frame/dialog_frame.h"
#include "shell_fixture.h"
#include "support/case_name.h"

namespace {

using namespace shell_test;

// Each test begins with the program started and its menu at hand. A test that closes and starts
// again must fetch the menu anew, since the handle belonged to the old window.
class CommandsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
        menu = GetMenu(shell.mainWindow);
        ASSERT_NE(menu, HMENU{});
    }
    bool Grayed(UINT id) {
        // A program brings its menu states up to date when a menu is about to open; sending
        // WM_INITMENU does that without opening one, so the state read next is current.
        SendMessage(shell.mainWindow, WM_INITMENU, static_cast<WPARAM>(menu), 0);
        return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
    void Command(UINT id) {
        // Posting only queues the command; Run then lets the program handle it before the test
        // looks at the result.
        PostMessage(shell.mainWindow, WM_COMMAND, id, 0);
        Run();
    }
    int Width() {
        win::RECT r = MainRect();
        return r.right - r.left;
    }
    win::POINT Corner() {
        win::RECT r = MainRect();
        return {r.left, r.top};
    }
    HMENU menu{};
};

// These need a shown Tape with at least one line added; the items in kShownItems need only a shown
// Tape.
constexpr UINT kTapeItems[] = {ids::kCmdSaveTape, ids::kCmdSaveTapeAs, ids::kCmdPrintTape};
constexpr UINT kShownItems[] = {ids::kCmdNewTape, ids::kCmdOpenTape, ids::kCmdPrinterSetup};

TEST_F(CommandsTest, FreshTapeGraysOnlyWhatNeedsALine) {
    for (UINT id : kTapeItems) EXPECT_TRUE(Grayed(id)) << id;
    for (UINT id : kShownItems) EXPECT_FALSE(Grayed(id)) << id;
    Type("1+");
    for (UINT id : kTapeItems) EXPECT_FALSE(Grayed(id)) << id;
}

TEST_F(CommandsTest, HiddenTapeGraysAllSixAndDropsTheirAccelerators) {
    // With a line on the Tape, all six items would be enabled, so hiding it is the only reason
    // left for them to gray.
    Type("1+");
    Command(ids::kCmdShowTape);
    for (UINT id : kTapeItems) EXPECT_TRUE(Grayed(id)) << id;
    for (UINT id : kShownItems) EXPECT_TRUE(Grayed(id)) << id;
    wt::Modifiers ctrl;
    ctrl.ctrl = true;
    wt::PressKey('N', 14, ctrl);  // New Tape, dropped: the line stays
    Run();
    // A new Tape has 15 lines and "1+" added one; had Ctrl+N got through, the count would be back
    // at 15.
    EXPECT_EQ(app::CurrentShell().tapeState->TapeCount(), 16);
}

TEST_F(CommandsTest, PasteFollowsWhetherTheClipboardHoldsText) {
    wt::SetClipboardText("1:30");
    EXPECT_FALSE(Grayed(ids::kCmdPaste));
    // The clipboard is not empty here but holds no text, so Paste must gray and Ctrl+V must leave
    // the Display at 0.
    wt::SetClipboardImageOnly();
    EXPECT_TRUE(Grayed(ids::kCmdPaste));
    wt::Modifiers ctrl;
    ctrl.ctrl = true;
    wt::PressKey('V', 22, ctrl);
    Run();
    EXPECT_EQ(Display(), "0");
}

TEST_F(CommandsTest, ShowTapeNarrowsAndWidensAtTheSameCornerWritingEachState) {
    win::POINT corner = Corner();
    Command(ids::kCmdShowTape);
    EXPECT_EQ(Width(), shell.narrowWidth);
    EXPECT_EQ(Setting("ShowTape", -1), 0);
    EXPECT_EQ(GetMenuState(menu, ids::kCmdShowTape, MF_BYCOMMAND) & MF_CHECKED, 0u);
    Command(ids::kCmdShowTape);
    EXPECT_EQ(Width(), shell.wideWidth);
    EXPECT_EQ(Setting("ShowTape", -1), 1);
    EXPECT_EQ(Corner().x, corner.x);
    EXPECT_EQ(Corner().y, corner.y);
}

TEST_F(CommandsTest, HidingTheTapeTakesTheFocusBackToTheCalculator) {
    // The Tape has the focus when it is hidden; unless the focus moves, the 7 typed next would not
    // reach the calculator.
    SetFocus(shell.tape);
    Command(ids::kCmdShowTape);
    Type("7");
    EXPECT_EQ(Display(), "7");
}

TEST_F(CommandsTest, NarrowStartUnchecksShowTape) {
    // The settings are written between Close and Start so that the new start reads them and the
    // old window cannot write over them.
    Close();
    WriteSettings("[hourMill]\nShowTape=0\n");
    Start();
    menu = GetMenu(shell.mainWindow);
    EXPECT_EQ(GetMenuState(menu, ids::kCmdShowTape, MF_BYCOMMAND) & MF_CHECKED, 0u);
    Command(ids::kCmdShowTape);
    EXPECT_EQ(Width(), shell.wideWidth);
}

TEST_F(CommandsTest, MemoryAcceleratorsActAndNeitherSavesNorPrints) {
    wt::Modifiers ctrl;
    ctrl.ctrl = true;
    Type("1:00");
    wt::PressKey('S', 19, ctrl);  // MS
    wt::PressKey('P', 16, ctrl);  // M+
    Run();
    // 1:00 is 60 seconds: Ctrl+S stores 60 and Ctrl+P adds 60 more. Escape then clears the entry
    // but not the memory, so Ctrl+R brings back :02:00.
    EXPECT_EQ(app::CurrentShell().engine->MemoryValue(), 120);
    Type("\x1b");
    wt::PressKey('R', 18, ctrl);  // MR
    Run();
    EXPECT_EQ(Display(), ":02:00");
    wt::PressKey('L', 12, ctrl);  // MC
    Run();
    EXPECT_EQ(app::CurrentShell().engine->MemoryValue(), 0);
    EXPECT_TRUE(wt::MessageBoxes().empty());
}

TEST_F(CommandsTest, CentreDialogMasksTheLeftEdge) {
    int sw = GetSystemMetrics(SM_CXSCREEN);
    // (sw - w) / 2 + 4 == 103, which the mask turns into 97.
    int w = sw - 198;
    MoveWindow(shell.mainWindow, 0, 0, w, 100, FALSE);
    app::CentreDialog(shell.mainWindow);
    win::RECT r = MainRect();
    // The mask 0xFFF9 clears bits 1 and 2: 103 is 64 + 32 + 4 + 2 + 1, and without the 4 and the 2
    // it is 97. The top edge gets neither the added 4 nor the mask.
    EXPECT_EQ(r.left, 97);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 100) / 2);
    EXPECT_EQ(r.right - r.left, w);
}

// The About box, answered by each of the ways a person closes it.
struct AboutCase {
    const char* name;
    std::function<void(HWND)> close;
    friend void PrintTo(const AboutCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test beside the one from CommandsTest.
class AboutBoxTest : public CommandsTest, public ::testing::WithParamInterface<AboutCase> {};

TEST_P(AboutBoxTest, OpensCentredAndCloses) {
    win::RECT where{};
    HWND seen{};
    // The callback is set before the command because the box is modal: Command comes back only
    // once it has closed. The rectangle is taken before closing, while the window still exists,
    // and seen stays null if no box opened.
    wt::WhenDialogShown([&](HWND dialog) {
        seen = dialog;
        GetWindowRect(dialog, &where);
        GetParam().close(dialog);
    });
    Command(ids::kCmdAbout);
    ASSERT_NE(seen, HWND{});
    EXPECT_EQ(wt::ActiveDialog(), HWND{});
    int w = where.right - where.left;
    EXPECT_EQ(where.left, ((GetSystemMetrics(SM_CXSCREEN) - w) / 2 + 4) & 0xFFF9);
}

// The names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutBoxTest,
    ::testing::Values(AboutCase{"OkButton",
                                [](HWND d) {
                                    HWND ok = GetDlgItem(d, IDOK);
                                    win::RECT r;
                                    GetClientRect(ok, &r);
                                    wt::Click(ok, r.right / 2, r.bottom / 2);
                                }},
                      AboutCase{"Enter", [](HWND) { wt::PressKey(VK_RETURN, '\r'); }},
                      AboutCase{"Escape", [](HWND) { wt::PressKey(VK_ESCAPE, 27); }},
                      AboutCase{"CloseBox", [](HWND d) { SendMessage(d, WM_CLOSE, 0, 0); }}),
    [](const ::testing::TestParamInfo<AboutCase>& p) { return p.param.name; });

// The answer to a colour message is the brush handle cut to 16 bits, or FALSE for a control the
// colour set leaves alone. Buttons show that the set decides: FALSE with kAboutColours, the grey
// brush with kTimeZoneColours.
TEST_F(CommandsTest, AboutBoxColoursItsControlsGreyOnTheStipple) {
    HDC dc = GetDC(shell.mainWindow);
    EXPECT_EQ(app::ColourDialogItem(app::kAboutColours, CTLCOLOR_DLG, dc),
              static_cast<BOOL>(static_cast<WORD>(app::Brushes().pattern)));
    EXPECT_EQ(app::ColourDialogItem(app::kAboutColours, CTLCOLOR_STATIC, dc),
              static_cast<BOOL>(static_cast<WORD>(app::Brushes().grey)));
    EXPECT_EQ(app::ColourDialogItem(app::kAboutColours, CTLCOLOR_BTN, dc), FALSE);
    EXPECT_EQ(app::ColourDialogItem(app::kAboutColours, CTLCOLOR_SCROLLBAR, dc), FALSE);
    EXPECT_EQ(app::ColourDialogItem(app::kTimeZoneColours, CTLCOLOR_BTN, dc),
              static_cast<BOOL>(static_cast<WORD>(app::Brushes().grey)));
    ReleaseDC(shell.mainWindow, dc);
    // A null pattern brush would equal FALSE, and the first check could then pass with nothing
    // coloured.
    EXPECT_NE(app::Brushes().pattern, HBRUSH{});
}

TEST_F(CommandsTest, HelpOpensOnContentsAndClosesWithTheProgram) {
    wt::PressKey(VK_F1);
    Run();
    EXPECT_TRUE(wt::HelpViewerOpen());
    EXPECT_EQ(wt::HelpViewerPage(), "index.html");
    Command(ids::kCmdUsingHelp);
    EXPECT_EQ(wt::HelpViewerPage(), "using_help.html");
    Close();
    EXPECT_FALSE(wt::HelpViewerOpen());
}

TEST_F(CommandsTest, Screenshots) {
    std::filesystem::create_directories(HOURMILL_SCREENSHOT_DIR);
    const std::string dir = HOURMILL_SCREENSHOT_DIR;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(wt::SaveMenuScreenshot(shell.mainWindow, i,
                                           dir + "/menu_" + std::to_string(i) + ".png"));
    }
    bool saved = false;
    // The callback must end the dialog itself, or Command would never return; saved stays false if
    // the box does not appear.
    wt::WhenDialogShown([&](HWND dialog) {
        saved = wt::SaveScreenshot(dialog, dir + "/about_box.png");
        EndDialog(dialog, 1);
    });
    Command(ids::kCmdAbout);
    EXPECT_TRUE(saved);
}

// ---- Copy and Paste -------------------------------------------------------------------------

class ClipboardTest : public CommandsTest {
  protected:
    void Copy() {
        wt::Modifiers ctrl;
        ctrl.ctrl = true;
        // 3 is the control character that Ctrl+C types, as 14 is for Ctrl+N and 22 for Ctrl+V.
        wt::PressKey('C', 3, ctrl);
        Run();
    }
    void Paste(const std::string& text) {
        wt::SetClipboardText(text);
        Command(ids::kCmdPaste);
    }
    // What the engine holds as the entry, which can differ from the Display: after an overflow the
    // Display says so while the entry keeps its old text.
    const std::string& Entry() { return app::CurrentShell().engine->EntryBuffer(); }
};

// A half-typed entry is copied as it stands, "1:3"; once the operator has taken 1:30, the Display
// and so the copy have the full form.
TEST_F(ClipboardTest, CopiesTheDisplayWhenNoLineIsSelected) {
    Type("1:3");
    Copy();
    EXPECT_EQ(wt::ClipboardText(), "1:3");
    Type("0+");
    Copy();
    EXPECT_EQ(wt::ClipboardText(), ":01:30");
}

TEST_F(ClipboardTest, CopiesTheSelectedLineWithoutLeadingBlanksAndEndsBrowsing) {
    Type("1:30:00+");
    Type(" ");  // browse: the last line is selected
    SetFocus(shell.tape);
    Copy();  // the accelerator wins even while the Tape has the focus
    EXPECT_EQ(wt::ClipboardText(), "1:30:00 +");
    EXPECT_FALSE(app::CurrentShell().tapeState->TapeBrowsing());
    EXPECT_EQ(SendMessage(shell.tape, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(GetFocus(), shell.mainWindow);
}

TEST_F(ClipboardTest, ALeadInLineCopiesAsAnEmptyText) {
    SendMessage(shell.tape, LB_SETCURSEL, 3, 0);
    Copy();
    EXPECT_EQ(wt::ClipboardText(), "");
}

struct PasteCase {
    std::string text;
    std::string display;  // "" when nothing may change
    friend void PrintTo(const PasteCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class PasteTest : public ClipboardTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, EntersInTimeFormOrChangesNothing) {
    // An entry is there first, so a paste must replace it, not add to it, and a refused text
    // visibly leaves 77 alone.
    Type("77");
    Paste(GetParam().text);
    if (GetParam().display.empty()) {
        EXPECT_EQ(Display(), "77");
        EXPECT_EQ(Entry(), "77");
    } else {
        EXPECT_EQ(Display(), GetParam().display);
        if (GetParam().display != "Overflow") {
            EXPECT_EQ(Entry(), GetParam().display);
        }
    }
}

// Plain numbers are seconds, and d or e marks a power of ten: "1d2" is 100 seconds, :01:40, and
// "1e9" is too large. Zero changes nothing, just like "abc". The two padded cases mark the length
// limit: 125 characters are read, 126 are not.
INSTANTIATE_TEST_SUITE_P(Texts, PasteTest,
                         ::testing::Values(PasteCase{"1:30:00 +", "1:30:00"},
                                           PasteCase{"1:30", ":01:30"}, PasteCase{"1d2", ":01:40"},
                                           PasteCase{"-5:00", ":-5:00"},
                                           PasteCase{"5400", "1:30:00"}, PasteCase{"abc", ""},
                                           PasteCase{"0", ""}, PasteCase{"", ""},
                                           PasteCase{"1e9", "Overflow"},
                                           PasteCase{std::string(124, ' ') + "9", ":09"},
                                           PasteCase{std::string(125, ' ') + "9", ""}),
                         test_support::PrintedName());

TEST_F(ClipboardTest, OverflowLeavesTheTypedEntry) {
    Type("12");
    Paste("1e9");
    EXPECT_EQ(Display(), "Overflow");
    EXPECT_EQ(Entry(), "12");
}

// 10 and 90 seconds make 100, shown as :01:40.
TEST_F(ClipboardTest, PastedEntryIsTheNextOperand) {
    Type("10+");
    Paste("90");
    Type("=");
    EXPECT_EQ(Display(), ":01:40");
}

// After "1h" the engine is still building a time. Pasting 5400 changes the entry, so the Tape
// prints 1:30:00, yet the operator adds the built hour, 3600. Pasting 1:00 ends the building, and
// its 60 seconds are added instead.
TEST_F(ClipboardTest, PasteWithAColonEndsBuildingAndWithoutOneDoesNot) {
    Type("1h");
    Paste("5400");  // no colon: still building, the operator takes 1:00:00
    Type("+");
    EXPECT_EQ(TapeText(15), "1:30:00 +");
    EXPECT_EQ(app::CurrentShell().engine->Accumulator(), 3600);
    // The literal is split because a hex escape takes every hex digit after it: "\x1b1h" would
    // read the 1 as part of the escape.
    Type(
        "\x1b"
        "1h");
    Paste("1:00");  // a colon: the pasted entry is the operand
    Type("+");
    EXPECT_EQ(app::CurrentShell().engine->Accumulator(), 60);
}

TEST_F(ClipboardTest, CharactersTheWindowsSetCannotHoldBecomeQuestionMarks) {
    Paste("1:00 \xE6\x97\xA5");  // a time, then a CJK character
    EXPECT_EQ(Display(), ":01:00");
    // Emptying the clipboard first proves that the text read back comes from the copy and not from
    // the earlier paste.
    wt::SetClipboardText("");
    Copy();
    EXPECT_EQ(wt::ClipboardText(), ":01:00");
}

struct FailureCase {
    const char* name;
    // Makes the next call of one clipboard or memory function fail.
    void (*arm)();
    bool copy;
    const char* message;  // nullptr: none
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class ClipboardFailureTest : public ClipboardTest,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ClipboardFailureTest, SaysWhatFailedAndChangesNothing) {
    const FailureCase& c = GetParam();
    wt::SetClipboardText("old");
    Type("45");
    wt::ClearMessageBoxes();
    // Armed last, after the clipboard and the entry are set up, so that the failure is not used up
    // before the command under test.
    c.arm();
    // As commands, not keys: the menu states an accelerator works out would open the
    // clipboard first.
    if (c.copy) {
        Command(ids::kCmdCopy);
    } else {
        Command(ids::kCmdPaste);
    }
    // A failed copy must not have emptied the clipboard, and a failed paste must not have touched
    // the entry.
    EXPECT_EQ(wt::ClipboardText(), "old");
    EXPECT_EQ(Display(), "45");
    if (c.message == nullptr) {
        EXPECT_TRUE(wt::MessageBoxes().empty());
    } else {
        ASSERT_EQ(wt::MessageBoxes().size(), 1u);
        EXPECT_EQ(wt::MessageBoxes()[0].text, c.message);
        EXPECT_EQ(wt::MessageBoxes()[0].caption, "hourMill");
        EXPECT_EQ(wt::MessageBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(wt::MessageBoxes()[0].owner, HWND{});
    }
}

// Failing to allocate or lock memory is reported in a message box; failing to open the clipboard
// passes silently for both commands.
INSTANTIATE_TEST_SUITE_P(
    Failures, ClipboardFailureTest,
    ::testing::Values(
        FailureCase{"CopyAlloc", wt::FailNextGlobalAlloc, true,
                    "Cannot allocate clipboard memory."},
        FailureCase{"CopyLock", wt::FailNextGlobalLock, true, "Cannot lock clipboard memory."},
        FailureCase{"CopyOpen", wt::FailNextOpenClipboard, true, nullptr},
        FailureCase{"PasteLock", wt::FailNextGlobalLock, false, "Cannot lock clipboard memory."},
        FailureCase{"PasteOpen", wt::FailNextOpenClipboard, false, nullptr}),
    [](const ::testing::TestParamInfo<FailureCase>& p) { return p.param.name; });

}  // namespace
