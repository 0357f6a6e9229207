// Modal dialogs from the templates: the procedure's messages, the dialog keys, colours from
// WM_CTLCOLOR, and the program's queue running on meanwhile.

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform_fixture.h"
#include "resources/resources.h"

namespace wintest {
namespace {

using win::testing::Modifiers;

// Runs modal dialogs from the resource templates with a procedure that records its messages, and
// checks keys, clicks, colours, timers and control messages against that record. A test hands
// WhenDialogShown a callback and then calls DialogBox, which returns once EndDialog has been
// called; the callback drives the dialog from inside that wait. The record is one shared object,
// because a dialog procedure has no place for a test's own data, and SetUp empties it. A timer on
// the main window ends a dialog that is left open.
struct DialogLog {
    std::vector<MSG> seen;
    // Answers first when set; nullopt leaves the message to the standard answers below.
    std::function<std::optional<BOOL>(HWND, UINT, WPARAM, LPARAM)> answer;
    HWND okAtCommand{};  // GetDlgItem(IDOK) when a command came

    std::vector<MSG> Only(UINT message) const {
        std::vector<MSG> out;
        for (const MSG& m : seen) {
            if (m.message == message) out.push_back(m);
        }
        return out;
    }
};

DialogLog& dialogLog() {
    static DialogLog log;
    return log;
}

// Ends with 100 + the command's id; the close box is Cancel, as the program's dialogs have it.
BOOL RecordingDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = dialog;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    // Recorded before any answer runs, so the record keeps the order of arrival even when
    // answering one message sends another.
    dialogLog().seen.push_back(m);
    if (dialogLog().answer) {
        // The test is whether there is an answer, not whether it is true: an answer of FALSE is
        // returned as FALSE and does not fall through to the switch.
        if (std::optional<BOOL> a = dialogLog().answer(dialog, msg, wParam, lParam)) return *a;
    }
    switch (msg) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_CLOSE:
            // Goes through the command like a Cancel button, so the close box ends the dialog with
            // 100 + 2 = 102.
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        case WM_COMMAND:
            // Taken while the dialog still exists; once DialogBox has returned, its controls can
            // no longer be looked up.
            dialogLog().okAtCommand = GetDlgItem(dialog, IDOK);
            // The offset keeps a command's result apart from -1, a dialog that could not be made,
            // and -99, the watchdog's ending.
            EndDialog(dialog, 100 + static_cast<int>(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

class WinDialogTest : public PlatformTest {
  protected:
    // Must differ from the timer ids that tests set on the main window, such as 7.
    static constexpr UINT kWatchdog = 99;

    void SetUp() override {
        PlatformTest::SetUp();
        // Also drops the last test's answer, which may refer to locals that no longer exist.
        dialogLog() = DialogLog{};
        main_ = MainWindow();
        // A dialog nobody answers fails the test instead of hanging it.
        SetTimer(main_, kWatchdog, 5000, nullptr);
        // The watchdog's ticks are taken here first, so a test that sets mainAnswer_ can't switch
        // the watchdog off by accident and doesn't see its ticks.
        recorder().answer = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_TIMER && w == kWatchdog) {
                // The timer runs from SetUp and goes on ticking; a tick with no dialog open does
                // nothing.
                if (HWND d = win::testing::ActiveDialog(); d != HWND{}) {
                    ADD_FAILURE() << "the dialog was still open after 5 s";
                    EndDialog(d, -99);
                }
                return 0;
            }
            if (mainAnswer_) return mainAnswer_(h, m, w, l);
            return DefWindowProc(h, m, w, l);
        };
    }

    // The callback has to be in place before DialogBox, which doesn't return while the dialog is
    // open. Something the callback starts must end the dialog, or the watchdog will. The result is
    // the value given to EndDialog.
    int RunAbout(std::function<void(HWND)> whenShown) {
        win::testing::WhenDialogShown(std::move(whenShown));
        return DialogBox(HINSTANCE{1}, "aboutbox", main_, RecordingDialogProc);
    }

    HWND main_{};
    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> mainAnswer_;
};

struct KeyCase {
    const char* name;
    WPARAM vk;
    char ch;
    Modifiers mods;
    // What DialogBox should return; -1 marks a key that must leave the dialog open.
    int result;
    bool fromOk;  // the command names the OK button in its lParam
};

TEST_F(WinDialogTest, TheDialogKeysEndItThroughItsProceduresCommands) {
    const KeyCase kKeys[] = {
        {"return: the default button", VK_RETURN, '\r', {}, 100 + IDOK, true},
        {"space: the focused button", VK_SPACE, ' ', {}, 100 + IDOK, true},
        {"escape: cancel", VK_ESCAPE, '\x1b', {}, 100 + IDCANCEL, false},
        {"alt+F4: the close request", VK_F4, 0, {.alt = true}, 100 + IDCANCEL, false},
        {"tab stays on the only tab stop", VK_TAB, '\t', {}, -1, false},
    };
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.name);
        // Each key starts with an empty record, so the single command counted below is its own.
        dialogLog() = DialogLog{};
        HWND shown{};
        const int result = RunAbout([&](HWND dialog) {
            shown = dialog;
            EXPECT_EQ(win::testing::ActiveDialog(), dialog);
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
            win::testing::PressKey(k.vk, k.ch, k.mods);
            if (k.result == -1) {
                // Tab must not end the dialog, so Space follows. It presses whichever button has
                // the focus, and the result 100 + IDOK shows that the focus is still on OK.
                win::testing::PressKey(VK_SPACE, ' ');  // still on OK
            }
        });
        EXPECT_EQ(result, k.result == -1 ? 100 + IDOK : k.result);
        ASSERT_FALSE(dialogLog().seen.empty());
        EXPECT_EQ(dialogLog().seen.front().message, WM_INITDIALOG);
        const std::vector<MSG> commands = dialogLog().Only(WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        if (k.fromOk) {
            // A command's lParam holds the control's handle in its low word. It is compared with
            // the handle saved during the command, since the button is gone by now.
            EXPECT_EQ(LOWORD(commands[0].lParam), HandleWord(dialogLog().okAtCommand));
        }
        // Gone, with the focus back where it was.
        EXPECT_FALSE(win::testing::IsWindow(shown));
        EXPECT_EQ(win::testing::ActiveDialog(), HWND{});
        EXPECT_EQ(GetFocus(), main_);
    }
}

TEST_F(WinDialogTest, TheCloseBoxAsksTheProcedureOnly) {
    bool closedWhenAsked = false;
    // Messages other than WM_CLOSE get nullopt and so the standard answers; the posted Cancel thus
    // ends the dialog with 102.
    dialogLog().answer = [&](HWND d, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m != WM_CLOSE) return std::nullopt;
        // Looks at the window while the question is being asked: it must still exist, because
        // closing is the procedure's decision.
        closedWhenAsked = !win::testing::IsWindow(d);
        PostMessage(d, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    };
    EXPECT_EQ(RunAbout([](HWND dialog) { win::testing::ClickCloseBox(dialog); }), 100 + IDCANCEL);
    EXPECT_EQ(dialogLog().Only(WM_CLOSE).size(), 1u);
    EXPECT_FALSE(closedWhenAsked);
}

// Dialog units become pixels as the system maps them: rounded to the nearest pixel, as
// MulDiv rounds, not truncated (37 units of 4 at a base unit of 7 are 65 pixels, not 64).
int MulDivRounded(int a, int b, int c) {
    // Half the divisor is added before dividing: (37 * 7 + 4 / 2) / 4 = 261 / 4 = 65. This rounds
    // properly for values that are not negative, as sizes are.
    return (a * b + c / 2) / c;
}

TEST_F(WinDialogTest, ControlsArePlacedInDialogUnitsAndColouredAsTheProcedureAnswers) {
    const LONG units = GetDialogBaseUnits();
    // The low word is the width of 4 horizontal units, the high word the height of 8 vertical
    // ones.
    const int bx = LOWORD(units);
    const int by = HIWORD(units);
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    // The program's stipple: bitmap 1 as a pattern brush.
    LOGBRUSH lb;
    lb.lbStyle = BS_DIBPATTERN;
    lb.lbColor = DIB_RGB_COLORS;
    // For this brush style lbHatch carries the handle of the bitmap's data, not a hatch number.
    // The resource is released once the brush has been made from it.
    lb.lbHatch = LoadResource(HINSTANCE{1}, FindResource(HINSTANCE{1}, "#1", RT_BITMAP));
    HBRUSH pattern = CreateBrushIndirect(&lb);
    FreeResource(lb.lbHatch);
    std::vector<std::pair<WORD, int>> asked;  // control, kind
    dialogLog().answer = [&](HWND d, UINT m, WPARAM w, LPARAM l) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG) {
            // The procedure places the dialog, as CentreDialog does.
            RECT r;
            GetWindowRect(d, &r);
            // Moves the rectangle to the origin, so that right and bottom become width and height:
            // (10, 20, 110, 80) turns into (0, 0, 100, 60).
            OffsetRect(&r, -r.left, -r.top);
            MoveWindow(d, 40, 30, r.right, r.bottom, FALSE);
            return TRUE;
        }
        if (m != WM_CTLCOLOR) return std::nullopt;
        // The low word of lParam is the handle of the window being coloured, the high word its
        // CTLCOLOR kind.
        asked.emplace_back(LOWORD(l), HIWORD(l));
        if (HIWORD(l) == CTLCOLOR_BTN) return FALSE;  // the platform's own
        SetTextColor(static_cast<HDC>(w), RGB(255, 255, 255));
        SetBkColor(static_cast<HDC>(w), RGB(0, 160, 0));
        // The brush handle itself is the answer. Going through the unsigned WORD keeps a handle
        // above 0x7FFF from turning negative when it is widened.
        return static_cast<BOOL>(static_cast<WORD>(HIWORD(l) == CTLCOLOR_DLG ? pattern : green));
    };
    const int result = RunAbout([&](HWND dialog) {
        RECT outer;
        GetWindowRect(dialog, &outer);
        EXPECT_EQ(outer.left, 40);
        EXPECT_EQ(outer.top, 30);
        // With base units of 8 by 16, 144 units across are 288 pixels, and 85 units down are 1360
        // / 8 = 170.
        EXPECT_EQ(outer.right - outer.left, MulDivRounded(144, bx, 4));
        EXPECT_EQ(outer.bottom - outer.top, MulDivRounded(85, by, 8));
        char caption[40];
        win::testing::GetWindowText(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "About HourMill");

        HWND ok = GetDlgItem(dialog, IDOK);
        RECT button;
        GetWindowRect(ok, &button);
        EXPECT_EQ(button.right - button.left, MulDivRounded(37, bx, 4));
        EXPECT_EQ(button.bottom - button.top, MulDivRounded(16, by, 8));
        RECT client;
        GetClientRect(dialog, &client);
        // Equal widths mean that the dialog has no frame at its sides.
        EXPECT_EQ(client.right, outer.right - outer.left);

        // Two neighbouring pixels of different colours show that the pattern was painted, not one
        // solid colour.
        EXPECT_EQ(win::testing::PixelAt(dialog, 1, 1), 0x808080u);
        EXPECT_EQ(win::testing::PixelAt(dialog, 2, 1), 0xFFFFFFu);
        // RGB(0, 160, 0) reads as 0x00A000, 160 being 0xA0: the green brush returned for static
        // controls.
        EXPECT_EQ(win::testing::PixelAt(GetDlgItem(dialog, -1), 0, 0), 0x00A000u);
        HWND icon = GetDlgItem(dialog, 202);
        ASSERT_NE(icon, HWND{});
        const win::IconImage* image = resources::Table().FindIcon("HOURMILL");
        // Index of the middle pixel in an image stored row by row: 16 * 32 + 16 = 528 for an icon
        // of 32 by 32. Taking half the width as the row relies on the icon being square.
        const int centre = image->width / 2 * image->width + image->width / 2;
        // The mask drops the alpha byte, which PixelAt's colours are compared without.
        EXPECT_EQ(win::testing::PixelAt(icon, image->width / 2, image->height / 2),
                  image->argb[centre] & 0xFFFFFFu);
        win::testing::SaveScreenshot(dialog, "dialog_about.png");
        EndDialog(dialog, 7);
    });
    EXPECT_EQ(result, 7);

    // Asked after WM_INITDIALOG, for the dialog and each control, by kind.
    ASSERT_FALSE(dialogLog().seen.empty());
    EXPECT_EQ(dialogLog().seen.front().message, WM_INITDIALOG);
    // A multiset checks how often each kind was asked without fixing the order: the dialog once,
    // three statics and one button.
    std::multiset<int> kinds;
    for (const auto& [control, kind] : asked) kinds.insert(kind);
    EXPECT_EQ(kinds, (std::multiset<int>{CTLCOLOR_DLG, CTLCOLOR_STATIC, CTLCOLOR_STATIC,
                                         CTLCOLOR_STATIC, CTLCOLOR_BTN}));
    // The dialog is gone by now; its handle serves merely as a number to compare.
    const HWND dialog = dialogLog().seen.front().hwnd;
    for (const auto& [control, kind] : asked) {
        if (kind == CTLCOLOR_DLG) {
            EXPECT_EQ(control, HandleWord(dialog));
        }
    }
    // The brushes are deleted after the dialog has gone, since it was painted with them.
    DeleteObject(green);
    DeleteObject(pattern);
}

TEST_F(WinDialogTest, TheProgramsQueueRunsOnWhileTheDialogWaits) {
    SetTimer(main_, 7, 10, nullptr);
    int ticks = 0;
    mainAnswer_ = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // The count goes up only for timer 7, because && stops at the first false test. The third
        // tick ends the dialog from the main window's procedure, which can happen only if
        // DialogBox hands on messages for other windows.
        if (m == WM_TIMER && w == 7 && ++ticks == 3) EndDialog(win::testing::ActiveDialog(), 55);
        return DefWindowProc(h, m, w, l);
    };
    // The callback does nothing, so 55 can come from the timer alone; the watchdog would have
    // given -99.
    EXPECT_EQ(RunAbout([](HWND) {}), 55);
    EXPECT_EQ(ticks, 3);
}

TEST_F(WinDialogTest, AMissingTemplateIsNoDialog) {
    EXPECT_EQ(DialogBox(HINSTANCE{1}, "NOSUCHBOX", main_, RecordingDialogProc), -1);
    // No window was made, so the procedure did not even get WM_INITDIALOG.
    EXPECT_TRUE(dialogLog().seen.empty());
}

// ---- The vertical scroll bar, the dialog's texts and control ids ---------------------------

class WinScrollBarTest : public WinDialogTest {
  protected:
    // Runs the clock calculator's template with the recording procedure; `whenShown` ends it.
    void RunClockTemplate(std::function<void(HWND)> whenShown) {
        win::testing::WhenDialogShown(std::move(whenShown));
        DialogBox(HINSTANCE{1}, "CLOCK", main_, RecordingDialogProc);
    }

    // The scroll codes the dialog heard, and from whom.
    static std::vector<std::pair<WPARAM, WORD>> Scrolls() {
        std::vector<std::pair<WPARAM, WORD>> out;
        // For WM_VSCROLL the code is in wParam and the bar's handle in the high word of lParam,
        // where WM_COMMAND has the control in the low word.
        for (const MSG& m : dialogLog().Only(WM_VSCROLL))
            out.emplace_back(m.wParam, HIWORD(m.lParam));
        return out;
    }

    // A point of the arrow in the dialog's own coordinates, a quarter of the bar's width in
    // from its end: what is on top there is what a person's click reaches.
    static POINT ArrowPoint(HWND dialog, HWND bar, bool upper) {
        RECT d;
        RECT b;
        GetWindowRect(dialog, &d);
        GetWindowRect(bar, &b);
        // A bar 20 wide from (100, 50) to (120, 90) has an inset of 5: the upper point is (110,
        // 55), the lower (110, 84), before the dialog's corner is taken off. The extra 1 is there
        // because a rectangle's bottom lies just outside it.
        const int inset = (b.right - b.left) / 4;
        return {(b.left + b.right) / 2 - d.left,
                (upper ? b.top + inset : b.bottom - 1 - inset) - d.top};
    }

    // Takes the ids from the template itself, so a bar added there is tested too, once the
    // expected count is raised.
    static std::vector<int> ScrollBarIds() {
        std::vector<int> ids;
        const win::DialogTemplate* clock = resources::Table().FindDialog("CLOCK");
        for (int i = 0; i < clock->count; ++i) {
            if (clock->controls[i].kind == win::ControlKind::ScrollBarVert) {
                ids.push_back(clock->controls[i].id);
            }
        }
        return ids;
    }
};

TEST_F(WinScrollBarTest, EveryArrowOnTheScreenIsALineUpOrDownForTheDialog) {
    const std::vector<int> ids = ScrollBarIds();
    // Without this, an empty list would let the loop below pass with nothing tested.
    ASSERT_EQ(ids.size(), 8u);
    RunClockTemplate([&](HWND dialog) {
        for (int id : ids) {
            for (bool upper : {true, false}) {
                SCOPED_TRACE(std::to_string(id) + (upper ? " upper" : " lower"));
                dialogLog().seen.clear();
                HWND bar = GetDlgItem(dialog, id);
                ASSERT_NE(bar, HWND{});
                EXPECT_EQ(GetWindowWord(bar, GWW_ID), id);
                const POINT at = ArrowPoint(dialog, bar, upper);
                win::testing::Click(dialog, at.x, at.y);
                win::testing::RunUntilIdle();
                const WORD handle = HandleWord(bar);
                // A click is two messages: the step when the button goes down, and SB_ENDSCROLL
                // when it comes up.
                const std::vector<std::pair<WPARAM, WORD>> expected{
                    {upper ? SB_LINEUP : SB_LINEDOWN, handle}, {SB_ENDSCROLL, handle}};
                EXPECT_EQ(Scrolls(), expected);
            }
        }
        EndDialog(dialog, 0);
    });
}

TEST_F(WinScrollBarTest, AnArrowHeldDownRepeatsUntilLetGo) {
    RunClockTemplate([&](HWND dialog) {
        HWND bar = GetDlgItem(dialog, 304);
        const POINT at = ArrowPoint(dialog, bar, false);
        // Counts the steps from the record afresh at each call, so it serves as the condition to
        // wait for and as the final tally.
        const auto steps = [] {
            const std::vector<std::pair<WPARAM, WORD>> scrolls = Scrolls();
            return std::count_if(scrolls.begin(), scrolls.end(),
                                 [](const auto& s) { return s.first == SB_LINEDOWN; });
        };
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(win::testing::HoldMouseUntil(dialog, at.x, at.y, [&] { return steps() >= 4; }));
        const auto held = std::chrono::steady_clock::now() - start;
        // One at once, a pause, then steady steps: paced by the arrow's timers, never a step
        // for every turn of the loop, however fast the machine.
        EXPECT_GE(held, std::chrono::milliseconds(150));
        // Waits for the release to reach the dialog before the count is taken; otherwise a late
        // step could be missed.
        ASSERT_TRUE(win::testing::RunUntil(
            [] { return !Scrolls().empty() && Scrolls().back().first == SB_ENDSCROLL; }));
        const long taken = steps();
        // Let go, it steps no more.
        win::testing::RunFor(200);
        const std::vector<std::pair<WPARAM, WORD>> scrolls = Scrolls();
        EXPECT_EQ(scrolls.back().first, SB_ENDSCROLL);
        EXPECT_EQ(steps(), taken);
        EXPECT_GE(taken, 4);
        // Four steps make five messages, for example: the steps and one SB_ENDSCROLL. Any other
        // code or a second ending would break the sum.
        EXPECT_EQ(taken + 1, static_cast<long>(scrolls.size()));
        EndDialog(dialog, 0);
    });
}

TEST_F(WinScrollBarTest, WithTheFocusTheKeysScrollIt) {
    struct KeyScroll {
        WPARAM vk;
        WPARAM code;
    };
    const KeyScroll kKeys[] = {{VK_UP, SB_LINEUP},    {VK_DOWN, SB_LINEDOWN},
                               {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN},
                               {VK_HOME, SB_TOP},     {VK_END, SB_BOTTOM}};
    RunClockTemplate([&](HWND dialog) {
        HWND bar = GetDlgItem(dialog, 309);
        // Keys go to the window with the focus, so without this the bar would not get them.
        SetFocus(bar);
        EXPECT_EQ(GetFocus(), bar);
        for (const KeyScroll& k : kKeys) {
            SCOPED_TRACE(k.vk);
            dialogLog().seen.clear();
            win::testing::PressKey(k.vk);
            win::testing::RunUntilIdle();
            // A key gives its one code with no SB_ENDSCROLL after it, unlike a click on an arrow.
            const std::vector<std::pair<WPARAM, WORD>> expected{{k.code, HandleWord(bar)}};
            EXPECT_EQ(Scrolls(), expected);
        }
        EndDialog(dialog, 0);
    });
}

TEST_F(WinScrollBarTest, TextsAreSetByControlIdAndOnlyChildrenHaveOne) {
    RunClockTemplate([&](HWND dialog) {
        EXPECT_TRUE(SetDlgItemText(dialog, 301, "12 : 00 : 00  PM"));
        char text[40];
        win::testing::GetWindowText(GetDlgItem(dialog, 301), text, sizeof text);
        EXPECT_STREQ(text, "12 : 00 : 00  PM");
        EXPECT_FALSE(SetDlgItemText(dialog, 999, "nowhere"));
        EXPECT_EQ(GetWindowWord(GetDlgItem(dialog, 313), GWW_ID), 313);
        // A window that is no child has no control id and reads as 0, and so does a null handle.
        EXPECT_EQ(GetWindowWord(dialog, GWW_ID), 0);
        EXPECT_EQ(GetWindowWord(HWND{}, GWW_ID), 0);
        EndDialog(dialog, 0);
    });
}

// ---- Drop-down lists, check boxes, dialog timers -------------------------------------------

class WinZoneControlsTest : public WinDialogTest {
  protected:
    static constexpr int kList = 201;
    static constexpr int kOtherList = 207;
    static constexpr int kBox = 206;

    // Runs the time-zone calculator's template with the recording procedure; `whenShown` ends it.
    void RunZoneTemplate(std::function<void(HWND)> whenShown) {
        win::testing::WhenDialogShown(std::move(whenShown));
        DialogBox(HINSTANCE{1}, "TZTIME", main_, RecordingDialogProc);
    }
    static void Fill(HWND list, std::initializer_list<const char*> entries) {
        for (const char* entry : entries) SendMessage(list, CB_ADDSTRING, 0, entry);
    }
    static std::string Entry(HWND list, int index) {
        char text[100] = "";
        // The buffer takes 99 characters and the terminator, more than the entries here need. An
        // index without an entry gives "?", which no entry in these tests is called.
        if (SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(index), text) == CB_ERR) return "?";
        return text;
    }
    // The (control id, notification, control handle) of every WM_COMMAND the dialog heard.
    static std::vector<std::tuple<WPARAM, int, WORD>> Commands() {
        std::vector<std::tuple<WPARAM, int, WORD>> out;
        for (const MSG& m : dialogLog().Only(WM_COMMAND)) {
            // The notification is read as signed, so an error code such as 0xFFFF comes out as -1.
            out.emplace_back(m.wParam, static_cast<std::int16_t>(HIWORD(m.lParam)),
                             LOWORD(m.lParam));
        }
        return out;
    }
};

TEST_F(WinZoneControlsTest, ADropDownListKeepsItsEntriesInOrderAndOneSelectionOrNone) {
    RunZoneTemplate([&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, kList);
        EXPECT_EQ(SendMessage(list, CB_ADDSTRING, 0, "Oslo +1"), 0);
        EXPECT_EQ(SendMessage(list, CB_INSERTSTRING, 0, "Lima -5"), 0);
        // Index -1 means at the end: after Lima and Oslo the new entry gets index 2.
        EXPECT_EQ(SendMessage(list, CB_INSERTSTRING, static_cast<WPARAM>(-1), "Apia +13"), 2);
        // Three entries are in the list, so position 4 would leave a gap; it is refused and the
        // count stays at 3.
        EXPECT_EQ(SendMessage(list, CB_INSERTSTRING, 4, "beyond the end"), CB_ERR);
        EXPECT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 3);
        // Filling selects nothing.
        EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(win::testing::ComboBoxText(list), "");
        EXPECT_EQ(SendMessage(list, CB_SETCURSEL, 1, 0), 1);
        EXPECT_EQ(win::testing::ComboBoxText(list), "Oslo +1");
        // An entry put before the selected one moves the selection with its entry.
        EXPECT_EQ(SendMessage(list, CB_INSERTSTRING, 0, "Baku +4"), 0);
        // The list is now Baku, Lima, Oslo, Apia, so Oslo has gone from index 1 to 2 and the
        // selection with it.
        EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(Entry(list, 2), "Oslo +1");
        // The length leaves out the terminator: "Apia +13" has 8 characters, and a buffer for it
        // needs 9.
        EXPECT_EQ(SendMessage(list, CB_GETLBTEXTLEN, 3, 0), 8);
        EXPECT_EQ(Entry(list, 3), "Apia +13");
        EXPECT_EQ(Entry(list, 4), "?");
        EXPECT_EQ(SendMessage(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(-1), 0), CB_ERR);
        // Taking out an entry before the selected one keeps the selection on its entry.
        EXPECT_EQ(SendMessage(list, CB_DELETESTRING, 0, 0), 3);
        // Three entries are left, with indices 0 to 2, so index 3 can't be deleted.
        EXPECT_EQ(SendMessage(list, CB_DELETESTRING, 3, 0), CB_ERR);
        EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(win::testing::ComboBoxText(list), "Oslo +1");
        // An index that names no entry leaves none selected.
        EXPECT_EQ(SendMessage(list, CB_SETCURSEL, 9, 0), CB_ERR);
        EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(win::testing::ComboBoxText(list), "");
        // Selects an entry first, so that the reset has a selection to clear.
        SendMessage(list, CB_SETCURSEL, 0, 0);
        EXPECT_EQ(SendMessage(list, CB_RESETCONTENT, 0, 0), CB_OKAY);
        EXPECT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), CB_ERR);
        // The program's own changes are no person's choice.
        EXPECT_TRUE(Commands().empty());
        // Each list is its own.
        EXPECT_EQ(SendMessage(GetDlgItem(dialog, kOtherList), CB_GETCOUNT, 0, 0), 0);
        EndDialog(dialog, 0);
    });
}

// A person's pick: the new selection, and CBN_SELCHANGE only when it changed.
struct PickCase {
    const char* name;
    std::function<void(HWND list)> pick;
    // The index expected afterwards; the test starts from index 1 of four entries, so there is
    // room to move both up and down.
    int selected;
    bool told;
    friend void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }
};

class WinDropDownPickTest : public WinZoneControlsTest,
                            public ::testing::WithParamInterface<PickCase> {};

TEST_P(WinDropDownPickTest, IsTheListsSelectionAndTellsTheDialog) {
    const PickCase& c = GetParam();
    RunZoneTemplate([&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, kList);
        Fill(list, {"Lima -5", "Oslo +1", "Apia +13", "Baku +4"});
        SendMessage(list, CB_SETCURSEL, 1, 0);
        SetFocus(list);
        c.pick(list);
        // The dialog's loop takes the keys.
        win::testing::RunUntilIdle([dialog](MSG& m) {
            // Messages that the dialog's keyboard handling does not take must still be dispatched,
            // or the list would not get them.
            if (!IsDialogMessage(dialog, &m)) DispatchMessage(&m);
        });
        EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), c.selected);
        EXPECT_EQ(win::testing::ComboBoxText(list), Entry(list, c.selected));
        using Heard = std::vector<std::tuple<WPARAM, int, WORD>>;
        const Heard told{{kList, CBN_SELCHANGE, HandleWord(list)}};
        // Compares the whole record of commands, so a second notification fails as surely as a
        // missing one.
        EXPECT_EQ(Commands(), c.told ? told : Heard{});
        EndDialog(dialog, 0);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WinDropDownPickTest,
    ::testing::Values(
        PickCase{"ClickOnAnEntry",
                 [](HWND list) { EXPECT_TRUE(win::testing::ChooseComboBoxEntry(list, 3)); }, 3,
                 true},
        PickCase{"ClickOnTheSelectedEntry",
                 [](HWND list) { EXPECT_TRUE(win::testing::ChooseComboBoxEntry(list, 1)); }, 1,
                 false},
        PickCase{"Down", [](HWND) { win::testing::PressKey(VK_DOWN); }, 2, true},
        PickCase{"Up", [](HWND) { win::testing::PressKey(VK_UP); }, 0, true},
        PickCase{"End", [](HWND) { win::testing::PressKey(VK_END); }, 3, true},
        PickCase{"HomeTwice",
                 [](HWND) {
                     // The first Home moves the selection from 1 to 0 and tells the dialog; the
                     // second finds it at 0 already and must stay silent, so one notification is
                     // expected.
                     win::testing::PressKey(VK_HOME);
                     win::testing::PressKey(VK_HOME);
                 },
                 0, true}),
    [](const ::testing::TestParamInfo<PickCase>& p) { return p.param.name; });

TEST_F(WinZoneControlsTest, AFullDropDownListRefusesTheNextEntry) {
    RunZoneTemplate([&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, kList);
        for (int i = 0; i < kComboBoxCapacity; ++i) SendMessage(list, CB_ADDSTRING, 0, "Zone");
        // A full list has its own error, CB_ERRSPACE, apart from the CB_ERR for a bad index, and
        // inserting is refused just as adding is.
        EXPECT_EQ(SendMessage(list, CB_ADDSTRING, 0, "one more"), CB_ERRSPACE);
        EXPECT_EQ(SendMessage(list, CB_INSERTSTRING, 0, "one more"), CB_ERRSPACE);
        EXPECT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), kComboBoxCapacity);
        EndDialog(dialog, 0);
    });
}

TEST_F(WinZoneControlsTest, ACheckBoxTogglesItselfBeforeTellingTheDialog) {
    std::vector<LRESULT> stateWhenTold;
    dialogLog().answer = [&](HWND d, UINT m, WPARAM w, LPARAM) -> std::optional<BOOL> {
        if (m != WM_COMMAND) return std::nullopt;
        // Reads the box from inside the command, which shows whether it had toggled by then.
        // Answering here also keeps the standard answer from ending the dialog at the first click.
        stateWhenTold.push_back(SendMessage(GetDlgItem(d, static_cast<int>(w)), BM_GETCHECK, 0, 0));
        return TRUE;
    };
    RunZoneTemplate([&](HWND dialog) {
        const HWND box = GetDlgItem(dialog, kBox);
        EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        // Checks the box from the program, which must not send a command. The click then clears it
        // and the space bar checks it again, hence unchecked and then checked at the end.
        SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_TRUE(Commands().empty());
        RECT r;
        GetClientRect(box, &r);
        win::testing::Click(box, r.right / 2, r.bottom / 2);
        SetFocus(box);
        win::testing::PressKey(VK_SPACE, ' ');
        win::testing::RunUntilIdle([dialog](MSG& m) {
            if (!IsDialogMessage(dialog, &m)) DispatchMessage(&m);
        });
        EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_CHECKED);
        using Heard = std::vector<std::tuple<WPARAM, int, WORD>>;
        EXPECT_EQ(Commands(), (Heard{{kBox, BN_CLICKED, HandleWord(box)},
                                     {kBox, BN_CLICKED, HandleWord(box)}}));
        EndDialog(dialog, 0);
    });
    EXPECT_EQ(stateWhenTold, (std::vector<LRESULT>{BST_UNCHECKED, BST_CHECKED}));
}

TEST_F(WinZoneControlsTest, ADialogsTimerReachesItsProcedureAndGoesWithIt) {
    HWND shown{};
    RunZoneTemplate([&](HWND dialog) {
        shown = dialog;
        // For a timer on a window, SetTimer returns the id it was given.
        EXPECT_EQ(SetTimer(dialog, 1, 10, nullptr), 1u);
        EXPECT_TRUE(win::testing::RunUntil([] { return dialogLog().Only(WM_TIMER).size() >= 2; }));
        EndDialog(dialog, 0);
    });
    const std::vector<MSG> ticks = dialogLog().Only(WM_TIMER);
    ASSERT_GE(ticks.size(), 2u);
    for (const MSG& tick : ticks) {
        EXPECT_EQ(tick.hwnd, shown);
        EXPECT_EQ(tick.wParam, 1u);
    }
    // The timer went away with its dialog, so there is nothing left to stop.
    EXPECT_FALSE(KillTimer(shown, 1));
}

TEST_F(WinZoneControlsTest, ListsAndCheckBoxesAreAskedTheirColours) {
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    std::map<int, int> asked;  // kind, how often
    dialogLog().answer = [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<BOOL> {
        if (m != WM_CTLCOLOR) return std::nullopt;
        ++asked[HIWORD(l)];
        // The dialog keeps its own background, so a green pixel on the check box must come from
        // the box's own question.
        if (HIWORD(l) == CTLCOLOR_DLG) return FALSE;
        SetTextColor(static_cast<HDC>(w), RGB(255, 255, 255));
        SetBkColor(static_cast<HDC>(w), RGB(0, 160, 0));
        return static_cast<BOOL>(static_cast<WORD>(green));
    };
    RunZoneTemplate([&](HWND dialog) {
        // A check box's face beside its square.
        const HWND box = GetDlgItem(dialog, kBox);
        RECT r;
        GetClientRect(box, &r);
        // The point is 2 pixels from the right edge at half height, well away from the square.
        EXPECT_EQ(win::testing::PixelAt(box, r.right - 2, r.bottom / 2), 0x00A000u);
        EndDialog(dialog, 0);
    });
    // Two drop-down lists are in the template, and one question for each makes 2; a repeated
    // question would raise the count.
    EXPECT_EQ(asked[CTLCOLOR_LISTBOX], 2);
    // The three push buttons, the two check boxes and the six group boxes.
    EXPECT_EQ(asked[CTLCOLOR_BTN], 11);
    DeleteObject(green);
}

}  // namespace
}  // namespace wintest
