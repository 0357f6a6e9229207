/*
 * Builds the calculator's main window, its Display and the Tape's list, then routes messages to
 * the engine, Keypad and Tape. One global Shell holds the state: StartUp creates it before any
 * window, WNDPROC and the command handlers work through it, and ShutDown frees it. Input goes from
 * DeliverMessage through WNDPROC into the engine, whose results come back through ShellEffects to
 * the same windows. Menu and accelerator commands go through one table searched by FindCommand.
 * WinMain runs StartUp, an optional Tape file, the message loop and ShutDown, in that order.
 */
#include "app/main_window.h"

#include <cstdio>
#include <memory>

#include "app/clipboard.h"
#include "app/keypad.h"
#include "app/shell.h"
#include "clock_dialog/clock_dialog.h"
#include "files/dialogs.h"
#include "files/settings.h"
#include "frame/dialog_frame.h"
#include "tape/conversions.h"
#include "tape/files.h"
#include "tape/print.h"
#include "text/rules.h"
#include "win/charset.h"
#include "win/paths.h"
#include "zones_dialog/tz_dialog.h"

namespace app {

using namespace win;
using namespace ids;

std::unique_ptr<Shell> shell;

// These effects reach the windows through the global, which is still null while make_unique builds
// the Shell. That works because the Engine's constructor calls only FollowsEveryStep, which does
// not touch it.
void ShellEffects::ShowText(const char* text) {
    SetWindowText(shell->display, text);
}

void ShellEffects::WriteTapeLine(const char* text, char symbol) {
    shell->tape.AppendTapeLine(text, symbol);
}

void ShellEffects::ReportKey(int keyId) {
    shell->keypad.FlashKey(shell->mainWindow, keyId);
}

void ShellEffects::ResetTapeSelection() {
    shell->tape.ResetSelection();
    // Characters go to the window with the focus, so after Clear the next typed key must find the
    // main window and not the Tape's list.
    SetFocus(shell->mainWindow);
}

void ShellEffects::ShowMemoryMark(bool holdsValue) {
    shell->keypad.DrawMemoryMark(shell->mainWindow, holdsValue);
}

namespace {

// It has no owner window, because start-up can fail before the main window exists.
void ShowStartupError(const char* text) {
    MessageBox(HWND{}, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void ShowStringResource(HINSTANCE inst, UINT id) {
    char text[128];
    LoadString(inst, id, text, sizeof text);
    ShowStartupError(text);
}

// Needs both widths and the height already set, and runs while the window is still hidden. The
// place and the ShowTape setting are read separately: the setting alone decides the width.
void PlaceWindow(Shell& s) {
    int sw = GetSystemMetrics(SM_CXSCREEN);
    int sh = GetSystemMetrics(SM_CYSCREEN);
    // Even a narrow window takes the wide one's default place.
    POINT def = DefaultPosition(s.units, sw, sh);
    POINT stored{files::ReadSetting("WindowXPos", def.x), files::ReadSetting("WindowYPos", def.y)};
    bool showTape = files::ReadSetting("ShowTape", 1) != 0;
    int width = showTape ? s.wideWidth : s.narrowWidth;
    // The check mark is what OnInitMenu and OpenTapeAtStart later read to learn whether the Tape
    // is shown, so it must agree with the width chosen here.
    if (!showTape) CheckMenuItem(GetMenu(s.mainWindow), kCmdShowTape, MF_BYCOMMAND | MF_UNCHECKED);
    // A place on a monitor since unplugged would put the window out of reach: use the default.
    RECT placed{stored.x, stored.y, stored.x + width, stored.y + s.windowHeight};
    // Null comes back only when the rectangle touches no monitor. On a single screen 1920 wide, a
    // stored x of 1900 still overlaps by 20 pixels and is kept, while 2500 gives the default.
    POINT at = MonitorFromRect(&placed, MONITOR_DEFAULTTONULL) != HMONITOR{} ? stored : def;
    MoveWindow(s.mainWindow, at.x, at.y, width, s.windowHeight, FALSE);
}

// The dialogs' plain brush in the desktop's colours, when the desktop asks for them.
void MakeFaceBrush(DialogBrushes& b) {
    // Without the desktop's look the face stays null, which is why the code that deletes it tests
    // it first.
    b.look = DesktopLook();
    b.face = b.look.system ? CreateSolidBrush(b.look.face) : HBRUSH{};
}

// Grey for the dialogs' controls, and the stipple of bitmap 1 for their backgrounds.
void CreateDialogBrushes(HINSTANCE inst) {
    DialogBrushes b;
    MakeFaceBrush(b);
    b.grey = CreateSolidBrush(RGB(192, 192, 192));
    if (HRSRC res = FindResource(inst, MAKEINTRESOURCE_1, RT_BITMAP); res != HRSRC{}) {
        HGLOBAL bits = LoadResource(inst, res);
        LockResource(bits);
        LOGBRUSH lb;
        // With BS_DIBPATTERN, lbHatch carries a memory handle to a packed DIB, not a hatch style,
        // and lbColor says that its colour table holds RGB values. The resource therefore stays
        // loaded until the brush has been created.
        lb.lbStyle = BS_DIBPATTERN;
        lb.lbColor = DIB_RGB_COLORS;
        lb.lbHatch = bits;
        b.pattern = CreateBrushIndirect(&lb);
        GlobalUnlock(bits);
        FreeResource(bits);
    }
    SetBrushes(b);
}

// The desktop's colours changed: the Keypad and the dialogs take the look it asks for now (the
// platform then paints every window again).
LRESULT OnSysColorChange() {
    Shell& s = *shell;
    s.keypad.FollowLook(DesktopLook());
    DialogBrushes b = Brushes();
    // Before start-up has made them, it makes them in the new look.
    if (b.grey == HBRUSH{}) return 0;
    // Only the face depends on the desktop's colours. The old one is deleted before MakeFaceBrush
    // overwrites its handle; the grey and the pattern go back through SetBrushes unchanged.
    if (b.face != HBRUSH{}) DeleteObject(b.face);
    MakeFaceBrush(b);
    SetBrushes(b);
    return 0;
}

// The Exit command sends WM_CLOSE too, so both ways out save the place. Only the corner is
// written, since the width follows from ShowTape. PostQuitMessage then makes GetMessage return 0,
// which ends the loop in WinMain.
LRESULT OnClose(HWND hwnd) {
    Shell& s = *shell;
    // Stopped before the Keypad's Release, since each tick calls into the Keypad.
    KillTimer(s.mainWindow, s.mainTimer);
    RECT r;
    GetWindowRect(s.mainWindow, &r);
    files::WriteSetting("WindowYPos", r.top);
    files::WriteSetting("WindowXPos", r.left);
    s.keypad.Release();
    WinHelp(s.mainWindow, kHelpFile, HELP_QUIT, 0u);
    if (hwnd == s.mainWindow) PostQuitMessage(0);
    return 0;
}

// Delete produces no WM_CHAR, so CE has to be caught here. A digit comes through here as a key for
// the Tape and again as WM_CHAR for the engine.
LRESULT OnKeyDown(WPARAM vk) {
    if (vk == VK_DELETE) {
        shell->engine.ClearEntry();
    } else {
        shell->tape.OnTapeKey(vk);
    }
    return 0;
}

// Item states are worked out afresh each time the menu or an accelerator is about to be used.
LRESULT OnInitMenu(HWND hwnd, HMENU menu) {
    HMENU bar = GetMenu(hwnd);
    if (menu != bar) return 0;
    // When another program holds the clipboard open, Paste keeps the state it had last time.
    if (OpenClipboard(hwnd)) {
        EnableMenuItem(
            bar, kCmdPaste,
            MF_BYCOMMAND | (IsClipboardFormatAvailable(CF_TEXT) ? MF_ENABLED : MF_GRAYED));
        CloseClipboard();
    }
    // An enabled item without a check mark has state 0, so a nonzero state means the Tape is
    // shown.
    bool shown = GetMenuState(bar, kCmdShowTape, MF_BYCOMMAND) != 0;
    // Saving and printing also need more lines than a new Tape starts with: at exactly
    // kNewTapeCount they stay grey.
    UINT saveable = shown && shell->tape.TapeCount() > tape::kNewTapeCount ? MF_ENABLED : MF_GRAYED;
    for (UINT id : {kCmdSaveTape, kCmdSaveTapeAs, kCmdPrintTape}) {
        EnableMenuItem(bar, id, MF_BYCOMMAND | saveable);
    }
    for (UINT id : {kCmdNewTape, kCmdOpenTape, kCmdPrinterSetup}) {
        EnableMenuItem(bar, id, MF_BYCOMMAND | (shown ? MF_ENABLED : MF_GRAYED));
    }
    return 0;
}

void ShowTapeCommand(HWND hwnd) {
    Shell& s = *shell;
    // The mark is flipped first; its new state then decides the width, the focus and the stored
    // setting, so the three cannot disagree.
    bool checked = ToggleMenuCheck(hwnd, kCmdShowTape) == 1;
    RECT r;
    GetWindowRect(hwnd, &r);
    // The Tape is not hidden, only left outside the narrowed window.
    MoveWindow(hwnd, r.left, r.top, checked ? s.wideWidth : s.narrowWidth, r.bottom - r.top, TRUE);
    // Typing into a Tape that cannot be seen would go nowhere a person could tell.
    if (!checked && GetFocus() == s.tape.List()) SetFocus(hwnd);
    files::WriteSetting("ShowTape", checked ? 1 : 0);
}

// DialogBox returns only when the dialog has closed, so the procedure instance can be freed right
// after it.
void RunDialog(const char* templateName, DialogProc proc) {
    FARPROC instance = MakeProcInstance(proc, shell->instance);
    DialogBox(shell->instance, templateName, shell->mainWindow, instance);
    FreeProcInstance(instance);
}

void ConvertCommand(HWND hwnd, WORD id) {
    tape::ConvertCommand(hwnd, shell->tape, shell->engine.DisplayText(), id);
}

void TimeZonesCommand() {
    Shell& s = *shell;
    // The time-zone dialog keeps its own minute timer; the key flash waits meanwhile.
    KillTimer(s.mainWindow, s.mainTimer);
    RunDialog("TZTIME", zones::TZTIMEMSGPROC);
    // Restarted under the id kept in mainTimer, so OnClose can still stop it.
    SetTimer(s.mainWindow, s.mainTimer, kTimerPeriodMs, nullptr);
}

// The first entry with a matching id wins, so each id belongs here once; the order is otherwise
// free. The lambdas capture nothing, which lets them convert to plain function pointers, and they
// read the global shell only when run.
const CommandHandler kCommandHandlers[] = {
    {kCmdNewTape, [](HWND hwnd, WORD) { shell->tape.NewTapeCommand(hwnd); }},
    {kCmdOpenTape, [](HWND hwnd, WORD) { tape::OpenTapeCommand(hwnd, shell->tape); }},
    {kCmdSaveTape, [](HWND hwnd, WORD) { tape::SaveTapeCommand(hwnd, shell->tape, false); }},
    {kCmdSaveTapeAs, [](HWND hwnd, WORD) { tape::SaveTapeCommand(hwnd, shell->tape, true); }},
    {kCmdPrintTape,
     [](HWND hwnd, WORD) { shell->printer.PrintTapeCommand(hwnd, shell->instance, shell->tape); }},
    {kCmdPrinterSetup, [](HWND, WORD) { shell->printer.PrinterSetupCommand(); }},
    {kCmdExit, [](HWND hwnd, WORD) { SendMessage(hwnd, WM_CLOSE, 0, 0); }},
    {kCmdCopy, [](HWND hwnd, WORD) { CopyCommand(hwnd, shell->tape, shell->engine); }},
    {kCmdPaste, [](HWND hwnd, WORD) { PasteCommand(hwnd, shell->engine); }},
    {kCmdShowTape, [](HWND hwnd, WORD) { ShowTapeCommand(hwnd); }},
    {kCmdTimeZones, [](HWND, WORD) { TimeZonesCommand(); }},
    {kCmdClockCalculator, [](HWND, WORD) { RunDialog("CLOCK", clocks::CLOCKMSGPROC); }},
    {kCmdConvertDays, ConvertCommand},
    {kCmdConvertFilmFrames, ConvertCommand},
    {kCmdConvertTvFrames, ConvertCommand},
    {kCmdConvertSpokenWords, ConvertCommand},
    {kCmdHelpContents, [](HWND hwnd, WORD) { WinHelp(hwnd, kHelpFile, HELP_INDEX, 0u); }},
    {kCmdUsingHelp, [](HWND hwnd, WORD) { WinHelp(hwnd, kHelpFile, HELP_HELPONHELP, 0u); }},
    {kCmdAbout, [](HWND, WORD) { RunDialog("ABOUTBOX", HMABOUTMSGPROC); }},
    {kCmdMemoryClear, [](HWND, WORD) { shell->engine.MemoryClear(); }},
    {kCmdMemoryRecall, [](HWND, WORD) { shell->engine.MemoryRecall(); }},
    {kCmdMemoryStore, [](HWND, WORD) { shell->engine.MemoryStore(); }},
    {kCmdMemoryAdd, [](HWND, WORD) { shell->engine.MemoryAdd(); }},
};

}  // namespace

const CommandHandler* FindCommand(WPARAM id) {
    for (const CommandHandler& handler : kCommandHandlers) {
        if (handler.id == id) return &handler;
    }
    return nullptr;
}

namespace {

// The id is the whole of wParam and a control's notification code is the high half of lParam, as
// 16-bit Windows packs them. The Tape's list is tested first because its notifications are not in
// the command table.
LRESULT OnCommand(HWND hwnd, WPARAM id, LPARAM lParam) {
    if (id == tape::kTapeId) {
        // The cast restores the sign of negative codes: 0xFFFE becomes -2.
        shell->tape.OnTapeNotify(hwnd, static_cast<std::int16_t>(HIWORD(lParam)));
        return 0;
    }
    const CommandHandler* handler = FindCommand(id);
    if (!handler) return DefWindowProc(hwnd, WM_COMMAND, id, lParam);
    handler->run(hwnd, static_cast<WORD>(id));
    return 0;
}

}  // namespace

LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive with no Shell, before StartUp or after ShutDown, get the default
    // handling.
    if (!shell) return DefWindowProc(hwnd, message, wParam, lParam);
    Shell& s = *shell;
    switch (message) {
        case WM_CREATE:
            // WM_CREATE arrives inside CreateWindow, before StartUp has stored mainWindow, so
            // nothing here may rely on that field.
            s.keypad.CreateBrushes(DesktopLook());
            return 0;
        case WM_SYSCOLORCHANGE:
            return OnSysColorChange();
        case WM_PAINT:
            s.keypad.Paint(hwnd, s.displayFrame, s.engine.MemoryValue() != 0);
            return 0;
        case WM_CLOSE:
            return OnClose(hwnd);
        case WM_VKEYTOITEM:
            // The list box acts on this return value, so it is passed on and not replaced by 0.
            return tape::OnVKeyToItem(hwnd, wParam);
        case WM_KEYDOWN:
            return OnKeyDown(wParam);
        case WM_CHAR:
            // The mask keeps the code within the 0..255 that OnCharacter takes.
            s.engine.OnCharacter(static_cast<int>(wParam & 0xFF));
            return 0;
        case WM_TIMER:
            s.keypad.OnTimer(hwnd);
            return 0;
        case WM_INITMENU:
            return OnInitMenu(hwnd, static_cast<HMENU>(wParam));
        case WM_LBUTTONDOWN:
            // Mouse coordinates are signed 16-bit halves: 0xFFFB is -5, not 65531.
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

// Each failure destroys the windows made so far, children first, and leaves the Shell for the
// caller to reset. An answer of 0 is still a failure, because the caller tests whether the
// optional holds a value, not what the value is.
std::optional<int> StartUp(HINSTANCE inst, HINSTANCE prevInst, int cmdShow) {
    // Must exist before CreateWindow, whose WM_CREATE is handled through it.
    shell = std::make_unique<Shell>();
    Shell& s = *shell;
    s.instance = inst;

    // A previous instance has already registered the class, so only the first one does it.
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
            ShowStringResource(inst, ids::kStrRegisterClassFailed);
            return -1;
        }
    }

    // The low half is the horizontal base unit and the high half the vertical one; the window's
    // sizes and the Display's place are computed from them.
    LONG units = GetDialogBaseUnits();
    s.units = BaseUnits{LOWORD(units), HIWORD(units)};
    s.narrowWidth = NarrowWidth(s.units);
    s.windowHeight = WindowHeight(s.units);
    s.displayFrame = DisplayFrame(s.units);

    s.mainWindow =
        CreateWindow(kProgramName, kCaption,
                     WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0,
                     0, s.narrowWidth, s.windowHeight, HWND{}, 0, inst);
    if (s.mainWindow == HWND{}) {
        ShowStringResource(inst, ids::kStrCreateWindowFailed);
        return 2;
    }

    RECT d = DisplayRect(s.units);
    s.display = CreateWindow("Static", "", WS_CHILD | WS_VISIBLE | SS_RIGHT, d.left, d.top,
                             d.right - d.left, d.bottom - d.top, s.mainWindow, 0, inst);
    if (s.display == HWND{}) {
        DestroyWindow(s.mainWindow);
        return 0;
    }

    // Measured while the window still has its narrow width, so the Keypad is laid out in that area
    // and TapeRect starts from it. Widening the window before this line would shift both.
    GetClientRect(s.mainWindow, &s.clientRect);
    s.keypad.Layout(s.clientRect, s.displayFrame.bottom);
    s.keypad.Describe(s.mainWindow);

    s.wideWidth = WideWidth(s.units);
    MoveWindow(s.mainWindow, 0, 0, s.wideWidth, s.windowHeight, FALSE);

    // LBS_WANTKEYBOARDINPUT makes the list send its keys to the main window as WM_VKEYTOITEM, and
    // LBS_NOTIFY reports clicks through WM_COMMAND under kTapeId.
    RECT t = TapeRect(s.units, s.clientRect);
    // The list's name is what a screen reader calls it.
    HWND list = CreateWindow(
        "Listbox", "Tape",
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT, t.left,
        t.top, t.right - t.left, t.bottom - t.top, s.mainWindow, tape::kTapeId, inst);
    if (list == HWND{}) {
        DestroyWindow(s.display);
        DestroyWindow(s.mainWindow);
        return 0;
    }

    s.tape.Attach(list);
    s.tape.NewTape();
    PlaceWindow(s);
    s.printer.Prepare(s.mainWindow);
    ShowWindow(s.mainWindow, cmdShow);
    // The Display was created with empty text; this puts the engine's starting "0" on it.
    s.engine.Show("0");

    s.mainTimer = SetTimer(s.mainWindow, kMainTimerId, kTimerPeriodMs, nullptr);
    if (s.mainTimer != kMainTimerId) {
        ShowStringResource(inst, kStrStartupFailed);
        DestroyWindow(s.tape.List());
        DestroyWindow(s.display);
        DestroyWindow(s.mainWindow);
        return 0;
    }

    // Made after the last step that can fail, since a failed start skips ShutDown, where these
    // brushes are deleted.
    CreateDialogBrushes(inst);
    s.accelerators = LoadAccelerators(inst, kProgramName);
    SetFocus(s.mainWindow);
    return std::nullopt;
}

void DeliverMessage(MSG& msg) {
    // Tried against the main window whichever window has the focus, so shortcuts also work from
    // the Tape's list. A translated key stops here, or it would be typed as well.
    if (shell && TranslateAccelerator(shell->mainWindow, shell->accelerators, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

void ShutDown() {
    if (!shell) return;
    DialogBrushes b = Brushes();
    if (b.pattern != HBRUSH{}) DeleteObject(b.pattern);
    if (b.grey != HBRUSH{}) DeleteObject(b.grey);
    if (b.face != HBRUSH{}) DeleteObject(b.face);
    // Emptying the stored set keeps deleted handles from being used and returns it to its state
    // before start-up, which OnSysColorChange recognises by the null grey.
    SetBrushes(DialogBrushes{});
    UnregisterClass(kProgramName, shell->instance);
    shell.reset();
}

void OpenTapeAtStart(const char* file) {
    // Needs the menu and the Tape that StartUp made, so it runs after a successful start.
    if (!shell || !file || *file == '\0') return;
    Shell& s = *shell;
    // The file is the one named where the program was started, wherever the search of a bare
    // name would look. Its path stays the system's bytes, so that Save finds the same file.
    const std::string path = paths::Absolute(file);
    char title[files::kTitleSize];
    // Only the title is converted for display and limited to the buffer's size; the path used for
    // opening stays whole.
    text::CopyText(title, sizeof title, charset::FromFileName(paths::FileName(path)));
    // A Tape opened must be seen: the window widens as Show Tape widens it.
    if (GetMenuState(GetMenu(s.mainWindow), kCmdShowTape, MF_BYCOMMAND) == 0) {
        // This also stores ShowTape as 1, so the next run starts with the Tape shown.
        ShowTapeCommand(s.mainWindow);
    }
    tape::OpenTapeFile(s.mainWindow, s.tape, path, title);
}

int WinMain(HINSTANCE inst, HINSTANCE prevInst, const char* cmdLine, int cmdShow) {
    if (std::optional<int> failed = StartUp(inst, prevInst, cmdShow)) {
        shell.reset();
        return *failed;
    }
    OpenTapeAtStart(cmdLine);
    MSG msg;
    while (GetMessage(&msg, HWND{}, 0, 0)) DeliverMessage(msg);
    ShutDown();
    // The last message is WM_QUIT, whose wParam is the code given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}

}  // namespace app
