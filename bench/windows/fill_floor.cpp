// The floor of opening a Tape under Windows: the plainest program that fills the same list box
// from the same file. It reads the file in one call, splits it at line feeds, and adds each line
// with the list box's redraw off, its room grown in doubling steps (the system's own growth
// goes a few lines at a time). It uses no code of HourMill.
// Usage: fill_floor FILE   prints "open_ms", "bytes" (what the filled list keeps) and "lines".
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/windows/measure.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "FillFloor";
    RegisterClassA(&wc);
    HWND parent = CreateWindowA("FillFloor", "FillFloor", WS_OVERLAPPEDWINDOW, 0, 0, 300, 400,
                                nullptr, nullptr, instance, nullptr);
    HWND list = CreateWindowA(
        "LISTBOX", "",
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 4, 4,
        200, 300, parent, reinterpret_cast<HMENU>(1), instance, nullptr);
    ShowWindow(parent, SW_SHOW);
    UpdateWindow(parent);
    bench::Drain();

    const long long before = bench::PrivateBytes();
    const double start = bench::Now();
    HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    LARGE_INTEGER size;
    GetFileSizeEx(file, &size);
    std::vector<char> bytes(static_cast<size_t>(size.QuadPart) + 1);
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(size.QuadPart), &got, nullptr);
    CloseHandle(file);
    bytes[got] = '\0';

    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    LRESULT room = 0;
    long long lines = 0;
    for (char *at = bytes.data(), *end = bytes.data() + got; at < end;) {
        char* feed = static_cast<char*>(std::memchr(at, '\n', end - at));
        if (!feed) feed = end;
        *feed = '\0';
        if (lines >= room) room = SendMessageA(list, LB_INITSTORAGE, lines > 64 ? lines : 64, 0);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(at));
        ++lines;
        at = feed + 1;
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    SendMessageA(list, LB_SETTOPINDEX, lines > 0 ? lines - 1 : 0, 0);
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    const double end = bench::Now();
    std::vector<char>().swap(bytes);
    const long long after = bench::PrivateBytes();

    std::printf("open_ms %.3f\nbytes %lld\nlines %lld\n", end - start, after - before,
                static_cast<long long>(SendMessageA(list, LB_GETCOUNT, 0, 0)));
    DestroyWindow(parent);
    return 0;
}
