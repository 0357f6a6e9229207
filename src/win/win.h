// The platform layer: the calls HourMill makes, with the classic names and numbers, and
// nothing else. The program above it is written as for a message-driven desktop of the early
// nineties; a backend carries each call out: win/qt/ on Qt 6 Widgets (Linux), win/win32/ on the
// Windows calls of the same names. `win` is the program's only door to the system: no folder
// above it includes a system header, and it includes nothing of the program's. The program's
// resources come in as a table (win/resource_table.h) handed to RunProgram (win/entry.h), as a
// resource script is linked into an executable. Tests answer for the person through the hooks of
// win/testing.h, which only tests link; without them every dialog is the real one.
//
// Handles are 16-bit numbers, so that a window or a drawing context fits a word of an
// LPARAM (a list box's WM_COMMAND carries its handle in one). WPARAM is 32 bits wide, not 16: a
// list box index must reach a Tape of a million lines. Strings never travel in an LPARAM (pointers
// do not fit in 32 bits here): the few messages that carry one have a SendMessage overload of their
// own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace win {

// ---- Basic types ---------------------------------------------------------------------------

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using BOOL = int;
using ATOM = WORD;
using WPARAM = std::uint32_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using COLORREF = DWORD;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

enum class HINSTANCE : WORD {};
enum class HWND : WORD {};
enum class HDC : WORD {};
enum class HBRUSH : WORD {};
enum class HRGN : WORD {};
enum class HMENU : WORD {};
enum class HACCEL : WORD {};
enum class HICON : WORD {};
enum class HCURSOR : WORD {};

constexpr WORD LOWORD(LPARAM l) {
    return static_cast<WORD>(static_cast<DWORD>(l) & 0xFFFF);
}
constexpr WORD HIWORD(LPARAM l) {
    return static_cast<WORD>(static_cast<DWORD>(l) >> 16);
}
constexpr LPARAM MAKELONG(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr WORD HandleWord(HWND h) {
    return static_cast<WORD>(h);
}
constexpr WORD HandleWord(HDC h) {
    return static_cast<WORD>(h);
}

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

struct POINT {
    int x = 0;
    int y = 0;
};

// Right and bottom lie just outside the rectangle, so its width is right - left.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct MSG {
    HWND hwnd{};
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    // The character a key-down types (0 if none), which TranslateMessage turns into WM_CHAR.
    WORD keyChar = 0;
    // The modifiers held with a key (FSHIFT, FCONTROL, FALT bits), which accelerators match.
    WORD keyState = 0;
};

using WindowProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// ---- Messages ------------------------------------------------------------------------------

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_VKEYTOITEM = 0x002E;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_USER = 0x0400;

// List box messages. Indices travel in wParam as signed 32-bit numbers; -1 is "none" (or,
// for LB_INSERTSTRING, the end).
constexpr UINT LB_ADDSTRING = WM_USER + 1;
constexpr UINT LB_INSERTSTRING = WM_USER + 2;
constexpr UINT LB_DELETESTRING = WM_USER + 3;
constexpr UINT LB_RESETCONTENT = WM_USER + 5;
constexpr UINT LB_SETCURSEL = WM_USER + 7;
constexpr UINT LB_GETCURSEL = WM_USER + 9;
constexpr UINT LB_GETTEXT = WM_USER + 10;
constexpr UINT LB_GETTEXTLEN = WM_USER + 11;
constexpr UINT LB_GETCOUNT = WM_USER + 12;
constexpr UINT LB_GETTOPINDEX = WM_USER + 15;
constexpr UINT LB_SETTOPINDEX = WM_USER + 24;
// Room for wParam more lines of lParam characters in all, taken before a large fill so that
// the fill moves nothing; answers the lines there is room for, or LB_ERRSPACE. A message of
// later Windows versions, numbered in the same series as the others here.
constexpr UINT LB_INITSTORAGE = WM_USER + 41;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

// List box notifications (high word of WM_COMMAND's lParam).
constexpr int LBN_ERRSPACE = -2;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;

// Drop-down list (combo box) messages, in the same numbering; CB_ERR is -1, "none".
constexpr UINT CB_ADDSTRING = WM_USER + 3;
constexpr UINT CB_DELETESTRING = WM_USER + 4;
constexpr UINT CB_GETCOUNT = WM_USER + 6;
constexpr UINT CB_GETCURSEL = WM_USER + 7;
constexpr UINT CB_GETLBTEXT = WM_USER + 8;
constexpr UINT CB_GETLBTEXTLEN = WM_USER + 9;
constexpr UINT CB_INSERTSTRING = WM_USER + 10;
constexpr UINT CB_RESETCONTENT = WM_USER + 11;
constexpr UINT CB_SETCURSEL = WM_USER + 14;
constexpr UINT CB_SHOWDROPDOWN = WM_USER + 15;
constexpr UINT CB_GETDROPPEDSTATE = WM_USER + 23;
constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;
// A drop-down list holds at most this many entries; one more is refused with CB_ERRSPACE. An
// index must fit the 16-bit integer a dialog keeps it in.
constexpr int kComboBoxCapacity = 32767;

// Drop-down list notifications (high word of WM_COMMAND's lParam): a person chose another
// entry (never sent for CB_SETCURSEL).
constexpr int CBN_SELCHANGE = 1;

// Check box messages and states. An automatic check box toggles itself when clicked (or on
// Space), then tells its dialog with BN_CLICKED.
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr int BN_CLICKED = 0;

// Scroll codes (wParam of WM_VSCROLL).
constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_ENDSCROLL = 8;  // the arrow let go

// Virtual keys.
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_NUMPAD0 = 0x60;  // VK_NUMPAD1..9 follow
constexpr WPARAM VK_MULTIPLY = 0x6A;
constexpr WPARAM VK_ADD = 0x6B;
constexpr WPARAM VK_SUBTRACT = 0x6D;
constexpr WPARAM VK_DECIMAL = 0x6E;
constexpr WPARAM VK_DIVIDE = 0x6F;
constexpr WPARAM VK_F1 = 0x70;  // VK_F2..F12 follow
constexpr WPARAM VK_F4 = 0x73;
// Letters and digits are their upper-case ASCII codes: 'A'..'Z', '0'..'9'.

// ---- Styles --------------------------------------------------------------------------------

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CHILD = 0x40000000;

constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;

// ---- Windows and the message queue ---------------------------------------------------------

// The system colours, each the desktop's colour for one part of the screen.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;  // the desktop
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNTEXT = 18;
// As the desktop has them now: on an ordinary light desktop the classic colours (white windows,
// black text, grey buttons), on a dark or high-contrast one the desktop's own. When they change
// while the program runs, every top-level window and dialog hears WM_SYSCOLORCHANGE, and then
// every window is painted again.
COLORREF GetSysColor(int index);

// SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof(HIGHCONTRAST), &hc, 0): hc.dwFlags has
// HCF_HIGHCONTRASTON while the desktop asks programs for high contrast.
constexpr UINT SPI_GETHIGHCONTRAST = 0x0042;
constexpr DWORD HCF_HIGHCONTRASTON = 0x00000001;
struct HIGHCONTRAST {
    UINT cbSize = sizeof(HIGHCONTRAST);
    DWORD dwFlags = 0;
    const char* lpszDefaultScheme = nullptr;
};
// Only SPI_GETHIGHCONTRAST; FALSE for any other action.
BOOL SystemParametersInfo(UINT action, UINT param, void* pvParam, UINT winIni);

struct WNDCLASS {
    UINT style = 0;
    WindowProc lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance{};
    HICON hIcon{};
    HCURSOR hCursor{};
    int hbrBackground = COLOR_WINDOW + 1;  // a system colour index + 1
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

ATOM RegisterClass(const WNDCLASS* wc);  // 0 on failure
BOOL UnregisterClass(const char* className, HINSTANCE inst);

// A top-level window (no WS_CHILD) gets the menu bar of its class's menu (space for a menu bar
// is kept even when the class names none). For a child, `id` is its control id. The size of a
// top-level window is its outer size without the window manager's frame; its client area is
// what lies below the menu bar. WM_CREATE reaches the window procedure before this returns.
// Built-in classes: "Static" (text only) and "Listbox".
HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, WORD id, HINSTANCE inst);
BOOL DestroyWindow(HWND hwnd);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates, outer size as above
BOOL SetWindowText(HWND hwnd, const char* text);
HWND SetFocus(HWND hwnd);  // returns the window that had the focus
HWND GetFocus();
// A disabled window takes no keyboard or mouse input and cannot be closed; the windows it owns
// (a dialog) stay usable. Returns TRUE when the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure at once and returns its answer.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The messages that carry a string: WM_SETTEXT (to a "Static", which SetWindowText sends),
// LB_ADDSTRING, LB_INSERTSTRING, CB_ADDSTRING, CB_INSERTSTRING (read), LB_GETTEXT and
// CB_GETLBTEXT (written; the buffer must hold LB_GETTEXTLEN + 1 or CB_GETLBTEXTLEN + 1 bytes).
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, const char* text);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, char* buffer);
// Lines `first` to `end` - 1 of a list box into `room` of `size` bytes, as many whole lines as
// fit, each followed by `separator` in place of its terminator: the bytes LB_GETTEXT would give
// line by line, for reading a long list at the cost of one call rather than a message a line.
// Returns the lines copied (-1 when hwnd is no list box or first is no line of it, 0 when the
// first line does not fit) and sets *used to the bytes written.
int CopyListboxLines(HWND hwnd, int first, int end, char* room, std::size_t size, char separator,
                     std::size_t* used);
// The `count` terminated `texts`, of `lengths` characters, into a list box as lines `index`,
// `index` + 1, ...: what LB_INSERTSTRING would do text by text, up to the first that finds no
// room (LBN_ERRSPACE sent once), for filling a long list at the cost of one call and without
// measuring again what the caller knows. Returns the lines inserted, -1 when hwnd is no list
// box or index is no place in it.
int InsertListboxLines(HWND hwnd, int index, const char* const* texts, const std::size_t* lengths,
                       int count);
// Appends to the program's queue; FALSE only if the queue is full.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Waits, running the platform's events, until a message is queued; FALSE for WM_QUIT, whose
// wParam is the exit code. Paint and timer messages are made when nothing else waits.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;
// Like GetMessage without the wait; FALSE when nothing is queued.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
BOOL TranslateMessage(const MSG* msg);  // queues the WM_CHAR of a key-down that types one
LRESULT DispatchMessage(const MSG* msg);

// No callback: the timer arrives as WM_TIMER with wParam id. Returns id, or 0 on failure.
UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, void* callback);
BOOL KillTimer(HWND hwnd, UINT id);

// ---- Resources, metrics, messages to the user ----------------------------------------------

HICON LoadIcon(HINSTANCE inst, const char* name);
constexpr const char* IDC_ARROW = "#32512";
HCURSOR LoadCursor(HINSTANCE inst, const char* name);
// Copies string resource `id` into buffer (at most size - 1 bytes); returns its length, 0 if
// there is no such string.
int LoadString(HINSTANCE inst, UINT id, char* buffer, int size);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);  // of the primary screen
// Low word: the average character width, high word: the height, of the system font.
LONG GetDialogBaseUnits();

enum class HMONITOR : WORD {};
constexpr DWORD MONITOR_DEFAULTTONULL = 0;
// The monitor that the rectangle (screen coordinates) overlaps, of all that are plugged in;
// none when it overlaps none.
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
// Modal: the program's queue keeps running (paint, timers) while it waits. A caption of
// nullptr shows "Error".
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// ---- Private profile files -----------------------------------------------------------------
// A file name without a directory lies in the settings directory ($XDG_CONFIG_HOME/hourmill
// or ~/.config/hourmill). Sections and keys match regardless of case; other lines are kept;
// a write replaces the file whole, so a crash never leaves half of one.

// The number the key's value begins with (an optional sign and decimal digits; none is 0), held
// to the range of a 16-bit int; `def` only when the file or the key is missing.
UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);
// Copies the key's text (or `def`) into buffer; returns the number of bytes copied.
int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer,
                            int size, const char* file);
// FALSE (and nothing written) when the file cannot be written.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);

// ---- Drawing -------------------------------------------------------------------------------

struct PAINTSTRUCT {
    HDC hdc{};
    BOOL fErase = FALSE;
    RECT rcPaint;
};
// The update area is first filled with the class background.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// Drawing on a window's client area lasts until the next paint; on a list box it only measures.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
int SetBkMode(HDC hdc, int mode);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);

constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_SINGLELINE = 0x0020;
// count -1: the text runs to its terminator.
int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format);
BOOL TextOut(HDC hdc, int x, int y, const char* text, int count);
// Low word: width, high word: height, in pixels, of the text in the context's font.
DWORD GetTextExtent(HDC hdc, const char* text, int count);

HBRUSH CreateSolidBrush(COLORREF color);
constexpr int BLACK_BRUSH = 4;
HBRUSH GetStockObject(int object);  // a stock brush; never to be deleted
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);

// A rounded rectangle from (left, top) to (right, bottom), corners quarter ellipses of the
// given full width and height. A pixel belongs to it when its centre lies inside: in client
// pixels for PtInRegion and GetRgnBox, and in the screen's pixels (finer on a scaled screen)
// for FrameRgn and InvertRgn, so the hit test and the drawing agree.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                        int ellipseHeight);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC hdc, HRGN rgn);
int GetRgnBox(HRGN rgn, RECT* rect);

BOOL DeleteObject(HBRUSH brush);
BOOL DeleteObject(HRGN rgn);

// ---- Menus, accelerators -------------------------------------------------------------------
// WM_INITMENU (wParam: the menu bar's handle) reaches the window before its menu opens and
// before an accelerator becomes a command; the command of an item then grayed is dropped.

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
HMENU GetMenu(HWND hwnd);
// The previous check state, or -1 when there is no such item (or no menu).
DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags);
// The item's MF_GRAYED / MF_CHECKED bits, or (UINT)-1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
// The previous state, or -1 when there is no such item.
int EnableMenuItem(HMENU menu, UINT id, UINT flags);

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
HACCEL LoadAccelerators(HINSTANCE inst, const char* name);
// A key-down or character matching an entry becomes WM_COMMAND(cmd) for the window, sent at
// once; TRUE when the message was an accelerator (even when its command was dropped).
int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg);

// ---- Dialogs -------------------------------------------------------------------------------

using DialogProc = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using FARPROC = DialogProc;
// Procedure instances are the procedures themselves here.
inline FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}
inline void FreeProcInstance(FARPROC) {}

// Runs the dialog of the named template modally, the program's queue still running; returns
// the EndDialog result, or -1 when the dialog cannot be made.
int DialogBox(HINSTANCE inst, const char* templateName, HWND owner, DialogProc proc);
BOOL EndDialog(HWND dialog, int result);
// A modeless dialog of the named template, owned by `owner`: made, initialised and left to the
// program's own loop (which offers its messages to IsDialogMessage); shown only when the
// template says WS_VISIBLE or the program shows it. 0 when it cannot be made. DestroyWindow
// ends it.
HWND CreateDialog(HINSTANCE inst, const char* templateName, HWND owner, DialogProc proc);
// Enter (the default button), Escape (IDCANCEL) and Tab for a dialog; TRUE when used.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetDlgItem(HWND dialog, int id);
// Sets the text of the dialog's control `id`; FALSE when there is none.
BOOL SetDlgItemText(HWND dialog, int id, const char* text);

constexpr int GWW_ID = -12;
// GWW_ID: the control id of a child window; 0 for anything else asked.
WORD GetWindowWord(HWND hwnd, int index);

// A dialog's vertical scroll bar: a press on an arrow, and each repeat while it is held there,
// sends WM_VSCROLL to the dialog, wParam SB_LINEUP (the upper arrow) or SB_LINEDOWN, the scroll
// bar's handle in the high word of lParam; letting go sends SB_ENDSCROLL. With the focus, Up
// and Down do the same, and Page Up, Page Down, Home and End send their own codes.

// The kinds of control WM_CTLCOLOR asks about (high word of lParam; wParam is the HDC). The
// answer is a brush handle, or 0 for the platform's own colours.
constexpr int CTLCOLOR_MSGBOX = 0;
constexpr int CTLCOLOR_EDIT = 1;
constexpr int CTLCOLOR_LISTBOX = 2;
constexpr int CTLCOLOR_BTN = 3;
constexpr int CTLCOLOR_DLG = 4;
constexpr int CTLCOLOR_SCROLLBAR = 5;
constexpr int CTLCOLOR_STATIC = 6;

BOOL OffsetRect(RECT* rect, int dx, int dy);

// ---- Resources and global memory -----------------------------------------------------------

enum class HGLOBAL : WORD {};
enum class HRSRC : WORD {};
constexpr int RT_BITMAP = 2;
// "#1" names resource number 1.
constexpr const char* MAKEINTRESOURCE_1 = "#1";
HRSRC FindResource(HINSTANCE inst, const char* name, int type);
HGLOBAL LoadResource(HINSTANCE inst, HRSRC res);
const void* LockResource(HGLOBAL res);
BOOL FreeResource(HGLOBAL res);

constexpr UINT GMEM_MOVEABLE = 0x0002;
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
HGLOBAL GlobalFree(HGLOBAL mem);  // 0 when freed

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_DIBPATTERN = 5;
constexpr UINT DIB_RGB_COLORS = 0;
struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;  // BS_DIBPATTERN: DIB_RGB_COLORS
    HGLOBAL lbHatch{};     // BS_DIBPATTERN: a block holding a packed device-independent bitmap
};
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// ---- Clipboard -----------------------------------------------------------------------------
// Text in the Windows character set; what the desktop's clipboard holds that the set cannot
// hold reads as '?'.

constexpr UINT CF_TEXT = 1;
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
// The clipboard owns the block from then on.
HGLOBAL SetClipboardData(UINT format, HGLOBAL mem);
HGLOBAL GetClipboardData(UINT format);

// ---- Help ----------------------------------------------------------------------------------

constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_KEY = 0x0101;
// Opens (or closes, HELP_QUIT) the help viewer on the program's help pages.
BOOL WinHelp(HWND hwnd, const char* helpFile, UINT command, DWORD data);
BOOL WinHelp(HWND hwnd, const char* helpFile, UINT command, const char* keyword);

// ---- Screen readers ------------------------------------------------------------------------
// Controls speak for themselves; what the program draws on a client area is known to a
// screen reader only as the program describes it.

struct ACCESSIBLEAREA {
    UINT id = 0;                  // the program's own number for it: the same again replaces it
    RECT rect;                    // client coordinates; an empty one removes the area
    const char* name = nullptr;   // what the reader calls it
    const char* value = nullptr;  // a label's value: what it shows
    // A push button: what pressing it (with the reader) posts to the window, as a click on it
    // does. 0: a label.
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
// The areas of a window are read row by row, after its child controls.
BOOL SetAccessibleArea(HWND hwnd, const ACCESSIBLEAREA* area);
// A control's value as a reader says it, where the control cannot show it itself: a dialog's
// scroll bar used as a spin button is read as the number it sets. Its name is its text.
BOOL SetAccessibleValue(HWND control, const char* value);

// ---- File dialogs, the busy cursor ----------------------------------------------------------

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;

// The filter is a list of pairs of terminated texts (description, pattern) ending in an empty
// text; patterns match regardless of case, and the default extension is added to a name that
// has none. On OK the chosen path and its file name fill lpstrFile and lpstrFileTitle.
struct OPENFILENAME {
    DWORD lStructSize = 72;
    HWND hwndOwner{};
    HINSTANCE hInstance{};
    const char* lpstrFilter = nullptr;
    char* lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;
    char* lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    char* lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    const char* lpstrDefExt = nullptr;
};
// Modal, the program's queue still running; FALSE when cancelled.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

constexpr const char* IDC_WAIT = "#32514";
HCURSOR SetCursor(HCURSOR cursor);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();

// ---- Files ---------------------------------------------------------------------------------
// Every file the program reads or writes goes through these calls.

// The platform's own handle of an open file (a descriptor on POSIX, a HANDLE on Windows), wide
// enough for either.
using HFILE = std::intptr_t;
constexpr HFILE HFILE_ERROR = -1;
constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_CREATE = 0x1000;
struct OFSTRUCT {
    BYTE cBytes = 0;  // unused: with a path of 256 its size no longer fits a byte
    BYTE fFixedDisk = 1;
    WORD nErrCode = 0;  // errno of a failure
    char szPathName[256] = "";
};
// A name without a directory is looked for in the current directory, the settings directory,
// the program's data directories and the PATH; OF_CREATE creates or truncates in place. Only
// a regular file is opened, and the open never waits (a named pipe or a device is refused at
// once: EINVAL, a folder EISDIR). The handle is not inherited by programs started later, and
// its bytes are read as they are. HFILE_ERROR on failure, with the reason in nErrCode.
HFILE OpenFile(const char* fileName, OFSTRUCT* of, UINT style);
// Up to `count` bytes of the file into `buffer`, waiting for them as a read of a file does: the
// number read, 0 at the end of the file, HFILE_ERROR on a failed read. A read that a signal
// breaks into is made again.
LONG _lread(HFILE file, void* buffer, UINT count);
// 0, or HFILE_ERROR when the handle was no open file.
HFILE _lclose(HFILE file);
// The size of the open file, its low 32 bits answered and the high ones in *high; 0 and 0 for
// a handle whose size is not known (a pipe).
DWORD GetFileSize(HFILE file, DWORD* high);

struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};
// Which file an open handle is (its volume and its index there: on POSIX the device and the
// inode), its size and the time of its last write, in 100 ns since 1601. Of the system's
// record, only what the program asks.
struct BY_HANDLE_FILE_INFORMATION {
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber = 0;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    DWORD nFileIndexHigh = 0;
    DWORD nFileIndexLow = 0;
};
// FALSE for a handle that is no open file.
BOOL GetFileInformationByHandle(HFILE file, BY_HANDLE_FILE_INFORMATION* info);

// A file written whole or not at all: the settings file and the Tape files are saved through
// it, so that a crash or a full disk leaves either the old file or the new one, never half of
// one. The new text goes to a fresh file beside the target; Commit puts it in the target's
// place once every byte is on the disk, and any failure before that leaves the target as it
// was and removes the fresh file. Where the file system allows, the fresh file has no name
// until Commit links it in and renames it over the target at once, so that a process killed
// in the middle of a save leaves nothing behind; elsewhere it is a hidden file beside the
// target, removed on every path but a kill.
class FileReplacement {
  public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    // False, with the reason in Error(), when the fresh file cannot be made, or when the
    // target exists but is no file that may be written: a read-only file is not replaced
    // behind its owner's back (its mode bits are asked too, as root may write anything).
    // Saving through a symbolic link replaces the file it names and keeps the link; a link
    // that names nothing is refused.
    bool Create(const std::string& target);

    // Appends the bytes; nothing more once a write has failed.
    void Write(std::string_view bytes);
    void WriteLine(std::string_view line) {
        Write(line);
        Write("\n");
    }
    bool Ok() const { return error_ == 0; }
    // The errno of the first failure, 0 while there is none.
    int Error() const { return error_; }

    // Puts the new file in the target's place; false, the target untouched, on any failure.
    bool Commit();

  private:
    bool Fail(int error);
    void Discard();

    std::string target_;
    std::string temp_;  // the fresh file's name, while it has one
    bool unnamed_ = false;
    std::FILE* stream_ = nullptr;
    int error_ = 0;
};

// The whole of `contents` as the new file at `path`, by way of a FileReplacement.
bool ReplaceFile(const std::string& path, std::string_view contents);

// ---- Printing ------------------------------------------------------------------------------
// A printer's context draws on pages of the printer chosen in the print dialog: a desktop printer
// or a PDF file. What is drawn is held back until ENDDOC, so that a job abandoned before then sends
// nothing at all.

struct DEVMODE;  // a printer's settings, in a block of the platform's own making

// The start of a DEVNAMES block: where its three terminated names begin, counted in bytes from
// the start of the block.
struct DEVNAMES {
    WORD wDriverOffset = 0;
    WORD wDeviceOffset = 0;
    WORD wOutputOffset = 0;
    WORD wDefault = 0;  // 1: the desktop's default printer
};

constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;

struct PRINTDLG {
    DWORD lStructSize = 52;
    HWND hwndOwner{};
    HGLOBAL hDevMode{};   // DEVMODE
    HGLOBAL hDevNames{};  // DEVNAMES and its names
    HDC hDC{};
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 0;
    HINSTANCE hInstance{};
    LPARAM lCustData = 0;
};
// The print dialog, or with PD_PRINTSETUP the printer setup dialog; it starts on the printer
// and settings of hDevNames and hDevMode when given, else on the default printer, and always
// offers a PDF file. On OK it fills in new blocks (freeing those given), nCopies, and with
// PD_RETURNDC a context for the printer chosen. FALSE when cancelled or when no dialog can be
// had.
BOOL PrintDlg(PRINTDLG* pd);
// A printer's context from the names of a DEVNAMES block and its settings (devMode may be
// null); 0 for a printer that is not there.
HDC CreateDC(const char* driver, const char* device, const char* output, const DEVMODE* devMode);
// Ends a printer's context; a job not yet ended with ENDDOC is abandoned.
BOOL DeleteDC(HDC hdc);

constexpr int VERTRES = 10;  // the printable height in device units (pixels on a screen)
int GetDeviceCaps(HDC hdc, int index);

struct TEXTMETRIC {
    int tmHeight = 0;  // ascent + descent
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;  // the space the font asks for between lines
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
};
// Of the context's font: on a printer its default font, a fixed-pitch one.
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);

// Printer escapes, and their failures (negative results).
constexpr int NEWFRAME = 1;
constexpr int SETABORTPROC = 9;
constexpr int STARTDOC = 10;
constexpr int ENDDOC = 11;
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;  // the abort procedure answered FALSE: the job is abandoned
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

// Called at each page end while the page is spooled; FALSE abandons the job.
using AbortProc = BOOL (*)(HDC hdc, int code);
inline AbortProc MakeProcInstance(AbortProc proc, HINSTANCE) {
    return proc;
}
inline void FreeProcInstance(AbortProc) {}
// STARTDOC: `input` is the document's name (`count` bytes, the terminator included); NEWFRAME
// and ENDDOC take none. A positive result is success. A failed NEWFRAME or ENDDOC puts the
// errno of its reason into `output` (an int) when it is given, 0 when the printer gave none.
int Escape(HDC hdc, int escape, int count, const char* input, void* output);
// SETABORTPROC.
int Escape(HDC hdc, int escape, int count, AbortProc input, void* output);
inline int Escape(HDC hdc, int escape, int count, std::nullptr_t, void* output) {
    return Escape(hdc, escape, count, static_cast<const char*>(nullptr), output);
}

}  // namespace win
