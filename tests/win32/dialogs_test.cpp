// Dialogs from our templates, built as the system's own.
#include "backend_fixture.h"

namespace win32test {
namespace {

// Kept outside the test because the dialog procedure is a plain function that cannot reach the
// test's own variables; the test clears it before the dialog runs.
struct DialogSeen {
    bool initialised = false;
    bool okFound = false;
    bool dialogColoured = false;
} dialogSeen;

BOOL AboutProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            dialogSeen.initialised = true;
            dialogSeen.okFound = GetDlgItem(dialog, IDOK) != HWND{};
            // Once shown and painted: a timer comes after the paint.
            SetTimer(dialog, 1, 50, nullptr);
            return TRUE;
        case WM_TIMER:
            // The timer would go on firing every 50 ms; stopping it at its first message means the
            // OK command is posted just once.
            KillTimer(dialog, 1);
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
            return TRUE;
        case WM_CTLCOLOR:
            if (HIWORD(lParam) == CTLCOLOR_DLG && LOWORD(lParam) == HandleWord(dialog))
                dialogSeen.dialogColoured = true;
            return FALSE;
        case WM_COMMAND:
            // 2 is not IDOK, which is 1, so the test can tell the value given to EndDialog from
            // the button's number.
            if (wParam == IDOK) EndDialog(dialog, 2);
            return TRUE;
        default:
            return FALSE;
    }
}

TEST_F(Backend, DialogFromOurTemplateRunsAndEnds) {
    dialogSeen = {};
    EXPECT_EQ(DialogBox(HINSTANCE{}, "AboutBox", window, AboutProc), 2);
    EXPECT_TRUE(dialogSeen.initialised);
    EXPECT_TRUE(dialogSeen.okFound);
    EXPECT_TRUE(dialogSeen.dialogColoured);
    // A template name that is not found gives -1.
    EXPECT_EQ(DialogBox(HINSTANCE{}, "NoSuchDialog", window, AboutProc), -1);
}

}  // namespace
}  // namespace win32test
