#include "app/main_window.h"

#include <cstdio>
#include <memory>

#include "app/keypad.h"

namespace app {

using namespace win;

namespace {

// The calculator's effects on the windows.
class ShellEffects final : public calc::EngineEffects {
public:
    void ShowText(const char* text) override;
    void WriteTapeLine(const char* text, char symbol) override;
    void ReportKey(int keyId) override;
    void ResetTapeSelection() override;
    void ShowMemoryMark(bool holdsValue) override;
};

// Everything the program keeps from start-up to the end of the run.
struct Shell {
    HINSTANCE instance{};
    HWND mainWindow{};
    HWND display{};
    HWND tape{};
    BaseUnits units;
    std::int16_t narrowWidth = 0;
    std::int16_t wideWidth = 0;
    std::int16_t windowHeight = 0;
    RECT displayFrame;
    RECT clientRect;
    UINT mainTimer = 0;
    HBRUSH greyBrush{};
    Keypad keypad;
    tape::TapeState tapeState;
    ShellEffects effects;
    calc::Engine engine{effects};
};

std::unique_ptr<Shell> shell;

void ShellEffects::ShowText(const char* text) { SetWindowText(shell->display, text); }

void ShellEffects::WriteTapeLine(const char* text, char symbol) {
    tape::AppendTapeLine(shell->tape, shell->tapeState.count, text, symbol);
    // A full Tape does not stop the count: later lines name an index past its end.
    ++shell->tapeState.count;
}

void ShellEffects::ReportKey(int keyId) { shell->keypad.FlashKey(shell->mainWindow, keyId); }

void ShellEffects::ResetTapeSelection() {
    tape::ResetSelection(shell->tape, shell->tapeState);
    SetFocus(shell->mainWindow);
}

void ShellEffects::ShowMemoryMark(bool holdsValue) {
    shell->keypad.DrawMemoryMark(shell->mainWindow, holdsValue);
}

void ShowStartupError(const char* text) {
    MessageBox(HWND{}, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void ShowStringResource(HINSTANCE inst, UINT id) {
    char text[128];
    LoadString(inst, id, text, sizeof text);
    ShowStartupError(text);
}

void WriteSetting(const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    WritePrivateProfileString(kProgramName, key, text, kSettingsFile);
}

int ReadSetting(const char* key, int def) {
    return static_cast<int>(GetPrivateProfileInt(kProgramName, key, def, kSettingsFile));
}

void PlaceWindow(Shell& s) {
    int sw = GetSystemMetrics(SM_CXSCREEN);
    int sh = GetSystemMetrics(SM_CYSCREEN);
    // Even a narrow window takes the wide one's default place.
    POINT def = DefaultPosition(s.units, sw, sh);
    POINT stored{ReadSetting("WindowXPos", def.x), ReadSetting("WindowYPos", def.y)};
    bool showTape = ReadSetting("ShowTape", 1) != 0;
    int width = showTape ? s.wideWidth : s.narrowWidth;
    if (!showTape) CheckMenuItem(GetMenu(s.mainWindow), 3050, MF_BYCOMMAND | MF_UNCHECKED);
    POINT at = ChooseWindowPosition(stored, def, width, s.windowHeight, sw, sh);
    MoveWindow(s.mainWindow, at.x, at.y, width, s.windowHeight, FALSE);
}

LRESULT OnClose(HWND hwnd) {
    Shell& s = *shell;
    KillTimer(s.mainWindow, s.mainTimer);
    RECT r;
    GetWindowRect(s.mainWindow, &r);
    WriteSetting("WindowYPos", r.top);
    WriteSetting("WindowXPos", r.left);
    s.keypad.Release();
    if (hwnd == s.mainWindow) PostQuitMessage(0);
    return 0;
}

LRESULT OnKeyDown(WPARAM vk) {
    if (vk == VK_DELETE) {
        shell->engine.ClearEntry();
    } else {
        tape::OnTapeKey(shell->tape, shell->tapeState, vk);
    }
    return 0;
}

LRESULT OnCommand(HWND hwnd, WPARAM id, LPARAM lParam) {
    Shell& s = *shell;
    switch (id) {
        case tape::kTapeId:
            tape::OnTapeNotify(hwnd, s.tape, s.tapeState, static_cast<std::int16_t>(HIWORD(lParam)));
            return 0;
        case kCmdNewTape:
            tape::NewTapeCommand(hwnd, s.tape, s.tapeState);
            return 0;
        case kCmdExit:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case kCmdMemoryClear:
            s.engine.MemoryClear();
            return 0;
        case kCmdMemoryRecall:
            s.engine.MemoryRecall();
            return 0;
        case kCmdMemoryStore:
            s.engine.MemoryStore();
            return 0;
        case kCmdMemoryAdd:
            s.engine.MemoryAdd();
            return 0;
        default:
            return DefWindowProc(hwnd, WM_COMMAND, id, lParam);
    }
}

}  // namespace

LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!shell) return DefWindowProc(hwnd, message, wParam, lParam);
    Shell& s = *shell;
    switch (message) {
        case WM_CREATE:
            s.keypad.CreateBrushes();
            return 0;
        case WM_PAINT:
            s.keypad.Paint(hwnd, s.displayFrame, s.engine.MemoryValue() != 0);
            return 0;
        case WM_CLOSE:
            return OnClose(hwnd);
        case WM_VKEYTOITEM:
            return tape::OnVKeyToItem(hwnd, wParam);
        case WM_KEYDOWN:
            return OnKeyDown(wParam);
        case WM_CHAR:
            s.engine.OnCharacter(static_cast<int>(wParam & 0xFF));
            return 0;
        case WM_TIMER:
            s.keypad.OnTimer(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
            s.keypad.OnClick(hwnd, static_cast<std::int16_t>(LOWORD(lParam)),
                             static_cast<std::int16_t>(HIWORD(lParam)));
            return 0;
        case WM_MOVE:
        case WM_SIZE:
            return 0;
        case WM_COMMAND:
            return OnCommand(hwnd, wParam, lParam);
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

std::optional<int> StartUp(HINSTANCE inst, HINSTANCE prevInst, int cmdShow) {
    shell = std::make_unique<Shell>();
    Shell& s = *shell;
    s.instance = inst;

    if (prevInst == HINSTANCE{}) {
        WNDCLASS wc;
        wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
        wc.lpfnWndProc = WNDPROC;
        wc.hInstance = inst;
        wc.hIcon = LoadIcon(inst, "HOURMILL");
        wc.hCursor = LoadCursor(HINSTANCE{}, IDC_ARROW);
        wc.hbrBackground = COLOR_WINDOW + 1;
        wc.lpszMenuName = kProgramName;
        wc.lpszClassName = kProgramName;
        if (RegisterClass(&wc) == 0) {
            ShowStringResource(inst, 1);
            return -1;
        }
    }

    LONG units = GetDialogBaseUnits();
    s.units = BaseUnits{LOWORD(units), HIWORD(units)};
    s.narrowWidth = NarrowWidth(s.units);
    s.windowHeight = WindowHeight(s.units);
    s.displayFrame = DisplayFrame(s.units);

    s.mainWindow = CreateWindow(kProgramName, kCaption,
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                                    WS_CLIPCHILDREN,
                                0, 0, s.narrowWidth, s.windowHeight, HWND{}, 0, inst);
    if (s.mainWindow == HWND{}) {
        ShowStringResource(inst, 2);
        return 2;
    }

    RECT d = DisplayRect(s.units);
    s.display = CreateWindow("Static", "", WS_CHILD | WS_VISIBLE | SS_RIGHT, d.left, d.top,
                             d.right - d.left, d.bottom - d.top, s.mainWindow, 0, inst);
    if (s.display == HWND{}) {
        DestroyWindow(s.mainWindow);
        return 0;
    }

    GetClientRect(s.mainWindow, &s.clientRect);
    s.keypad.Layout(s.clientRect, s.displayFrame.bottom);

    s.wideWidth = WideWidth(s.units);
    MoveWindow(s.mainWindow, 0, 0, s.wideWidth, s.windowHeight, FALSE);

    RECT t = TapeRect(s.units, s.clientRect);
    s.tape = CreateWindow("Listbox", "",
                          WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                              LBS_WANTKEYBOARDINPUT,
                          t.left, t.top, t.right - t.left, t.bottom - t.top, s.mainWindow,
                          tape::kTapeId, inst);
    if (s.tape == HWND{}) {
        DestroyWindow(s.display);
        DestroyWindow(s.mainWindow);
        return 0;
    }

    s.tapeState.count = tape::NewTape(s.tape, s.tapeState);
    PlaceWindow(s);
    ShowWindow(s.mainWindow, cmdShow);
    s.engine.Show("0");

    s.mainTimer = SetTimer(s.mainWindow, kMainTimerId, kTimerPeriodMs, nullptr);
    if (s.mainTimer != kMainTimerId) {
        ShowStartupError("Unable to access timer and create window.");
        DestroyWindow(s.tape);
        DestroyWindow(s.display);
        DestroyWindow(s.mainWindow);
        return 0;
    }

    s.greyBrush = CreateSolidBrush(RGB(192, 192, 192));
    SetFocus(s.mainWindow);
    return std::nullopt;
}

void DeliverMessage(MSG& msg) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

void ShutDown() {
    if (!shell) return;
    if (shell->greyBrush != HBRUSH{}) DeleteObject(shell->greyBrush);
    shell->greyBrush = HBRUSH{};
    UnregisterClass(kProgramName, shell->instance);
    shell.reset();
}

int WinMain(HINSTANCE inst, HINSTANCE prevInst, const char* /*cmdLine*/, int cmdShow) {
    if (std::optional<int> failed = StartUp(inst, prevInst, cmdShow)) {
        shell.reset();
        return *failed;
    }
    MSG msg;
    while (GetMessage(&msg, HWND{}, 0, 0)) DeliverMessage(msg);
    ShutDown();
    return static_cast<int>(msg.wParam);
}

ShellView CurrentShell() {
    ShellView v;
    if (!shell) return v;
    const Shell& s = *shell;
    v.mainWindow = s.mainWindow;
    v.display = s.display;
    v.tape = s.tape;
    v.narrowWidth = s.narrowWidth;
    v.wideWidth = s.wideWidth;
    v.windowHeight = s.windowHeight;
    v.clientRect = s.clientRect;
    v.displayFrame = s.displayFrame;
    v.engine = &s.engine;
    v.tapeState = &s.tapeState;
    v.keyFlash = s.keypad.KeyFlash();
    v.memoryIndicator = s.keypad.MemoryIndicator();
    return v;
}

int KeyAtPoint(int x, int y) { return shell ? shell->keypad.KeyAt(x, y) : 0; }

}  // namespace app
