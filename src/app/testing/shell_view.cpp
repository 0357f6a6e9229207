/*
 * Gives tests a view filled from the global Shell, plus the program's own command lookup and key
 * hit test; without a Shell, the view keeps its defaults and the key is 0.
 */
#include "app/testing/shell_view.h"

#include "app/shell.h"

namespace app {

ShellView CurrentShell() {
    ShellView v;
    if (!shell) return v;
    const Shell& s = *shell;
    v.mainWindow = s.mainWindow;
    v.display = s.display;
    v.tape = s.tape.List();
    v.narrowWidth = s.narrowWidth;
    v.wideWidth = s.wideWidth;
    v.windowHeight = s.windowHeight;
    v.clientRect = s.clientRect;
    v.displayFrame = s.displayFrame;
    // These pointers lead into the live Shell and end with it; the handles and sizes are copies.
    v.engine = &s.engine;
    v.tapeState = &s.tape;
    v.printer = &s.printer;
    v.keyFlash = s.keypad.KeyFlash();
    v.memoryIndicator = s.keypad.MemoryIndicator();
    return v;
}

bool HandlesCommand(win::WORD id) {
    return FindCommand(id) != nullptr;
}

int KeyAtPoint(int x, int y) {
    return shell ? shell->keypad.KeyAt(x, y) : 0;
}

}  // namespace app
