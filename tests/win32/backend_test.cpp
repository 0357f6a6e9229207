// The Windows backend where it differs from the system it runs on: our 16-bit handles and
// message packing against the real ones, the built-in controls driven with our list box
// numbers, dialogs from our templates, and the settings and files in the user's folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win/file_replacement.h"
#include "win/paths.h"
#include "win/testing.h"
#include "win/win.h"

namespace {

using namespace win;

// The fixture makes a top-level window with a list box in it, and most tests send messages through
// these two and check replies, geometry or pixels. The window's procedure copies chosen messages
// into the global `seen` and passes everything on to DefWindowProc. The dialog procedure leaves
// its findings in a global of its own, which its test reads after the dialog has ended. Tests of
// regions, settings and files need no window and only set up the platform.
struct Seen {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Global because a window procedure is a plain function with no way to reach the fixture object.
std::vector<Seen> seen;

LRESULT Recording(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only the kinds that tests look for are kept. Creation, sizing and painting send many others,
    // which would upset the exact count in the packing test.
    if (msg >= WM_USER || msg == WM_COMMAND || msg == WM_VSCROLL || msg == WM_VKEYTOITEM ||
        msg == WM_CTLCOLOR) {
        seen.push_back({msg, wParam, lParam});
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class Backend : public ::testing::Test {
  protected:
    void SetUp() override {
        // Emptied before the window exists, since the record outlives each test.
        seen.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = Recording;
        wc.lpszClassName = "Recorder";
        ASSERT_NE(RegisterClass(&wc), 0);
        window = CreateWindow("Recorder", "Recorder", WS_OVERLAPPED | WS_CAPTION, 10, 10, 300, 200,
                              HWND{}, 0, HINSTANCE{});
        ASSERT_NE(window, HWND{});
        // The 7 is the control's id, which the notification rows below use as wParam.
        list = CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 100, 100,
                            window, 7, HINSTANCE{});
        ASSERT_NE(list, HWND{});
    }
    // A member, so it is up before SetUp makes the first window and stays until the test is over.
    win::testing::Platform platform;
    HWND window{};
    HWND list{};
};

// ---- Message parameters travel unchanged, posted or sent ----------------------------------

struct Packing {
    const char* name;
    UINT msg;
    WPARAM wParam;
    // The low (or, for WM_VSCROLL, high) word is the list box's handle when `withList`.
    WORD word;
    // False puts zero where the handle would go, as a menu command does.
    bool withList;
};

// Builds lParam the way each message lays it out. WM_COMMAND and WM_VKEYTOITEM carry the handle in
// the low word and the code or index in the high one, while WM_VSCROLL has them the other way
// round: position 1234 sits low and the handle high.
LPARAM PackedLParam(const Packing& p, HWND list) {
    const WORD handle = p.withList ? HandleWord(list) : 0;
    if (p.msg == WM_VSCROLL) return MAKELONG(p.word, handle);
    // A negative value shows any loss of sign or upper bits. `word` and `withList` play no part
    // for these messages.
    if (p.msg >= WM_USER) return -5;
    return MAKELONG(handle, p.word);
}

// WithParamInterface adds the rows to the existing fixture, which TestWithParam could not do
// without a second Test base.
class MessagePacking : public Backend, public ::testing::WithParamInterface<Packing> {};

TEST_P(MessagePacking, PostedAndSentArriveAsGiven) {
    const Packing& p = GetParam();
    const LPARAM lParam = PackedLParam(p, list);
    ASSERT_TRUE(PostMessage(window, p.msg, p.wParam, lParam));
    // A posted message reaches the procedure only when the queue runs, so the first entry in
    // `seen` is the posted one and the second the sent one.
    win::testing::RunUntilIdle();
    SendMessage(window, p.msg, p.wParam, lParam);
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.msg, p.msg);
        EXPECT_EQ(s.wParam, p.wParam);
        EXPECT_EQ(s.lParam, lParam);
    }
}

// Where handles go in, they must survive the way to the system's own message form and back. The
// last row has a wParam wider than 16 bits, which must not be cut to a word.
INSTANTIATE_TEST_SUITE_P(
    Backend, MessagePacking,
    ::testing::Values(Packing{"MenuCommand", WM_COMMAND, 301, 0, false},
                      Packing{"ListNotification", WM_COMMAND, 7, LBN_SELCHANGE, true},
                      Packing{"ListDoubleClick", WM_COMMAND, 7, LBN_DBLCLK, true},
                      Packing{"ScrollArrow", WM_VSCROLL, SB_LINEDOWN, 0, true},
                      Packing{"ScrollWithPosition", WM_VSCROLL, SB_TOP, 1234, true},
                      Packing{"KeyToItem", WM_VKEYTOITEM, VK_DELETE, 3, true},
                      Packing{"OwnMessageWideParam", WM_USER + 20, 0x12345678u, 0, false}),
    [](const ::testing::TestParamInfo<Packing>& c) { return std::string(c.param.name); });

// ---- The real list box answers our list box numbers ----------------------------------------

TEST_F(Backend, ListboxTakesOurNumbersAndSignedIndices) {
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, "one"), 0);
    // Index -1 means at the end, so it has to keep its sign although WPARAM is unsigned. The list
    // becomes one, three, and the next insert at 1 makes it one, two, three.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), "three"), 1);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, "two"), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
    char text[16] = "";
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 2, 0), 5);
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 2, text), 5);
    EXPECT_STREQ(text, "three");
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    // Takes the selection away. A Windows list box answers LB_ERR to this even on success, so the
    // result is not checked.
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    // Only indices 0 to 2 exist at this point.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 9, 0), LB_ERR);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(Backend, ControlColoursAreAskedAsOneMessageNamingTheControl) {
    HWND label =
        CreateWindow("Static", "0", WS_CHILD | WS_VISIBLE, 0, 110, 80, 20, window, 0, HINSTANCE{});
    ASSERT_NE(label, HWND{});
    // Controls ask for their colours when they paint, so the window has to be shown and the queue
    // run first.
    ShowWindow(window, SW_SHOW);
    win::testing::RunUntilIdle();
    bool asked = false;
    for (const Seen& s : seen) {
        // The list box may ask as well, so the handle in the low word picks out the label's
        // request.
        if (s.msg == WM_CTLCOLOR && LOWORD(s.lParam) == HandleWord(label)) {
            EXPECT_EQ(HIWORD(s.lParam), CTLCOLOR_STATIC);
            EXPECT_NE(s.wParam, 0u);
            asked = true;
        }
    }
    EXPECT_TRUE(asked);
}

// ---- Dialogs from our templates -----------------------------------------------------------

struct DialogSeen {
    bool initialised = false;
    bool okFound = false;
    bool dialogColoured = false;
} dialogSeen;

BOOL AboutProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            dialogSeen.initialised = true;
            // The template's controls already exist when WM_INITDIALOG arrives.
            dialogSeen.okFound = GetDlgItem(dialog, IDOK) != HWND{};
            // Once shown and painted: a timer comes after the paint.
            SetTimer(dialog, 1, 50, nullptr);
            return TRUE;
        case WM_TIMER:
            KillTimer(dialog, 1);
            // Goes the way of a pressed OK button, so the WM_COMMAND branch ends the dialog.
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
            return TRUE;
        case WM_CTLCOLOR:
            // For its own background the dialog is asked with its own handle, not a control's.
            if (HIWORD(lParam) == CTLCOLOR_DLG && LOWORD(lParam) == HandleWord(dialog))
                dialogSeen.dialogColoured = true;
            // FALSE means no brush is supplied, and the default colours are used.
            return FALSE;
        case WM_COMMAND:
            // The 2 becomes DialogBox's result. It differs from IDOK, so a result taken from the
            // button would be noticed.
            if (wParam == IDOK) EndDialog(dialog, 2);
            return TRUE;
        default:
            return FALSE;
    }
}

TEST_F(Backend, DialogFromOurTemplateRunsAndEnds) {
    // Clears what an earlier run may have left, so the flags speak for this dialog only.
    dialogSeen = {};
    EXPECT_EQ(DialogBox(HINSTANCE{}, "AboutBox", window, AboutProc), 2);
    EXPECT_TRUE(dialogSeen.initialised);
    EXPECT_TRUE(dialogSeen.okFound);
    EXPECT_TRUE(dialogSeen.dialogColoured);
    // A failure to open gives -1, which the procedure's own results must stay clear of.
    EXPECT_EQ(DialogBox(HINSTANCE{}, "NoSuchDialog", window, AboutProc), -1);
}

TEST_F(Backend, TopLevelSizeLeavesOutTheFrame) {
    // The size given here excludes caption and borders, and GetWindowRect must report the same
    // numbers back.
    MoveWindow(window, 20, 30, 250, 150, FALSE);
    RECT r;
    ASSERT_TRUE(GetWindowRect(window, &r));
    EXPECT_EQ(r.left, 20);  // the place is the client area's too
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 250);
    EXPECT_EQ(r.bottom - r.top, 150);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 250);
}

// A bordered list box is its lines: as many whole lines as it was made font lines tall, at the
// place it was given, with the border around them.
TEST_F(Backend, BorderedListIsItsLinesWithTheBorderAround) {
    MoveWindow(window, 20, 30, 250, 150, FALSE);
    // The high word of the dialog base units is the height of the system font.
    const int font = HIWORD(GetDialogBaseUnits());
    HWND lines = CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 5, 6,
                              100, 3 * font, window, 8, HINSTANCE{});
    RECT client;
    ASSERT_TRUE(GetClientRect(lines, &client));
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 3 * font);
    EXPECT_EQ(win::testing::ListboxVisibleLines(lines), 3);
    // The window's client area lies below its menu bar's room.
    RECT area;
    ASSERT_TRUE(GetClientRect(window, &area));
    RECT r;
    ASSERT_TRUE(GetWindowRect(lines, &r));
    // 20 for the window and 5 for the list. The border lies outside this and adds nothing.
    EXPECT_EQ(r.left, 25);
    // The middle term is the menu bar's room. Were the client area 130 high, the top would be 30 +
    // 20 + 6 = 56.
    EXPECT_EQ(r.top, 30 + (150 - area.bottom) + 6);
    MoveWindow(lines, 5, 6, 100, 4 * font, FALSE);
    EXPECT_EQ(win::testing::ListboxVisibleLines(lines), 4);
}

// A long fill is drawn once it is in, when the queue runs again.
TEST_F(Backend, ListOfALongFillShowsItsLinesOnceTheQueueRuns) {
    ShowWindow(window, SW_SHOWNORMAL);
    for (int i = 0; i < 500; ++i) SendMessage(list, LB_ADDSTRING, 0, "MMMMMMMM");
    // Scrolls far from the start, so the lines checked below are not those drawn for a short list.
    SendMessage(list, LB_SETTOPINDEX, 400, 0);
    win::testing::RunUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 400);
    int ink = 0;
    // Looks at the first visible line only, one font height tall, and counts the pixels that are
    // not white.
    for (int y = 0; y < HIWORD(GetDialogBaseUnits()); ++y)
        for (int x = 0; x < 60; ++x)
            if (win::testing::PixelAt(list, x, y) != 0xFFFFFF) ++ink;
    EXPECT_GT(ink, 20);
}

TEST(Regions, HitTestAgreesWithTheBox) {
    win::testing::Platform platform;
    HRGN rgn = CreateRoundRectRgn(10, 10, 50, 30, 12, 12);
    RECT box;
    ASSERT_NE(GetRgnBox(rgn, &box), 0);
    EXPECT_TRUE(PtInRegion(rgn, 30, 20));
    EXPECT_FALSE(PtInRegion(rgn, box.left, box.top));  // a rounded corner
    // The right edge is exclusive: the column at box.right is already outside.
    EXPECT_FALSE(PtInRegion(rgn, box.right, 20));
    EXPECT_TRUE(DeleteObject(rgn));
    // A deleted region contains no point, though (30,20) was inside it before.
    EXPECT_FALSE(PtInRegion(rgn, 30, 20));
}

// ---- Settings and files in the user's folder ----------------------------------------------

TEST(Settings, LieInTheApplicationDataFolder) {
    win::testing::Platform platform;
    ASSERT_TRUE(WritePrivateProfileString("hourMill", "WindowXPos", "120", "hourMill.ini"));
    // Section and key are found whatever their case. A failed lookup would give the default 5, not
    // 120.
    EXPECT_EQ(GetPrivateProfileInt("HOURMILL", "windowxpos", 5, "hourMill.ini"), 120u);
    const std::string path = paths::SettingsDirectory() + "\\hourMill.ini";
    // Reads the file directly, so a value merely held in memory would not pass.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("WindowXPos=120"), std::string::npos);
}

TEST(Files, ReplacedWholeAndReadOnlyRefused) {
    win::testing::Platform platform;
    namespace fs = std::filesystem;
    // The parent of the settings folder must hold nothing else, or the entry count at the end
    // would be off.
    const fs::path dir = fs::path(paths::SettingsDirectory()).parent_path();
    const std::string target = (dir / "A.TAP").string();
    ASSERT_TRUE(ReplaceFile(target, "old\r\n"));
    // The first call creates the file and this one replaces it. The new text is shorter, so
    // leftovers of the old would show.
    ASSERT_TRUE(ReplaceFile(target, "new\n"));
    std::ifstream in(target, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Windows may refuse changes to a file that is still open, so the reader goes first.
    in.close();
    EXPECT_EQ(text.str(), "new\n");  // bytes as written, no line ends made up

    // On Windows, taking away the owner's write permission sets the read-only attribute.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::remove);
    FileReplacement file;
    EXPECT_FALSE(file.Create(target));
    EXPECT_EQ(file.Error(), EACCES);
    // Windows does not delete a read-only file, so the permission is given back.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1u);  // no fresh file left behind
}

}  // namespace
