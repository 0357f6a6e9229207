// Hooks for tests: they stand in for the person in front of the screen (answering message
// boxes, typing, clicking), record what the program asked, and run its queue until idle.
// Without them the real dialogs are shown. Only tests link them: the program has none. The
// records of what was asked are the ones of the seam the backends answer through
// (win/seam/stand_in.h).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/resource_table.h"
#include "win/seam/stand_in.h"
#include "win/win.h"

namespace win::testing {

using seam::FileDialogRecord;
using seam::HelpRecord;
using seam::MessageBoxRecord;
using seam::PrintAnswer;
using seam::PrintDialogRecord;
using seam::PrintJobRecord;

// The platform of one test, which the calls below act on; one at a time. Where its windows show
// is the backend's choice (on Qt the offscreen platform unless QT_QPA_PLATFORM says otherwise,
// on Windows the desktop the test runs on). It has a settings directory of its own in a
// temporary folder that goes with it. Its menus, dialogs, icons, bitmaps, strings and help come
// from `resources` (the program's own, resources::Table(), or a test's), which outlives it.
class Platform {
  public:
    explicit Platform(const ResourceTable& resources);
    // Destroys every window, class, timer, brush, region, menu and global block, empties the
    // queue, closes the clipboard and the help viewer, and removes the settings folder.
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // As destroying the platform and making a new one, with the same settings folder: message
    // boxes are shown again (AnswerMessageBoxes is undone, what was asked forgotten), the list
    // box capacity is back to its default and the failures below are off.
    void Reset();

    struct State;

  private:
    std::unique_ptr<State> state_;
};

using Deliver = std::function<void(MSG&)>;
// Runs the platform's events and hands every queued message to `deliver` (by default
// TranslateMessage + DispatchMessage) until nothing is left to do. Timers are not waited for.
// A paint that `deliver` leaves unpainted is dropped, not handed over again. The quit message
// is left in the queue.
void RunUntilIdle(const Deliver& deliver = {});
// The same, for at least `ms` milliseconds, so that timers fire.
void RunFor(int ms, const Deliver& deliver = {});
// How long a test waits for something that takes a few timer ticks: far longer than any
// machine needs, so that a slow run waits longer rather than failing.
constexpr int kPatientMs = 20000;
// Runs as RunFor does until `done` answers true, asked after each turn, or until `ms`
// milliseconds have passed: whether it came.
bool RunUntil(const std::function<bool()>& done, int ms = kPatientMs, const Deliver& deliver = {});

// The answer given to every later MessageBox, instead of showing it; records each one asked.
void AnswerMessageBoxes(int answer);
const std::vector<MessageBoxRecord>& MessageBoxes();
void ClearMessageBoxes();

// A real key press and release, delivered to the window with the keyboard focus as the
// platform delivers a person's key. `ch` is the character the key types (0 for none).
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool keypad = false;  // the key is on the numeric keypad
};
void PressKey(WPARAM vk, char ch = 0, Modifiers mods = {});
// Types each character as the key that makes it (digits, letters, + - * / = : ; . space,
// '\r' Return, '\b' Backspace, '\x1b' Escape).
void TypeText(const char* text);
// A real left-button press and release at client coordinates of the window, to whatever is
// shown on top there.
void Click(HWND hwnd, int x, int y);
// The same press, held down while the platform runs until `done` answers true or `ms`
// milliseconds have passed, then released: whether `done` came.
bool HoldMouseUntil(HWND hwnd, int x, int y, const std::function<bool()>& done,
                    int ms = kPatientMs);

// What the window's client area shows now, as 0x00RRGGBB: on a scaled screen, the screen's
// pixel under the centre of the client pixel.
DWORD PixelAt(HWND hwnd, int x, int y);
// The screen's pixels to a client pixel of the window (Qt's scale factor; on Windows the
// window's DPI / 96), and one of those pixels, counted from the client area's top-left corner.
double DevicePixelRatio(HWND hwnd);
DWORD DevicePixelAt(HWND hwnd, int x, int y);
// A picture of a top-level window (or dialog) with its children and menu bar, as PNG.
bool SaveScreenshot(HWND hwnd, const std::string& path);
// A window's children as the platform shows them, each with its control id and its outer
// rectangle in the parent's client coordinates.
struct ChildWindow {
    HWND hwnd{};
    WORD id = 0;
    RECT rect{};
};
std::vector<ChildWindow> ChildWindows(HWND parent);

// How wide `text` is in the font the control draws its own text with.
int ControlTextWidth(HWND control, const std::string& text);

// From now until the platform is reset or goes, a system font of base units bx x by, for the
// windows made after the call: on Qt the desktop's family at the height by, stretched to the
// width bx, which every control then draws and measures in (GetDialogBaseUnits answers what it
// measures, within a pixel of the wish); on Windows GetDialogBaseUnits answers bx x by while the
// controls keep the system's own font.
void ForceBaseUnits(int bx, int by);

// The text a list box shows for a line, as the bytes it holds.
std::string ListboxLine(HWND listbox, int index);
int ListboxTopIndex(HWND listbox);
int ListboxVisibleLines(HWND listbox);

// The entry a closed drop-down list shows, as the bytes it holds; empty for none.
std::string ComboBoxText(HWND combo);
// Opens the drop-down list and clicks its entry at `index`, as a person picks one; false when
// there is no such entry or the list stayed open.
bool ChooseComboBoxEntry(HWND combo, int index);

// How many lines a list box takes before it reports that it is full.
void SetListboxCapacity(std::size_t lines);

// Windows as the program made them, through classic calls that the program itself never makes.
BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
// Copies the window's text (a caption, a control's text) into buffer, at most size - 1 bytes;
// returns the number copied.
int GetWindowText(HWND hwnd, char* buffer, int size);
// The area (all of the client area for rect nullptr) is painted again with the next WM_PAINT.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// A top-level window's place as the window system has it, and a person's move of it (as a drag
// of its caption ends) to x, y: on Windows its frame's top-left corner, the system's frame
// included; under Qt its client area's (menu bar included), the window manager's frame around.
POINT WindowPlace(HWND window);
void MoveLikeAPerson(HWND window, int x, int y);

// ---- Menus, dialogs, clipboard, help -------------------------------------------------------

// Opens the menu bar's popup at that index as a person would (WM_INITMENU first), saves a
// picture of it as PNG and closes it again.
bool SaveMenuScreenshot(HWND window, int popupIndex, const std::string& path);
// A picture as 0x00RRGGBB pixels, row by row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};
// The popup that SaveMenuScreenshot saves, as its pixels; empty when it does not open.
Picture MenuPicture(HWND window, int popupIndex);
// The window's client area as the screen shows it now, a pixel to a client pixel (on a scaled
// screen, the screen's pixel under each client pixel's centre): what reached the screen, where
// PixelAt reads what was drawn.
Picture ShownClientArea(HWND hwnd);
// A window or control as the screen shows it, its frame included; empty when it is not shown.
Picture WindowPicture(HWND hwnd);
// Chooses the item as a person would with the mouse: WM_INITMENU first, then the item's
// command if it is enabled.
void ChooseMenuItem(HWND window, UINT id);
// The dialog being run, or none: one that EndDialog ended is no longer.
HWND ActiveDialog();
// Runs `action` once, when the next dialog has been shown and its modal loop runs: the place
// for a test to look at it and answer it (PressKey, Click, SaveScreenshot).
void WhenDialogShown(std::function<void(HWND dialog)> action);

// The desktop clipboard's text, as UTF-8.
std::string ClipboardText();
void SetClipboardText(const std::string& utf8);
// A picture and no text.
void SetClipboardImageOnly();
// The next call of each fails once.
void FailNextGlobalAlloc();
void FailNextGlobalLock();
void FailNextOpenClipboard();

const std::vector<HelpRecord>& HelpRequests();
bool HelpViewerOpen();
// The file name of the page the viewer shows ("index.html"), empty when closed.
std::string HelpViewerPage();
// Where the viewer is on the screen, its frame included; empty when closed.
RECT HelpViewerFrame();
// Where the first `text` (UTF-8) the viewer shows ends across, in pixels from the page's left
// edge; -1 when it shows none.
int HelpViewerTextEnd(const std::string& text);
// The folders help pages are looked for in; empty: the pages the build copied beside the
// program.
void SetHelpFolders(const std::vector<std::string>& folders);

// The pixel (0xAARRGGBB) of a top-level window's icon at the icon's own size; 0 without one.
DWORD WindowIconPixel(HWND window, int x, int y);
// The texts of the items of the menu bar's popup at that index, as the program gave them (UTF-8,
// "&" and "\t" kept; "" for a separator; a nested popup's title followed by its items, each
// prefixed with "> ").
std::vector<std::string> MenuTexts(HWND window, int popupIndex);
// As a person clicking the window manager's close box of a top-level window or dialog.
void ClickCloseBox(HWND window);

// ---- Screen readers ------------------------------------------------------------------------
// What a screen reader finds through the platform's accessibility, as it asks for it.

struct AccessibleNode {
    std::string role;  // "PushButton", "StaticText", "List", "ListItem", "Client", "ComboBox" ...
    std::string name;  // UTF-8
    std::string value;
    bool selected = false;
    bool focused = false;
    bool checked = false;
    std::vector<std::string> actions;  // "Press" ...
    std::string keyBinding;            // the key that does its first action ("Ctrl+N")
    std::vector<AccessibleNode> children;
};
// The tree below a top-level window or dialog.
AccessibleNode AccessibleTree(HWND window);
// Does the action of the first object below the window with that role and name, as a screen
// reader does; false when there is no such object or action.
bool DoAccessibleAction(HWND window, const std::string& role, const std::string& name,
                        const std::string& action);

struct AccessibleEventRecord {
    std::string type;  // "Selection", "Focus", "NameChanged", "ValueChanged", "ObjectReorder" ...
    std::string role;  // of the object it is about
    std::string name;
    std::string value;
};
// From now on a screen reader listens (until the platform is reset): the program's objects
// report their changes, as to a screen reader, and each report is recorded.
void ListenAsScreenReader();
const std::vector<AccessibleEventRecord>& AccessibleEvents();
void ClearAccessibleEvents();

// ---- The desktop's colours -----------------------------------------------------------------

// The desktop's look as a person sets it in the desktop's settings while the program runs, until
// the platform is reset or goes: on Qt the application's palette (and GTK_THEME naming a
// high-contrast theme for highContrast), on Windows the system colours of the session
// (SetSysColors) and its high-contrast setting (which Wine does not keep: there highContrast
// is not heard). std::nullopt puts the desktop's own back.
struct DesktopColours {
    COLORREF window = RGB(255, 255, 255);
    COLORREF windowText = RGB(0, 0, 0);
    COLORREF face = RGB(192, 192, 192);  // dialogs and buttons
    COLORREF faceText = RGB(0, 0, 0);
    COLORREF highlight = RGB(0, 0, 128);
    COLORREF highlightText = RGB(255, 255, 255);
    bool highContrast = false;
};
void SetDesktopColours(const std::optional<DesktopColours>& colours);
// The client area of a top-level window or dialog with its children, as the screen shows it,
// in client pixels.
Picture ClientPicture(HWND window);

// ---- Files, file dialogs, the busy cursor --------------------------------------------------

// A person's answer to a file dialog: a path, or std::nullopt for Cancel.
using FileDialogAnswer = std::function<std::optional<std::string>(const FileDialogRecord&)>;
// Every later file dialog is answered by `answer` instead of being shown. What follows a
// person's choice still happens: the default extension is added to a name without one, an Open
// dialog refuses a name in a folder that is not there, and a Save As dialog refuses a read-only
// file and asks before replacing one (message boxes), then asks again. Every request is recorded,
// each time it is asked again too.
void AnswerFileDialogs(FileDialogAnswer answer);
// The answers in turn; once they are used up, every dialog is cancelled.
void AnswerFileDialogs(std::vector<std::optional<std::string>> answers);
const std::vector<FileDialogRecord>& FileDialogs();
// Without answers the real dialog is shown. Once the next one has listed its folder, `person`
// sees the names it shows (sorted) and answers: a name typed into its file name box and
// accepted, with the dialog's own checks, or std::nullopt for Cancel.
using FileDialogPerson = std::function<std::optional<std::string>(const std::vector<std::string>&)>;
void WhenFileDialogShown(FileDialogPerson person);
// Whether the wait cursor shows, and the window that has the mouse captured.
bool WaitCursorShown();
HWND MouseCapture();

// ---- Printing ------------------------------------------------------------------------------

// The answers in turn, instead of showing the dialogs; once they are used up, every dialog is
// cancelled. Every request is recorded.
void AnswerPrintDialogs(std::vector<PrintAnswer> answers);
const std::vector<PrintDialogRecord>& PrintDialogs();
// What the real print dialog shows a person.
struct PrintDialogView {
    std::string title;
    std::string okText;                 // its accepting button
    std::vector<std::string> printers;  // the printer list, as shown
    std::string current;                // the entry of the list chosen as it opens
    std::string file;                   // its file name box (the system's dialog has none)
};
// Without answers the real dialog is shown. Once the next one is open, `person` sees it and
// answers through it: Accept as it stands, a PDF file chosen and its name typed, the default
// queue chosen, or Cancel. A picture of it is saved first when `screenshot` names a PNG.
using PrintDialogPerson = std::function<PrintAnswer(const PrintDialogView&)>;
void WhenPrintDialogShown(PrintDialogPerson person, const std::string& screenshot = {});
// The desktop's default printer (a CUPS queue on Linux); empty when there is none.
std::string DefaultPrinterName();

const std::vector<PrintJobRecord>& PrintJobs();
// Runs `action` at every page end (with the page's number, from 1), once the abort procedure
// has let the page go: the moment a person sees the printing dialog between two pages.
void WhenPageSpooled(std::function<void(int page)> action);

// Whether the window takes a person's input, as the screen shows it (menu bar and client
// area of a top-level window).
bool WindowEnabled(HWND hwnd);

}  // namespace win::testing
