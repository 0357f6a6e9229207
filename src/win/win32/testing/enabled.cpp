// Whether a window takes a person's input, as the system decides it.

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"

namespace win::testing {

bool WindowEnabled(HWND hwnd) {
    ::HWND real = win32::RealWindow(hwnd);
    return real && ::IsWindowEnabled(real);
}

}  // namespace win::testing
