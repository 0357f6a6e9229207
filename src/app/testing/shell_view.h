// What tests and benchmarks see of the running program: its windows, its sizes and the state
// behind them. Only they link this; the program has none of it.
#pragma once

#include "calc/engine.h"
#include "tape/print.h"
#include "tape/tape.h"
#include "win/win.h"

namespace app {

struct ShellView {
    win::HWND mainWindow{};
    win::HWND display{};
    win::HWND tape{};
    int narrowWidth = 0;
    int wideWidth = 0;
    int windowHeight = 0;
    win::RECT clientRect;
    win::RECT displayFrame;
    const calc::Engine* engine = nullptr;
    const tape::Tape* tapeState = nullptr;
    const tape::TapePrinter* printer = nullptr;
    int keyFlash = 0;
    win::RECT memoryIndicator;
};
// All empty when the program is not running.
ShellView CurrentShell();
// Whether WM_COMMAND `id` does something here: what the menu, the accelerators and the Keypad
// send must be.
bool HandlesCommand(win::WORD id);
// The key regions' hit test, for tests that click at a key's centre.
int KeyAtPoint(int x, int y);

}  // namespace app
