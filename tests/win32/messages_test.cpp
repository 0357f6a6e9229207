// Our messages against the real ones: parameters travel unchanged, posted or sent; the real
// list box answers our list box numbers; a control's colours are asked as one message.
#include "backend_fixture.h"

#include <string>

namespace win32test {
namespace {

// ---- Message parameters travel unchanged, posted or sent ----------------------------------

struct Packing {
    // Also names the test case, so it must be unique and keep to letters and digits.
    const char* name;
    UINT msg;
    WPARAM wParam;
    // The low (or, for WM_VSCROLL, high) word is the list box's handle when `withList`.
    WORD word;
    bool withList;
};

// Packs the words as each message has them: ListNotification has the list's handle in the low word
// and LBN_SELCHANGE in the high one, while ScrollWithPosition has 1234 low and the handle high.
// Messages from WM_USER up get -5, whose bits fill the whole parameter, so a lost sign or upper
// half would show.
LPARAM PackedLParam(const Packing& p, HWND list) {
    const WORD handle = p.withList ? HandleWord(list) : 0;
    if (p.msg == WM_VSCROLL) return MAKELONG(p.word, handle);
    if (p.msg >= WM_USER) return -5;
    return MAKELONG(handle, p.word);
}

class MessagePacking : public Backend, public ::testing::WithParamInterface<Packing> {};

TEST_P(MessagePacking, PostedAndSentArriveAsGiven) {
    const Packing& p = GetParam();
    const LPARAM lParam = PackedLParam(p, list);
    ASSERT_TRUE(PostMessage(window, p.msg, p.wParam, lParam));
    // The posted message waits in the queue until this runs it; the second is sent after that, so
    // both are in before the count is taken.
    win::testing::RunUntilIdle();
    SendMessage(window, p.msg, p.wParam, lParam);
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.msg, p.msg);
        EXPECT_EQ(s.wParam, p.wParam);
        EXPECT_EQ(s.lParam, lParam);
    }
}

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
    // -1 as the index appends, so "three" lands at 1; the insertion of "two" at 1 then moves it to
    // 2.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), "three"), 1);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, "two"), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
    char text[16] = "";
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 2, 0), 5);
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 2, text), 5);
    EXPECT_STREQ(text, "three");
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    // -1 clears the selection. The answer is not checked, since the system's list box returns
    // LB_ERR here even when it succeeds.
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 9, 0), LB_ERR);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(Backend, ControlColoursAreAskedAsOneMessageNamingTheControl) {
    // Placed at 110, below the fixture's list, which is 100 tall, so the list does not cover it.
    HWND label =
        CreateWindow("Static", "0", WS_CHILD | WS_VISIBLE, 0, 110, 80, 20, window, 0, HINSTANCE{});
    ASSERT_NE(label, HWND{});
    ShowWindow(window, SW_SHOW);
    win::testing::RunUntilIdle();
    bool asked = false;
    for (const Seen& s : seen) {
        // Other controls may ask for their colours too, so the label's messages are picked out by
        // the handle in the low word; `asked` keeps the test from passing when none came.
        if (s.msg == WM_CTLCOLOR && LOWORD(s.lParam) == HandleWord(label)) {
            EXPECT_EQ(HIWORD(s.lParam), CTLCOLOR_STATIC);
            EXPECT_NE(s.wParam, 0u);
            asked = true;
        }
    }
    EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace win32test
