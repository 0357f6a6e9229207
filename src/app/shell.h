// What the program keeps from start-up to the end of the run, and its commands: the main
// window's own, shared only with app/'s test library, which shows them to tests.
#pragma once

#include <cstdint>
#include <memory>

#include "app/geometry.h"
#include "app/keypad.h"
#include "calc/engine.h"
#include "tape/print.h"
#include "tape/tape.h"
#include "win/win.h"

namespace app {

// The calculator's effects on the windows.
class ShellEffects final : public calc::EngineEffects {
  public:
    void ShowText(const char* text) override;
    void WriteTapeLine(const char* text, char symbol) override;
    void ReportKey(int keyId) override;
    void ResetTapeSelection() override;
    void ShowMemoryMark(bool holdsValue) override;
};

struct Shell {
    win::HINSTANCE instance{};
    win::HWND mainWindow{};
    win::HWND display{};
    BaseUnits units;
    std::int16_t narrowWidth = 0;
    std::int16_t wideWidth = 0;
    std::int16_t windowHeight = 0;
    win::RECT displayFrame;
    win::RECT clientRect;
    win::UINT mainTimer = 0;
    win::HACCEL accelerators{};
    Keypad keypad;
    tape::Tape tape;
    tape::TapePrinter printer;
    ShellEffects effects;
    calc::Engine engine{effects};
};

// From StartUp to ShutDown; none before and after.
extern std::unique_ptr<Shell> shell;

// What each command of the menu, the accelerators and the Keypad does.
struct CommandHandler {
    win::WORD id;
    void (*run)(win::HWND hwnd, win::WORD id);
};
// The handler of WM_COMMAND `id`; none for an id the main window leaves to DefWindowProc.
const CommandHandler* FindCommand(win::WPARAM id);

}  // namespace app
