// The frame the system draws around a window of ours is left out of the sizes and places the
// program sees.
#include "backend_fixture.h"

namespace win32test {
namespace {

TEST_F(Backend, TopLevelSizeLeavesOutTheFrame) {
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
    EXPECT_EQ(r.left, 25);
    EXPECT_EQ(r.top, 30 + (150 - area.bottom) + 6);
    MoveWindow(lines, 5, 6, 100, 4 * font, FALSE);
    EXPECT_EQ(win::testing::ListboxVisibleLines(lines), 4);
}

}  // namespace
}  // namespace win32test
