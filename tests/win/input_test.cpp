// Keys and clicks, from real Qt events to the program's messages.

#include <string>

#include "platform_fixture.h"

namespace wintest {
namespace {

using win::testing::Modifiers;

// Key presses and clicks are injected through win::testing, the message loop runs until idle, and
// the tests then read what the recorder saw at the window procedure. Key tests go through
// KeysSeen, which runs the loop itself, while click tests run it by hand and pick out
// WM_LBUTTONDOWN. Messages pile up in the recorder, so a test that counts over several steps
// clears it between them.
class WinInputTest : public PlatformTest {
  protected:
    // The messages the window procedure gets for what was typed, translated as the program's
    // loop translates them. Shift, Ctrl and Alt held around a key are left out: a desktop may
    // report their own presses as keys too.
    std::vector<MSG> KeysSeen() {
        win::testing::RunUntilIdle();
        std::vector<MSG> keys;
        for (const MSG& m : recorder().seen) {
            // Character messages are exempt from the modifier test because their wParam is a
            // character code, which can equal a modifier's virtual key. Ctrl+P, for example, types
            // character 16, the same number as VK_SHIFT, and would otherwise be lost.
            const bool modifier =
                m.message != WM_CHAR && m.message != WM_SYSCHAR &&
                (m.wParam == VK_SHIFT || m.wParam == VK_CONTROL || m.wParam == VK_MENU);
            // The range runs from WM_KEYDOWN to WM_SYSCHAR and so takes in key releases too. The
            // callers expect one or two messages for a key, so a release that reached the window
            // procedure would fail their counts.
            if (m.message >= WM_KEYDOWN && m.message <= WM_SYSCHAR && !modifier) keys.push_back(m);
        }
        return keys;
    }
};

// What is pressed (vk, ch, mods) and what must arrive: a key-down message and, unless charMessage
// is 0, one character message after it. vk and downVk are separate because the keypad modifier
// changes the key: '3' pressed with it arrives as VK_NUMPAD0 + 3.
struct KeyCase {
    const char* name;
    WPARAM vk;
    char ch;
    Modifiers mods;
    UINT downMessage;
    WPARAM downVk;
    UINT charMessage;  // 0: the key types nothing
    WPARAM charCode;
};

// The Ctrl rows pass no character, so the control code has to be made from the letter: S is the
// 19th letter and gives 19, N the 14th and gives 14. Delete is the reverse case, passing 0x7F and
// still typing nothing. With Alt held, both messages are of the WM_SYS kind.
const KeyCase kKeys[] = {
    {"digit", '5', '5', {}, WM_KEYDOWN, '5', WM_CHAR, '5'},
    {"keypad digit", VK_NUMPAD0 + 7, '7', {}, WM_KEYDOWN, VK_NUMPAD0 + 7, WM_CHAR, '7'},
    {"keypad digit by modifier",
     '3',
     '3',
     {.keypad = true},
     WM_KEYDOWN,
     VK_NUMPAD0 + 3,
     WM_CHAR,
     '3'},
    {"keypad plus", VK_ADD, '+', {}, WM_KEYDOWN, VK_ADD, WM_CHAR, '+'},
    {"keypad point", VK_DECIMAL, '.', {}, WM_KEYDOWN, VK_DECIMAL, WM_CHAR, '.'},
    {"lower-case letter", 'H', 'h', {}, WM_KEYDOWN, 'H', WM_CHAR, 'h'},
    {"ctrl+S", 'S', 0, {.ctrl = true}, WM_KEYDOWN, 'S', WM_CHAR, 19},
    {"ctrl+N", 'N', 0, {.ctrl = true}, WM_KEYDOWN, 'N', WM_CHAR, 14},
    {"return", VK_RETURN, '\r', {}, WM_KEYDOWN, VK_RETURN, WM_CHAR, 13},
    {"backspace", VK_BACK, '\b', {}, WM_KEYDOWN, VK_BACK, WM_CHAR, 8},
    {"escape", VK_ESCAPE, '\x1b', {}, WM_KEYDOWN, VK_ESCAPE, WM_CHAR, 27},
    {"delete types nothing", VK_DELETE, 0x7F, {}, WM_KEYDOWN, VK_DELETE, 0, 0},
    {"arrow types nothing", VK_UP, 0, {}, WM_KEYDOWN, VK_UP, 0, 0},
    {"page down", VK_NEXT, 0, {}, WM_KEYDOWN, VK_NEXT, 0, 0},
    {"F1", VK_F1, 0, {}, WM_KEYDOWN, VK_F1, 0, 0},
    {"alt+F4", VK_F4, 0, {.alt = true}, WM_SYSKEYDOWN, VK_F4, 0, 0},
    {"alt+letter", 'F', 'f', {.alt = true}, WM_SYSKEYDOWN, 'F', WM_SYSCHAR, 'f'},
};

TEST_F(WinInputTest, EachKeyGivesItsVirtualKeyAndCharacter) {
    HWND hwnd = MainWindow();
    // Alt+F4 would close the window by default; here only the messages matter.
    recorder().answer = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.name);
        // Dropping what came before, including the messages from creating the window, lets the
        // sizes below count this key alone.
        recorder().seen.clear();
        win::testing::PressKey(k.vk, k.ch, k.mods);
        const std::vector<MSG> keys = KeysSeen();
        // At least one message is asserted before keys[0] is read. The exact count is checked
        // further down, since it depends on whether the key types a character.
        ASSERT_GE(keys.size(), 1u);
        EXPECT_EQ(keys[0].hwnd, hwnd);
        EXPECT_EQ(keys[0].message, k.downMessage);
        EXPECT_EQ(keys[0].wParam, k.downVk);
        if (k.charMessage == 0) {
            EXPECT_EQ(keys.size(), 1u);
        } else {
            ASSERT_EQ(keys.size(), 2u);
            EXPECT_EQ(keys[1].message, k.charMessage);
            EXPECT_EQ(keys[1].wParam, k.charCode);
        }
    }
}

// The whole string is typed before the loop runs, so the pairing of key and character must survive
// a full queue. The 16 characters, the last three of them control codes, must give 32 messages.
TEST_F(WinInputTest, TypedTextArrivesAsCharactersEachRightAfterItsKey) {
    MainWindow();
    const std::string typed = "1:30+45*2/3-h\r\b\x1b";
    win::testing::TypeText(typed.c_str());
    const std::vector<MSG> keys = KeysSeen();
    ASSERT_EQ(keys.size(), 2 * typed.size());
    std::string chars;
    // Messages are taken two at a time: even positions hold the key-down and odd ones its
    // character. The asserted count, twice the length of the text, is even and keeps i + 1 in
    // range.
    for (std::size_t i = 0; i < keys.size(); i += 2) {
        EXPECT_EQ(keys[i].message, WM_KEYDOWN);
        EXPECT_EQ(keys[i + 1].message, WM_CHAR);
        chars += static_cast<char>(keys[i + 1].wParam);
    }
    EXPECT_EQ(chars, typed);
}

// All three keys are pressed before any message is delivered. If characters were simply put at the
// end of the queue, the '1' would arrive after Delete and after the key-down of '2'. Delete adds
// no character, so five messages are expected and not six.
TEST_F(WinInputTest, CharacterOfAKeyComesBeforeTheNextKey) {
    MainWindow();
    // Delete between two digits must stay between them.
    win::testing::PressKey('1', '1');
    win::testing::PressKey(VK_DELETE);
    win::testing::PressKey('2', '2');
    const std::vector<MSG> keys = KeysSeen();
    std::vector<std::pair<UINT, WPARAM>> order;
    for (const MSG& m : keys) order.emplace_back(m.message, m.wParam);
    const std::vector<std::pair<UINT, WPARAM>> expected{{WM_KEYDOWN, '1'},
                                                        {WM_CHAR, '1'},
                                                        {WM_KEYDOWN, VK_DELETE},
                                                        {WM_KEYDOWN, '2'},
                                                        {WM_CHAR, '2'}};
    EXPECT_EQ(order, expected);
}

// The keys travel in two stages, and the test stops between them: first they wait in the queue
// with the list untouched, then the loop delivers them and the list offers each one to its parent
// as WM_VKEYTOITEM.
TEST_F(WinInputTest, AKeyForAFocusedListBoxIsQueuedBeforeTheListActsAndOfferedToItsParent) {
    HWND hwnd = MainWindow(300, 400);
    HWND list = CreateWindow(
        "Listbox", "",
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT, 10, 10,
        200, 10 * FontHeight(), hwnd, 253, HINSTANCE{1});
    // A hundred lines in a list ten lines tall leave plenty to scroll, so a Page Down acted on by
    // the list would show in the top index.
    for (int i = 0; i < 100; ++i) SendMessage(list, LB_ADDSTRING, 0, "line");
    SendMessage(list, LB_SETCURSEL, 3, 0);
    SetFocus(list);
    win::testing::RunUntilIdle();
    EXPECT_EQ(GetFocus(), list);
    recorder().seen.clear();
    // For WM_VKEYTOITEM, -2 tells the list that its parent has dealt with the key and that it
    // should do nothing more. Other messages keep their default handling.
    recorder().answer = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_VKEYTOITEM ? -2 : DefWindowProc(h, m, w, l);
    };

    win::testing::PressKey(VK_NEXT);
    win::testing::PressKey(VK_DOWN);
    MSG msg;
    // PM_NOREMOVE leaves the message in the queue, so both keys are still there to be delivered
    // when the loop runs below.
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, list);
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(win::testing::ListboxTopIndex(list), 0);  // Qt's own paging did not happen

    win::testing::RunUntilIdle();
    const std::vector<MSG> offered = recorder().Only(WM_VKEYTOITEM);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].wParam, VK_NEXT);
    EXPECT_EQ(offered[1].wParam, VK_DOWN);
    // lParam packs two values: the list's handle in the low word and the caret line in the high
    // word. The caret is at 3 because LB_SETCURSEL put it there.
    EXPECT_EQ(LOWORD(offered[0].lParam), HandleWord(list));
    EXPECT_EQ(HIWORD(offered[0].lParam), 3);  // the caret line
    // Answered as handled: the list itself did nothing.
    EXPECT_EQ(win::testing::ListboxTopIndex(list), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
}

TEST_F(WinInputTest, AClickInTheClientAreaIsALeftButtonDownAtClientCoordinates) {
    HWND hwnd = MainWindow();
    // The two coordinates differ, so swapping x and y would be noticed.
    win::testing::Click(hwnd, 37, 54);
    win::testing::RunUntilIdle();
    const std::vector<MSG> clicks = recorder().Only(WM_LBUTTONDOWN);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(LOWORD(clicks[0].lParam), 37);
    EXPECT_EQ(HIWORD(clicks[0].lParam), 54);
}

TEST_F(WinInputTest, AClickOnAStaticTextReachesTheWindowBelowIt) {
    HWND hwnd = MainWindow();
    CreateWindow("Static", "0", WS_CHILD | WS_VISIBLE | SS_RIGHT, 20, 20, 100, 20, hwnd, 0,
                 HINSTANCE{1});
    // The point lies inside the text, which covers 20 to 120 across and 20 to 40 down. The x that
    // arrives must still be 30, measured from the window, and not 10, measured from the text.
    win::testing::Click(hwnd, 30, 25);
    win::testing::RunUntilIdle();
    const std::vector<MSG> clicks = recorder().Only(WM_LBUTTONDOWN);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(LOWORD(clicks[0].lParam), 30);
}

TEST_F(WinInputTest, ClickingALineSelectsItTakesTheFocusAndNotifiesOnlyOnChange) {
    HWND hwnd = MainWindow(300, 400);
    HWND list = CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 10, 10,
                             200, 14 * FontHeight(), hwnd, 253, HINSTANCE{1});
    for (int i = 0; i < 30; ++i) SendMessage(list, LB_ADDSTRING, 0, "line");
    SendMessage(list, LB_SETTOPINDEX, 10, 0);
    SendMessage(list, LB_SETCURSEL, 12, 0);  // a program's selection notifies nobody
    win::testing::RunUntilIdle();
    EXPECT_TRUE(recorder().Only(WM_COMMAND).empty());

    RECT client;
    GetClientRect(list, &client);
    // The height of a row is worked out from the client height and the number of lines shown, so
    // the test does not depend on a particular font.
    const int row = client.bottom / win::testing::ListboxVisibleLines(list);
    win::testing::Click(list, 5, 2 * row + row / 2);  // the third line in view
    win::testing::RunUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 12);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_TRUE(recorder().Only(WM_COMMAND).empty());  // it was selected already

    win::testing::Click(list, 5, 4 * row + row / 2);
    win::testing::RunUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 14);
    const std::vector<MSG> notes = recorder().Only(WM_COMMAND);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].wParam, 253u);
    EXPECT_EQ(LOWORD(notes[0].lParam), HandleWord(list));
    EXPECT_EQ(HIWORD(notes[0].lParam), LBN_SELCHANGE);
}

TEST_F(WinInputTest, FocusMovesBetweenTheMainWindowAndItsList) {
    HWND hwnd = MainWindow();
    HWND list =
        CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, hwnd, 1, HINSTANCE{1});
    // SetFocus answers the window that had the focus before, so these results check the starting
    // state as well as the change.
    EXPECT_EQ(SetFocus(list), hwnd);
    win::testing::RunUntilIdle();
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(SetFocus(hwnd), list);
    win::testing::RunUntilIdle();
    EXPECT_EQ(GetFocus(), hwnd);
    // A real key press shows that the focus moved for input too, and not just in what GetFocus
    // answers.
    win::testing::PressKey('1', '1');
    const std::vector<MSG> keys = KeysSeen();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys[0].hwnd, hwnd);
}

}  // namespace
}  // namespace wintest
