// Puts a text on the desktop clipboard as the program's Copy commands do: a 50-byte block,
// and a message box (caption ProgramName) when memory cannot be had. Shared by Copy on the
// main window and Copy in the clock calculator.
#pragma once

#include "win/win.h"

namespace app {

void PutTextOnClipboard(win::HWND owner, const char* text);

}  // namespace app
