// A program with windows starts with no console of its own: standard streams exist only where
// the one who started it gave them (a pipe, a file). The rest are taken from the console of
// the program that started it, when there is one.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "win/console.h"
#include "win/win32/system.h"

namespace win::console {

namespace {

bool Given(DWORD which) {
    const ::HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

bool UseStandardStreams() {
    const bool in = Given(STD_INPUT_HANDLE);
    const bool out = Given(STD_OUTPUT_HANDLE);
    const bool err = Given(STD_ERROR_HANDLE);
    bool console = false;
    if ((!in || !out || !err) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        console = true;
        if (!in) std::freopen("CONIN$", "r", stdin);
        if (!out) std::freopen("CONOUT$", "w", stdout);
        if (!err) std::freopen("CONOUT$", "w", stderr);
    }
    // Input from a file or a pipe is read as it is; typed on a console it ends with Ctrl+Z, as
    // the run-time reads text. A Tape written to the output keeps its lone line feeds, and a
    // message its one line end.
    if (::GetFileType(::GetStdHandle(STD_INPUT_HANDLE)) != FILE_TYPE_CHAR) {
        _setmode(_fileno(stdin), _O_BINARY);
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return out || console;
}

void ShowAnswer(const char* text, bool refusal) {
    ::MessageBoxA(nullptr, text, "HourMill",
                  MB_OK | (refusal ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
}

}  // namespace win::console
