// Rectangle arithmetic: the same on every backend, and needing no window.

#include "win/win.h"

namespace win {

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

}  // namespace win
