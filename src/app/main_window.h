// The program's entry and its main window: start-up builds the window with the Display, the
// Keypad and the Tape; WNDPROC hands each message to the part of the program that owns it;
// the close request saves the window's place and ends the message loop.
//
// One calculation, [1:30 + 45 ↵]: the keys arrive as WM_CHAR (typed, or posted by a click on
// the Keypad) and go to the calculator engine, which shows ‹:02:15› on the Display through
// SetWindowText, writes four Tape lines with AppendTapeLine, and reports each key, which the
// Keypad inverts until the next 100 ms tick.
#pragma once

#include <optional>

#include "app/geometry.h"
#include "calc/engine.h"
#include "frame/names.h"
#include "ids/commands.h"
#include "tape/print.h"
#include "tape/tape.h"
#include "win/win.h"

namespace app {

constexpr const char* kCaption = "HourMill";
constexpr win::UINT kMainTimerId = 1;
constexpr win::UINT kTimerPeriodMs = 100;

int WinMain(win::HINSTANCE inst, win::HINSTANCE prevInst, const char* cmdLine, int cmdShow);

// WinMain in three steps, so that tests can start the real windows and drive them.
// StartUp answers the exit code when the program cannot start, nothing when it is running.
std::optional<int> StartUp(win::HINSTANCE inst, win::HINSTANCE prevInst, int cmdShow);
// What the message loop does with each message: accelerators, then translation and dispatch.
void DeliverMessage(win::MSG& msg);
// After the loop: the dialog brushes and the window class go.
void ShutDown();
// Once running: opens the Tape file named on the command line (nothing for an empty name) as
// Open Tape does once its dialog is answered, showing the Tape if it is hidden.
void OpenTapeAtStart(const char* file);

win::LRESULT WNDPROC(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

}  // namespace app
