// Copy and Paste: values leave and enter the calculator as plain text on the desktop's
// clipboard. Copy takes the selected Tape line (without its leading blanks) or else the
// Display's text; Paste enters a time text in its time form, as if it had been typed.
#pragma once

#include "calc/engine.h"
#include "tape/tape.h"
#include "win/win.h"

namespace app {

void CopyCommand(win::HWND mainWindow, tape::Tape& tape, const calc::Engine& engine);
void PasteCommand(win::HWND mainWindow, calc::Engine& engine);

}  // namespace app
