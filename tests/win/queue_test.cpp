// The program's queue, windows and timers.

#include <algorithm>

#include "platform_fixture.h"

namespace wintest {
namespace {

using WinQueueTest = PlatformTest;

// SendMessage runs the window procedure before it returns, so its message is recorded while the
// two posted earlier still wait. The count of one also relies on MainWindow leaving the recorder
// empty. GetMessage then hands over the posted messages in posting order.
TEST_F(WinQueueTest, SendCallsAtOncePostWaitsItsTurnInOrder) {
    HWND hwnd = MainWindow();
    PostMessage(hwnd, WM_USER + 1, 1, 0);
    PostMessage(hwnd, WM_USER + 2, 2, 0);
    EXPECT_TRUE(recorder().Only(WM_USER + 1).empty());
    SendMessage(hwnd, WM_USER + 3, 3, 0);
    ASSERT_EQ(recorder().seen.size(), 1u);
    EXPECT_EQ(recorder().seen[0].message, WM_USER + 3);

    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 1);
    EXPECT_EQ(msg.hwnd, hwnd);
    ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 2);
    EXPECT_EQ(msg.wParam, 2u);
}

TEST_F(WinQueueTest, QuitComesAfterQueuedMessagesWithItsExitCode) {
    HWND hwnd = MainWindow();
    PostMessage(hwnd, WM_USER, 0, 0);
    PostQuitMessage(7);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    // GetMessage returns zero for WM_QUIT, which is what ends an ordinary message loop. The exit
    // code 7 travels in wParam.
    EXPECT_FALSE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    // The quit is handed out once, so a further look at the queue finds nothing.
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
}

TEST_F(WinQueueTest, ClassNamesAreUniqueRegardlessOfCase) {
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "RECORDER";
    // A class whose name differs only in case is already registered, so this returns zero.
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(CreateWindow("no such class", "", 0, 0, 0, 10, 10, HWND{}, 0, HINSTANCE{1}), HWND{});
}

TEST_F(WinQueueTest, CreateSendsCreateFirstAndFailsWhenItIsRefused) {
    HWND ok = CreateWindow(kClass, "", 0, 0, 0, 100, 100, HWND{}, 0, HINSTANCE{1});
    ASSERT_NE(ok, HWND{});
    ASSERT_FALSE(recorder().seen.empty());
    EXPECT_EQ(recorder().seen.front().message, WM_CREATE);

    // The recorder's answer decides what the window procedure returns. Only WM_CREATE gets -1,
    // which refuses the window; the rest must still reach DefWindowProc, because creation sends
    // other messages too.
    recorder().answer = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_CREATE ? -1 : DefWindowProc(h, m, w, l);
    };
    EXPECT_EQ(CreateWindow(kClass, "", 0, 0, 0, 100, 100, HWND{}, 0, HINSTANCE{1}), HWND{});
}

TEST_F(WinQueueTest, ClientAreaLiesBelowTheMenuBarAndTheWindowKeepsItsPlace) {
    HWND hwnd = MainWindow(300, 240);
    RECT client;
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 300);
    // The menu bar's height is the system's choice, so the test gives bounds: of the 240 outer
    // rows the bar takes at least one and fewer than 90. The width loses nothing to borders, hence
    // exactly 300 above.
    EXPECT_GT(client.bottom, 150);
    EXPECT_LT(client.bottom, 240);  // the menu bar's room is taken even without a menu

    // Partly off the screen is a place like any other.
    MoveWindow(hwnd, -12, 60, 400, 240, FALSE);
    win::testing::RunUntilIdle();
    RECT outer;
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.left, -12);
    EXPECT_EQ(outer.top, 60);
    // The right and bottom edges of a RECT are exclusive, so size is a plain difference: from -12
    // to 388 is 400, and from 60 to 300 is 240.
    EXPECT_EQ(outer.right - outer.left, 400);
    EXPECT_EQ(outer.bottom - outer.top, 240);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 400);
}

TEST_F(WinQueueTest, PaintComesOnceWhenNothingElseWaitsAndStopsWhenPainted) {
    HWND hwnd = MainWindow();
    // The window is invalidated before the message is posted, yet the posted one comes out first,
    // since WM_PAINT is produced only when no posted message waits.
    win::testing::InvalidateRect(hwnd, nullptr, TRUE);
    PostMessage(hwnd, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, hwnd);
    // Removing WM_PAINT from the queue does not settle it. Until the window is validated, the next
    // PeekMessage would report it again.
    DispatchMessage(&msg);  // DefWindowProc validates
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));

    // A repainting move asks for a paint, a silent one does not.
    MoveWindow(hwnd, 10, 10, 320, 240, FALSE);
    // The filter admits WM_PAINT alone, and PM_NOREMOVE only looks, so neither check disturbs what
    // else the moves may have queued.
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    MoveWindow(hwnd, 10, 10, 300, 240, TRUE);
    EXPECT_TRUE(PeekMessage(&msg, HWND{}, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(WinQueueTest, CloseByDefaultDestroysTheWindow) {
    HWND hwnd = MainWindow();
    // The default handling of WM_CLOSE destroys the window, which sends WM_DESTROY. All of it
    // happens inside SendMessage, so no message loop is needed before the checks.
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(win::testing::IsWindow(hwnd));
    EXPECT_EQ(recorder().Only(WM_DESTROY).size(), 1u);
}

TEST_F(WinQueueTest, StaticShowsTheBytesItWasGiven) {
    HWND hwnd = MainWindow();
    HWND text = CreateWindow("Static", "", WS_CHILD | WS_VISIBLE | SS_RIGHT, 10, 10, 100,
                             FontHeight(), hwnd, 0, HINSTANCE{1});
    ASSERT_NE(text, HWND{});
    SetWindowText(text, "1:30\xB0");
    char buffer[16];
    // The count leaves out the closing zero: four ASCII characters and the single byte 0xB0 make
    // 5. That byte must come back unchanged.
    EXPECT_EQ(win::testing::GetWindowText(text, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "1:30\xB0");
    // A buffer of 3 has room for two characters and the zero, so the text is cut to "1:".
    EXPECT_EQ(win::testing::GetWindowText(text, buffer, 3), 2);
    EXPECT_STREQ(buffer, "1:");
    EXPECT_EQ(win::testing::GetParent(text), hwnd);
}

TEST_F(WinQueueTest, TimerTicksUntilKilled) {
    HWND hwnd = MainWindow();
    ASSERT_EQ(SetTimer(hwnd, 1, 10, nullptr), 1u);
    std::vector<MSG> ticks;
    // The callback keeps the timer messages, and the wait ends at the first one or when its time
    // runs out. The assertion after it tells the two apart and guards the access to ticks[0].
    win::testing::RunUntil([&] { return !ticks.empty(); }, win::testing::kPatientMs,
                           [&](MSG& m) {
                               if (m.message == WM_TIMER) ticks.push_back(m);
                           });
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0].hwnd, hwnd);
    EXPECT_EQ(ticks[0].wParam, 1u);

    EXPECT_TRUE(KillTimer(hwnd, 1));
    MSG msg;
    // Checked before any more messages are run: killing the timer must leave no tick waiting in
    // the queue.
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    int after = 0;
    // A live 10 ms timer would have had time for about four ticks in these 40 ms.
    win::testing::RunFor(40, [&](MSG& m) { after += m.message == WM_TIMER; });
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(KillTimer(hwnd, 1));
}

TEST_F(WinQueueTest, ATimerNobodyServesQueuesOneTickNotABacklog) {
    HWND busy = MainWindow();
    HWND other = CreateWindow(kClass, "", 0, 0, 0, 50, 50, HWND{}, 0, HINSTANCE{1});
    SetTimer(busy, 3, 2, nullptr);
    SetTimer(other, 4, 60, nullptr);
    // Waits for the slow timer only, while the fast one fires many times.
    MSG msg;
    // The filter takes messages for the other window only, so ticks for the busy one stay
    // unserved. In 60 ms a 2 ms timer falls due about thirty times, yet a single WM_TIMER may
    // wait.
    ASSERT_TRUE(GetMessage(&msg, other, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    int queued = 0;
    while (PeekMessage(&msg, busy, WM_TIMER, WM_TIMER, PM_REMOVE)) ++queued;
    EXPECT_EQ(queued, 1);
}

TEST_F(WinQueueTest, MessageBoxAnswerIsGivenAndTheQuestionRecorded) {
    HWND hwnd = MainWindow();
    // With an answer set beforehand, MessageBox returns it at once and records the question
    // instead of waiting for a key.
    win::testing::AnswerMessageBoxes(IDCANCEL);
    EXPECT_EQ(MessageBox(hwnd, "Tape is full.", nullptr, MB_OKCANCEL | MB_ICONEXCLAMATION),
              IDCANCEL);
    MessageBox(HWND{}, "x", "hourMill", MB_OK);
    const auto& asked = win::testing::MessageBoxes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].owner, hwnd);
    EXPECT_EQ(asked[0].text, "Tape is full.");
    // A null caption becomes "Error", as MessageBox does by default.
    EXPECT_EQ(asked[0].caption, "Error");
    EXPECT_EQ(asked[0].type, MB_OKCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(asked[1].caption, "hourMill");
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

// A real message box: the window's timer goes on while it is open, and Return answers it.
TEST_F(WinQueueTest, TimerTicksWhileARealMessageBoxWaits) {
    HWND hwnd = MainWindow();
    // Static, so the lambda can count without capturing. It is set to zero by hand because it
    // keeps its value if the test is repeated in one process.
    static int ticks;
    ticks = 0;
    recorder().answer = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // This runs from inside the open message box, whose own loop dispatches the timer. Testing
        // for exactly 3 presses Return once, however many ticks follow.
        if (m == WM_TIMER && ++ticks == 3) win::testing::PressKey(VK_RETURN, '\r');
        return DefWindowProc(h, m, w, l);
    };
    SetTimer(hwnd, 1, 10, nullptr);
    EXPECT_EQ(MessageBox(hwnd, "Waiting", nullptr, MB_OKCANCEL), IDOK);
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(win::testing::MessageBoxes().empty());
    KillTimer(hwnd, 1);
}

// A real Yes/No question: Return takes the default, Yes; a button's letter answers for it.
TEST_F(WinQueueTest, ARealYesNoMessageBoxAnswersYesOrNo) {
    struct Case {
        WPARAM key;
        char ch;
        int answer;
    };
    for (const Case& c :
         {Case{VK_RETURN, '\r', IDYES}, Case{'N', 'n', IDNO}, Case{'Y', 'y', IDYES}}) {
        HWND hwnd = MainWindow();
        static Case pressed;
        static bool sent;
        // Both statics are set before the timer starts, since the first tick reads them.
        pressed = c;
        sent = false;
        recorder().answer = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // More ticks may arrive before the box closes. The flag limits each round to one key
            // press.
            if (m == WM_TIMER && !sent) {
                sent = true;
                win::testing::PressKey(pressed.key, pressed.ch);
            }
            return DefWindowProc(h, m, w, l);
        };
        SetTimer(hwnd, 1, 10, nullptr);
        EXPECT_EQ(MessageBox(hwnd, "Replace it?", "Save Tape", MB_YESNO | MB_ICONEXCLAMATION),
                  c.answer)
            << c.ch;
        // The windows share one recorder, so a timer left running could press the next round's key
        // from this window.
        KillTimer(hwnd, 1);
    }
    EXPECT_TRUE(win::testing::MessageBoxes().empty());
}

}  // namespace
}  // namespace wintest
