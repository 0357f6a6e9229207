// The menu bar from the class's menu resource, item states, WM_INITMENU, the menu keys and
// accelerators.

#include <algorithm>
#include <set>
#include <string>

#include "platform_fixture.h"

namespace wintest {
namespace {

using win::testing::Modifiers;

// Windows here are made from a class of their own that names a menu resource, so each one comes up
// with a menu bar. A test usually opens one with MenuWindow, sets how WM_INITMENU is answered,
// picks an item or presses keys, runs the loop, and compares MenuTraffic with the expected
// sequence. That sequence carries the rule under test: the menu is initialised before a command
// from it arrives.
class WinMenuTest : public PlatformTest {
  protected:
    static constexpr const char* kMenuClass = "MenuRecorder";

    void SetUp() override {
        PlatformTest::SetUp();
        WNDCLASS wc;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszMenuName = "HOURMILL";  // the resource is "hourMill": case does not matter
        wc.lpszClassName = kMenuClass;
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    // The messages from creating, showing and focusing the window are delivered and then dropped,
    // so a test sees just what its own actions cause. SetUp must have registered the class.
    HWND MenuWindow() {
        HWND hwnd = CreateWindow(kMenuClass, "Menus", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 10,
                                 10, 300, 240, HWND{}, 0, HINSTANCE{1});
        ShowWindow(hwnd, SW_SHOWNORMAL);
        SetFocus(hwnd);
        win::testing::RunUntilIdle();
        recorder().seen.clear();
        return hwnd;
    }

    // Answers WM_INITMENU by enabling the given items, as the program decides states then.
    static void EnableOnInitMenu(std::set<UINT> ids) {
        // The ids are captured by value because the recorder keeps this function after
        // EnableOnInitMenu has returned. Messages other than WM_INITMENU still get their default
        // handling, which closing the window relies on.
        recorder().answer = [ids](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_INITMENU) {
                for (UINT id : ids) EnableMenuItem(GetMenu(h), id, MF_BYCOMMAND | MF_ENABLED);
                return 0;
            }
            return DefWindowProc(h, m, w, l);
        };
    }

    // The commands the window got, in order, with WM_INITMENU shown as command 0.
    static std::vector<std::pair<UINT, LPARAM>> MenuTraffic() {
        std::vector<std::pair<UINT, LPARAM>> out;
        for (const MSG& m : recorder().seen) {
            if (m.message == WM_INITMENU) out.emplace_back(0, 0);
            if (m.message == WM_COMMAND) out.emplace_back(m.wParam, m.lParam);
        }
        return out;
    }
};

// The widest gap between two inked columns of a band of rows: the blank between an item's text
// and its key, where the texts of a row have no wider blank of their own.
int WidestGapBetweenTexts(const win::testing::Picture& p, int top, int bottom) {
    const DWORD background = p.At(p.width / 2, bottom - 1);
    int lastInk = -1;
    int widest = 0;
    for (int x = 3; x < p.width - 3; ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y) {
            const DWORD c = p.At(x, y);
            for (int shift : {0, 8, 16}) {
                const int d = static_cast<int>((c >> shift) & 0xFF) -
                              static_cast<int>((background >> shift) & 0xFF);
                ink = ink || d > 40 || d < -40;
            }
        }
        if (!ink) continue;
        if (lastInk >= 0) widest = std::max(widest, x - lastInk - 1);
        lastInk = x;
    }
    return widest;
}

// Edit's items are "Copy" and "Paste", with their keys: the longer, "Paste", stands well apart
// from "Ctrl+V", not a blank's width.
TEST_F(WinMenuTest, AKeyStandsApartFromTheWidestTextOfItsPopup) {
    HWND hwnd = MenuWindow();
    const win::testing::Picture edit = win::testing::MenuPicture(hwnd, 1);
    ASSERT_GT(edit.height, 8);
    const int bx = LOWORD(GetDialogBaseUnits());
    // The lower item, "Paste", inside the popup's frame.
    const int gap = WidestGapBetweenTexts(edit, edit.height / 2 + 1, edit.height - 3);
    EXPECT_GE(2 * gap, 3 * bx) << "a gap of " << gap << " pixels";
}

TEST_F(WinMenuTest, TheBarShowsTheResourceWithMnemonicsKeysSeparatorsAndTheNestedPopup) {
    HWND hwnd = MenuWindow();
    ASSERT_NE(GetMenu(hwnd), HMENU{});
    // An empty string stands for a separator, the text after a tab is the shortcut shown beside
    // the item, and "> " in the list further down marks the items of a nested popup.
    const std::vector<std::string> file{
        "&New Tape\tCtrl+N", "&Open Tape...\tCtrl+O", "&Save Tape", "Save Tape &As...", "",
        "&Print Tape...",    "P&rinter Setup...",     "",           "E&xit\tAlt+F4"};
    EXPECT_EQ(win::testing::MenuTexts(hwnd, 0), file);
    const std::vector<std::string> options{
        "&Show Tape",      "&Convert Time",      "> &Days...",           "> &Film Frames...",
        "> &TV Frames...", "> &Spoken Words...", "C&lock Calculator...", "&Time Zones..."};
    EXPECT_EQ(win::testing::MenuTexts(hwnd, 2), options);
    EXPECT_TRUE(win::testing::MenuTexts(hwnd, 4).empty());

    // The bar's room was there before the menu came: the client area is the same.
    HWND plain = MainWindow();
    RECT withMenu, without;
    // The two client heights are compared below, one with a menu bar and one without.
    GetClientRect(hwnd, &withMenu);
    GetClientRect(plain, &without);
    EXPECT_EQ(withMenu.bottom, without.bottom);
    EXPECT_EQ(GetMenu(plain), HMENU{});

    EXPECT_TRUE(win::testing::SaveMenuScreenshot(hwnd, 0, "menu_file.png"));
    EXPECT_TRUE(win::testing::SaveMenuScreenshot(hwnd, 2, "menu_options.png"));
}

// Items are found by command id from the bar itself, at whatever depth they sit. The answers
// follow the Windows rule: a call that changes an item returns its former state, and an unknown id
// gives -1 in the return type of that call.
TEST_F(WinMenuTest, StatesByCommandAnywhereInTheTreeWithTheClassicAnswers) {
    HWND hwnd = MenuWindow();
    HMENU bar = GetMenu(hwnd);
    struct Initial {
        UINT id;
        UINT state;
    };
    for (const Initial& i :
         {Initial{1050, MF_ENABLED}, Initial{1070, MF_GRAYED}, Initial{2100, MF_GRAYED},
          Initial{3050, MF_CHECKED}, Initial{3103, MF_ENABLED}, Initial{4250, MF_ENABLED}}) {
        EXPECT_EQ(GetMenuState(bar, i.id, MF_BYCOMMAND), i.state) << i.id;
    }
    EXPECT_EQ(GetMenuState(bar, 9999, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(HMENU{}, 1050, MF_BYCOMMAND), static_cast<UINT>(-1));

    EXPECT_EQ(EnableMenuItem(bar, 1070, MF_BYCOMMAND | MF_ENABLED), static_cast<int>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(bar, 3103, MF_BYCOMMAND | MF_GRAYED), static_cast<int>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(bar, 1050, MF_BYCOMMAND | MF_DISABLED), static_cast<int>(MF_ENABLED));
    // Disabled and grayed are separate states here, and the item must report the one it was given.
    EXPECT_EQ(GetMenuState(bar, 1050, MF_BYCOMMAND), MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(bar, 9999, MF_BYCOMMAND), -1);

    EXPECT_EQ(CheckMenuItem(bar, 3050, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    // Unchecking a second time looks pointless but reads back the first change, as the answer is
    // the state before the call.
    EXPECT_EQ(CheckMenuItem(bar, 3050, MF_BYCOMMAND | MF_UNCHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 3101, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // Checking leaves the enabled state alone, and the reverse.
    EnableMenuItem(bar, 3101, MF_BYCOMMAND | MF_GRAYED);
    // The check mark and the enabled state are independent bits, so both show up in one answer.
    EXPECT_EQ(GetMenuState(bar, 3101, MF_BYCOMMAND), MF_GRAYED | MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 9999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));

    // A grayed item cannot be chosen: it stays so however the person tries.
    win::testing::ChooseMenuItem(hwnd, 1050);
    win::testing::RunUntilIdle();
    // Item 1050 was set to MF_DISABLED above and nothing enables it again, so the menu is
    // initialised and no command follows.
    EXPECT_EQ(MenuTraffic(), (std::vector<std::pair<UINT, LPARAM>>{{0, 0}}));
}

// WM_INITMENU is the program's chance to bring item states up to date, so it has to arrive before
// the item is judged. Paste starts grayed and can be chosen here just because the answer enables
// it in time.
TEST_F(WinMenuTest, ChoosingAnItemInitialisesTheMenuFirstThenPostsItsCommand) {
    HWND hwnd = MenuWindow();
    // Paste is grayed in the resource; the program enables it as the menu opens.
    EnableOnInitMenu({2100});
    win::testing::ChooseMenuItem(hwnd, 2100);
    EXPECT_TRUE(recorder().Only(WM_COMMAND).empty());  // posted, not sent
    win::testing::RunUntilIdle();
    EXPECT_EQ(MenuTraffic(), (std::vector<std::pair<UINT, LPARAM>>{{0, 0}, {2100, 0}}));
    ASSERT_FALSE(recorder().Only(WM_INITMENU).empty());
    // wParam carries the menu handle cut down to a WORD, so the handle is narrowed in the same way
    // for the comparison.
    EXPECT_EQ(recorder().Only(WM_INITMENU)[0].wParam, static_cast<WORD>(GetMenu(hwnd)));
    EXPECT_EQ(recorder().Only(WM_COMMAND)[0].hwnd, hwnd);

    // Show Tape keeps the check the program gives it, not the one Qt would flip.
    recorder().seen.clear();
    win::testing::ChooseMenuItem(hwnd, 3050);
    win::testing::RunUntilIdle();
    EXPECT_EQ(GetMenuState(GetMenu(hwnd), 3050, MF_BYCOMMAND), MF_CHECKED);
}

TEST_F(WinMenuTest, OpeningAPopupSendsInitMenuBeforeItShows) {
    HWND hwnd = MenuWindow();
    // It starts as true so that the check for false below passes only if the handler ran and found
    // the item not yet enabled.
    bool enabledWhenAsked = true;
    recorder().answer = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_INITMENU) {
            enabledWhenAsked = GetMenuState(GetMenu(h), 1080, MF_BYCOMMAND) == MF_ENABLED;
            EnableMenuItem(GetMenu(h), 1080, MF_BYCOMMAND | MF_ENABLED);
            return 0;
        }
        return DefWindowProc(h, m, w, l);
    };
    // Taking the picture is what opens the popup in this test, and no item is chosen.
    ASSERT_TRUE(win::testing::SaveMenuScreenshot(hwnd, 0, "menu_file_initialised.png"));
    ASSERT_EQ(recorder().Only(WM_INITMENU).size(), 1u);
    EXPECT_FALSE(enabledWhenAsked);
    EXPECT_EQ(GetMenuState(GetMenu(hwnd), 1080, MF_BYCOMMAND), MF_ENABLED);
}

// A sequence of keys that walks the menu and the command it must end in. The keys are pressed one
// by one, with the loop run after each.
struct KeyPath {
    const char* name;
    bool focusList;  // the keys go to a child list box, not the window itself
    std::vector<std::pair<WPARAM, char>> keys;  // the first with Alt, unless it is Alt or F10
    std::set<UINT> enable;                      // what WM_INITMENU enables
    UINT command;                               // 0: none
};

TEST_F(WinMenuTest, MenuKeysOpenThePopupAndItsOwnKeysChoose) {
    const KeyPath kPaths[] = {
        {"alt+F, A", false, {{'F', 'f'}, {'A', 'a'}}, {1080}, 1080},
        {"alt+F, A on a grayed item", false, {{'F', 'f'}, {'A', 'a'}}, {}, 0},
        {"alt+O, C, D", false, {{'O', 'o'}, {'C', 'c'}, {'D', 'd'}}, {}, 3101},
        {"alt+E from the list", true, {{'E', 'e'}, {'C', 'c'}}, {}, 2050},
        {"F10, down, return", false, {{VK_F1 + 9, 0}, {VK_DOWN, 0}, {VK_RETURN, '\r'}}, {}, 1050},
        {"alt alone, N", false, {{VK_MENU, 0}, {'N', 'n'}}, {}, 1050},
        // In an open menu Left and Right go to the neighbouring menu.
        {"alt+F, right, C", false, {{'F', 'f'}, {VK_RIGHT, 0}, {'C', 'c'}}, {}, 2050},
        {"alt+E, left, N", false, {{'E', 'e'}, {VK_LEFT, 0}, {'N', 'n'}}, {}, 1050},
    };
    for (const KeyPath& path : kPaths) {
        SCOPED_TRACE(path.name);
        platform.Reset();
        SetUp();
        HWND hwnd = MenuWindow();
        if (path.focusList) {
            HWND list = CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, hwnd,
                                     1, HINSTANCE{1});
            SetFocus(list);
            win::testing::RunUntilIdle();
            ASSERT_EQ(GetFocus(), list);
        }
        EnableOnInitMenu(path.enable);
        for (std::size_t i = 0; i < path.keys.size(); ++i) {
            const auto [vk, ch] = path.keys[i];
            Modifiers mods;
            mods.alt = i == 0 && vk != VK_MENU && vk != VK_F1 + 9;
            win::testing::PressKey(vk, ch, mods);
            win::testing::RunUntilIdle();
            if (i == 0) {
                EXPECT_EQ(recorder().Only(WM_INITMENU).size(), 1u);
            }
        }
        std::vector<std::pair<UINT, LPARAM>> expected{{0, 0}};
        if (path.command != 0) expected.emplace_back(path.command, 0);
        // Each popup that opens may have its items' states decided anew.
        std::vector<std::pair<UINT, LPARAM>> traffic = MenuTraffic();
        traffic.erase(std::unique(traffic.begin(), traffic.end()), traffic.end());
        EXPECT_EQ(traffic, expected);
    }
}

// The program's loop: accelerators first, then characters are made.
class WinAcceleratorTest : public WinMenuTest {
  protected:
    // A message that becomes an accelerator command goes no further, so it is neither turned into
    // a character nor dispatched. The other messages take the usual path through TranslateMessage,
    // and a character made there comes back through this function, where the table can match it
    // too.
    void Deliver(HWND hwnd, HACCEL accel) {
        win::testing::RunUntilIdle([hwnd, accel](MSG& msg) {
            if (TranslateAccelerator(hwnd, accel, &msg)) return;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        });
    }
};

// One key press, the items the program enables at WM_INITMENU, and the exact traffic that must
// follow. An empty traffic means that the key is no accelerator.
struct AccelCase {
    const char* name;
    WPARAM vk;
    char ch;
    Modifiers mods;
    std::set<UINT> enable;
    std::vector<std::pair<UINT, LPARAM>> traffic;  // command 0: WM_INITMENU
};

TEST_F(WinAcceleratorTest, KeysBecomeCommandsAfterTheMenuIsInitialisedAndGrayedOnesAreDropped) {
    const LPARAM kFromAccelerator = MAKELONG(0, 1);
    const AccelCase kCases[] = {
        // Character 19, made by TranslateMessage; no menu item, so no WM_INITMENU.
        {"ctrl+S is MS", 'S', 0, {.ctrl = true}, {}, {{5200, kFromAccelerator}}},
        {"ctrl+N", 'N', 0, {.ctrl = true}, {}, {{0, 0}, {1050, kFromAccelerator}}},
        {"ctrl+V with paste grayed", 'V', 0, {.ctrl = true}, {}, {{0, 0}}},
        {"ctrl+V enabled by WM_INITMENU",
         'V',
         0,
         {.ctrl = true},
         {2100},
         {{0, 0}, {2100, kFromAccelerator}}},
        {"alt+F4 is Exit", VK_F4, 0, {.alt = true}, {}, {{0, 0}, {1200, kFromAccelerator}}},
        {"F1", VK_F1, 0, {}, {}, {{0, 0}, {4050, kFromAccelerator}}},
        {"shift+F1 names another key", VK_F1, 0, {.shift = true}, {}, {}},
        {"plain S", 'S', 's', {}, {}, {}},
    };
    for (const AccelCase& c : kCases) {
        SCOPED_TRACE(c.name);
        platform.Reset();
        SetUp();
        HWND hwnd = MenuWindow();
        HACCEL accel = LoadAccelerators(HINSTANCE{1}, "HourMill");
        ASSERT_NE(accel, HACCEL{});
        EnableOnInitMenu(c.enable);
        win::testing::PressKey(c.vk, c.ch, c.mods);
        Deliver(hwnd, accel);
        EXPECT_EQ(MenuTraffic(), c.traffic);
        EXPECT_TRUE(win::testing::IsWindow(hwnd));  // Alt+F4 was the program's command, not a close
        EXPECT_TRUE(recorder().Only(WM_CLOSE).empty());
    }
    EXPECT_EQ(LoadAccelerators(HINSTANCE{1}, "no such table"), HACCEL{});
}

TEST_F(WinAcceleratorTest, WithoutAcceleratorsAltF4ClosesTheWindowFromAnyOfItsControls) {
    HWND hwnd = MenuWindow();
    HWND list =
        CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, hwnd, 1, HINSTANCE{1});
    SetFocus(list);
    win::testing::RunUntilIdle();
    win::testing::PressKey(VK_F4, 0, {.alt = true});
    win::testing::RunUntilIdle();
    ASSERT_EQ(recorder().Only(WM_CLOSE).size(), 1u);
    EXPECT_EQ(recorder().Only(WM_CLOSE)[0].hwnd, hwnd);
    EXPECT_FALSE(win::testing::IsWindow(hwnd));
}

}  // namespace
}  // namespace wintest
