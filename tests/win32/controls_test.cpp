// A list box filled line by line is drawn once the filling is in.
#include "backend_fixture.h"

namespace win32test {
namespace {

// A long fill is drawn once it is in, when the queue runs again.
TEST_F(Backend, ListOfALongFillShowsItsLinesOnceTheQueueRuns) {
    ShowWindow(window, SW_SHOWNORMAL);
    for (int i = 0; i < 500; ++i) SendMessage(list, LB_ADDSTRING, 0, "MMMMMMMM");
    SendMessage(list, LB_SETTOPINDEX, 400, 0);
    win::testing::RunUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 400);
    int ink = 0;
    for (int y = 0; y < HIWORD(GetDialogBaseUnits()); ++y)
        for (int x = 0; x < 60; ++x)
            if (win::testing::PixelAt(list, x, y) != 0xFFFFFF) ++ink;
    EXPECT_GT(ink, 20);
}

}  // namespace
}  // namespace win32test
