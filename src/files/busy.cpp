/*
 * Captures the mouse so that no WM_SETCURSOR replaces the hourglass until EndBusy runs.
 */
#include "files/busy.h"

namespace files {

using namespace win;

void BeginBusy(HWND window) {
    SetCapture(window);
    SetCursor(LoadCursor(HINSTANCE{}, IDC_WAIT));
}

void EndBusy() {
    SetCursor(LoadCursor(HINSTANCE{}, IDC_ARROW));
    ReleaseCapture();
}

}  // namespace files
