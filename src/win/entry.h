// How the program is started on this platform: the platform is brought up on the program's
// resource table, then the program's WinMain runs with its instance handle and the initial
// show state.
#pragma once

#include "win/resource_table.h"
#include "win/win.h"

namespace win {

using WinMainProc = int (*)(HINSTANCE inst, HINSTANCE prevInst, const char* cmdLine, int cmdShow);

// WinMain gets `cmdLine` as its command line: the program reads its arguments itself, so the
// platform takes none of them. The platform's menus, dialogs, icons, bitmaps, strings and help
// come from `resources`, which outlives the run. Returns WinMain's exit code, or 1 (with one
// line on stderr saying how to give it one) when the backend finds no display to open windows
// on.
int RunProgram(int argc, char** argv, const char* cmdLine, const ResourceTable& resources,
               WinMainProc winMain);

}  // namespace win
