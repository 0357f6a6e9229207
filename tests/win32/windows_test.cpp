// The frame the system draws around a window of ours is left out of the sizes the program sees;
// a top-level window's place is its frame's corner, as the system has it.
#include "backend_fixture.h"

namespace win32test {
namespace {

TEST_F(Backend, TopLevelSizeLeavesOutTheFrameAndItsPlaceIsTheFramesCorner) {
    MoveWindow(window, 20, 30, 250, 150, FALSE);
    EXPECT_EQ(win::testing::WindowPlace(window).x, 20);
    EXPECT_EQ(win::testing::WindowPlace(window).y, 30);
    RECT r;
    ASSERT_TRUE(GetWindowRect(window, &r));
    EXPECT_EQ(r.left, 20);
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
    // At its place in the client area, where the list of the fixture, with no border, is at 0, 0.
    RECT origin;
    ASSERT_TRUE(GetWindowRect(list, &origin));
    RECT r;
    ASSERT_TRUE(GetWindowRect(lines, &r));
    EXPECT_EQ(r.left, origin.left + 5);
    EXPECT_EQ(r.top, origin.top + 6);
    // The client area lies below the menu bar's room, inside the frame.
    RECT area;
    ASSERT_TRUE(GetClientRect(window, &area));
    EXPECT_GT(origin.left, 20);
    EXPECT_GE(origin.top, 30 + (150 - area.bottom));
    MoveWindow(lines, 5, 6, 100, 4 * font, FALSE);
    EXPECT_EQ(win::testing::ListboxVisibleLines(lines), 4);
}

}  // namespace
}  // namespace win32test
