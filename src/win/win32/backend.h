// Private to the Windows backend: the one place where `win`'s 16-bit handles and 32-bit
// message parameters meet the real ones, and what each file of src/win/win32/ offers the
// others, one section per file, in the order of src/win/qt/backend.h. Every file of
// src/win/win32/ includes this after its own headers and before nothing else of the system.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win/resource_table.h"
#include "win/seam/stand_in.h"
#include "win/win.h"
#include "win/win32/system.h"

namespace win::win32 {

// ---- The platform object (platform.cpp) ----------------------------------------------------

// The platform holds every concern's records by value, so it is defined last, below them all.
struct Platform;

// The lines a list box holds, as on every platform of ours.
constexpr std::size_t kListboxCapacity = 1'000'000;

Platform& P();
// The running platform; nullptr when there is none (an object a reader still holds may be
// asked after its platform has gone).
Platform* Running();
// Makes the platform the one the calls act on (nullptr: none).
void Install(Platform* platform);

// ---- The screen's scale (dpi.cpp) ---------------------------------------------------------

// The program sees every window in pixels of a 96-DPI screen, as on every platform of ours;
// the backend draws and places in the screen's own pixels, the window's DPI / 96 of those to
// one of the program's, so that at any DPI the picture is the same, only sharper. At 96 DPI
// every conversion is the identity.
constexpr UINT kPlainDpi = 96;

// The DPI of the system (the primary screen's), and of the screen a window is on: the system's
// where the system cannot tell a window's own.
UINT SystemDpi();
UINT DpiOf(::HWND real);
// The program's pixels to the screen's and back, rounded to the nearest (each way the inverse
// of the other).
int ToDevice(int v, UINT dpi);
int ToClient(int v, UINT dpi);
::RECT ToDevice(const RECT& r, UINT dpi);
RECT ToClient(const ::RECT& r, UINT dpi);
// A length the screen's pixels measure (a text's), as the program's pixels that cover it.
int ToClientCovering(int v, UINT dpi);
// The frame the system draws around a window's client area and menu bar at a DPI (see
// AdjustWindowRectEx).
void AdjustForDpi(::RECT* r, DWORD style, bool menu, DWORD exStyle, UINT dpi);
// The system font as the program draws and measures in it at a DPI: the system's own at 96,
// elsewhere the 96-DPI one enlarged. nullptr: the system's own, left as it is.
::HFONT SystemFontAt(UINT dpi);
// That font's base units at a DPI, in the program's pixels.
LONG BaseUnitsAt(UINT dpi);

// ---- Text (text.cpp) -----------------------------------------------------------------------

// UTF-8 and the system's UTF-16; what is malformed becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// ---- Handle tables -------------------------------------------------------------------------

// Handles are 16-bit, never 0, and not handed out again soon after being freed, so that a
// stale handle is more likely to be caught than to name an unrelated object. Each real object
// has one handle: asking again for the same object gives the same handle.
template <typename Real>
class HandleMap {
  public:
    WORD Add(Real real) {
        if (real == nullptr) return 0;
        if (const auto it = byReal_.find(real); it != byReal_.end()) return it->second;
        if (byWord_.size() >= 0xFFFE) return 0;
        while (next_ == 0 || byWord_.count(next_) != 0) next_ = static_cast<WORD>(next_ + 1);
        const WORD handle = next_;
        next_ = static_cast<WORD>(next_ + 1);
        byWord_.emplace(handle, real);
        byReal_.emplace(real, handle);
        return handle;
    }
    // A handle for an object still to come, bound to it by Bind.
    WORD Reserve() {
        if (byWord_.size() >= 0xFFFE) return 0;
        while (next_ == 0 || byWord_.count(next_) != 0) next_ = static_cast<WORD>(next_ + 1);
        const WORD handle = next_;
        next_ = static_cast<WORD>(next_ + 1);
        byWord_.emplace(handle, nullptr);
        return handle;
    }
    void Bind(WORD handle, Real real) {
        byWord_[handle] = real;
        byReal_[real] = handle;
    }
    Real Get(WORD handle) const {
        const auto it = byWord_.find(handle);
        return it == byWord_.end() ? nullptr : it->second;
    }
    WORD Find(Real real) const {
        const auto it = byReal_.find(real);
        return it == byReal_.end() ? 0 : it->second;
    }
    Real Remove(WORD handle) {
        const auto it = byWord_.find(handle);
        if (it == byWord_.end()) return nullptr;
        Real real = it->second;
        if (real != nullptr) byReal_.erase(real);
        byWord_.erase(it);
        return real;
    }
    const std::map<WORD, Real>& Items() const { return byWord_; }

  private:
    std::map<WORD, Real> byWord_;
    std::unordered_map<Real, WORD> byReal_;
    WORD next_ = 1;
};

// ---- The window record ---------------------------------------------------------------------

// What a window of ours is, beyond its real handle.
enum class Kind { Program, Static, Listbox, Combo, Button, Dialog, Other };

// A part of a window the program draws itself, as a screen reader is told of it.
struct AccessibleArea {
    UINT id = 0;
    ::RECT rect{};  // client coordinates
    std::string name;
    std::string value;
    UINT message = 0;  // what pressing it posts; 0: a label
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// What a dialog's procedure answered WM_CTLCOLOR for one of its parts, and the colours it set.
struct PartColours {
    LRESULT brush = 0;  // 0: the platform's own
    COLORREF text = 0;
    COLORREF background = 0;
    int mode = 0;
};

struct WindowInfo {
    Kind kind = Kind::Other;
    WindowProc proc = nullptr;          // Program
    DialogProc dialogProc = nullptr;    // Dialog
    std::vector<AccessibleArea> areas;  // Program: in reading order
    // A list box being filled (from LB_INITSTORAGE to the next message that is no new line):
    // it is drawn once at the end, not again for every line.
    bool filling = false;
    // The lines it holds while it is filled with new ones, which are all it is sent meanwhile
    // (-1: to be asked): a long fill asks the system once, not for every line.
    std::int64_t fillingCount = -1;
    // A dialog's colours, asked once as it starts, for itself and each control.
    std::map<::HWND, PartColours> colours;
    // A drop-down list's selection as the program last knew it, and whether its list is open.
    int comboSelection = -1;
    bool comboDropped = false;
    // A window the program made: where it last placed it (x, y, width, height as it gave them),
    // placed again in the new DPI's pixels when the window moves to a screen of another DPI.
    std::optional<RECT> placed;
    // A dialog: its template, laid out again at a new DPI.
    const DialogTemplate* tmpl = nullptr;
    // A control's value as a reader says it (SetAccessibleValue).
    std::string accessibleValue;
};

struct ClassInfo {
    WindowProc proc = nullptr;
    std::string menuName;
};

// ---- Window records (windows.cpp) ----------------------------------------------------------

// The handle of a real window, made when it has none yet; 0 for none.
WORD WindowHandle(::HWND real);
::HWND RealWindow(HWND hwnd);
WindowInfo* InfoOf(HWND hwnd);
HWND OurWindow(::HWND real);
// Classic calls that the program does not make: the backend's own, and offered to tests by the
// test hooks.
BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
int GetWindowText(HWND hwnd, char* buffer, int size);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // rect nullptr: all of it

// The kind of a real window of ours; Other for one the table does not hold.
Kind KindOf(::HWND real);
bool IsTopLevelReal(::HWND real);

::LRESULT CALLBACK ProgramWindowProc(::HWND hwnd, UINT msg, ::WPARAM wParam, ::LPARAM lParam);

// ---- Message translation (messages.cpp) ----------------------------------------------------

// A message as the real system carries it.
struct RealMessage {
    ::HWND hwnd = nullptr;
    UINT message = 0;
    ::WPARAM wParam = 0;
    ::LPARAM lParam = 0;
};

// Our message parameters to the real ones and back, for the messages whose packing differs.
// `target` is the real window the message goes to.
RealMessage ToReal(::HWND target, UINT msg, WPARAM wParam, LPARAM lParam);
// False when the program does not take this message (it goes to the system's default).
bool FromReal(const RealMessage& real, UINT* msg, WPARAM* wParam, LPARAM* lParam);
// Whether a control-colour message's context has a handle only for the message's delivery (a
// context the program holds already keeps its handle afterwards).
bool TakesDcForDelivery(const RealMessage& real);
// A WM_CTLCOLOR answer (our brush) as the real one.
::LRESULT RealBrushAnswer(LRESULT answer);
// The real message of ours: the one GetMessage gave if it is that one.
::MSG RealMsg(const MSG& msg);

// ---- Start-up and metrics (app_platform.cpp) -----------------------------------------------

// The folder of hourmill.exe.
std::string ProgramFolder();

// ---- Menus and accelerators (menus.cpp) ----------------------------------------------------

// What the real menu holds after an item's tab, before its key ("&Paste\tCtrl+V"): Wine sets the
// keys a few pixels after the widest text of the popup, where "Paste" and "Ctrl+V" ran together;
// the blanks keep them apart.
inline constexpr const char* kMenuKeyGap = "   ";

// The real menu built from the menu resource.
::HMENU BuildMenu(const std::string& name);

// ---- Global memory, resources, icons (resources.cpp) ---------------------------------------

WORD AddBlock(std::vector<unsigned char> bytes);
std::vector<unsigned char>* BlockBytes(HGLOBAL mem);
// False when there was no such block.
bool FreeBlock(WORD handle);

// A resource's name as the system takes it: "#5" is the number 5.
LPCSTR ResourceName(const char* name);

// ---- Dialogs (dialogs.cpp) -----------------------------------------------------------------

// A modal dialog being run: its window from its WM_INITDIALOG on, until DialogBox returns.
struct ModalDialog {
    ::HWND dialog = nullptr;
    bool ended = false;       // EndDialog was called
    bool watched = false;     // a stand-in acts on it once it shows
    UINT_PTR shownTimer = 0;  // ticks until the dialog shows, then tells the stand-in
};

// The system's dialog template of ours, and the procedure that runs every dialog of ours (its
// creation parameter is a DialogStart).
struct DialogStart {
    DialogProc proc = nullptr;
    const DialogTemplate* tmpl = nullptr;
};
std::vector<DWORD> DialogTemplateOf(const char* name);
std::vector<DWORD> DialogTemplateOf(const char* name, DialogStart* start);
INT_PTR CALLBACK ProgramDialogProc(::HWND dialog, UINT msg, ::WPARAM wParam, ::LPARAM lParam);
// The modal dialog being run that EndDialog has not ended, innermost; none: nullptr.
::HWND RunningDialog();
// Asks the dialog procedure for the colours of the dialog and its controls again.
void AskDialogColoursAgain(::HWND dialog);

// ---- System colours (colours.cpp) ----------------------------------------------------------

// The system's news that the desktop's colours or its high-contrast setting changed:
// WM_SYSCOLORCHANGE, WM_THEMECHANGED, WM_SETTINGCHANGE for SPI_SETHIGHCONTRAST or
// "ImmersiveColorSet".
bool IsColourChange(UINT msg, ::WPARAM wParam, ::LPARAM lParam);
// The program's top-level windows hear WM_SYSCOLORCHANGE, the dialogs ask for their colours
// again, and everything is painted again.
void FollowSystemColours();

// ---- Help (help.cpp) -----------------------------------------------------------------------

// The help viewer of our own; it goes with the platform.
struct HelpState {
    ::HWND viewer = nullptr;
    std::vector<std::string> folders;  // where pages are looked for; none: beside the program
    HelpState() = default;
    HelpState(const HelpState&) = delete;
    HelpState& operator=(const HelpState&) = delete;
    ~HelpState();
};

// The file name of the page the help viewer shows ("index.html"); empty when it is closed.
std::string HelpViewerPage();
// Where the first `text` (UTF-8) the viewer shows ends across, in its page's pixels; -1 for none.
int HelpViewerTextEnd(const std::string& text);
// Whether the real window is the help viewer or a part of it.
bool InHelpViewer(::HWND real);

// ---- Built-in controls (controls.cpp) ------------------------------------------------------

// Before the program waits for input, in its own loop or a modal one: whatever list box is
// still being filled is drawn.
void EndAllFilling();
// After the program changed a drop-down list: the selection it now knows.
void NoteComboSelection(::HWND combo);
// Draws a focused spin scroll bar's focus on its two arrows, after the system has drawn it.
void DrawSpinFocus(::HWND bar);

// Before a message goes to a list box: LB_INITSTORAGE begins a filling, and the first message
// that is no new line ends it.
void NoteFilling(HWND hwnd, ::HWND real, UINT message);
// A line given to a list box: many in one turn of the queue begin a filling too.
void NoteListboxEdit(HWND hwnd, ::HWND real);

// ---- Screen readers (accessibility.cpp) ----------------------------------------------------

// Screen readers: a program window's answer to WM_GETOBJECT (false: the system's default), and
// the program's own Static and list box controls, which describe themselves as the program
// needs.
bool AnswerGetObject(::HWND real, ::WPARAM wParam, ::LPARAM lParam, ::LRESULT* answer);
void DescribeControl(::HWND real, Kind kind);
// A message for a control's own procedure, past the describing one: for the lines a Tape is
// filled with, which that procedure only hands on, at a system call's cost each.
::LRESULT SendToControlsOwn(::HWND real, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam);
// A dialog's controls are named after the texts beside them, as they read when asked.
void DescribeDialogControls(::HWND dialog);
// COM on the calling thread, started when it is not yet; false when it cannot be.
bool StartCom();

// ---- The clipboard (clipboard.cpp) ---------------------------------------------------------

// The clipboard as the program holds it: open within one command, and closed for it when the
// platform goes.
struct ClipboardState {
    bool open = false;
    WORD handedOut = 0;  // the copy GetClipboardData handed out, the clipboard's own
    ClipboardState() = default;
    ClipboardState(const ClipboardState&) = delete;
    ClipboardState& operator=(const ClipboardState&) = delete;
    ~ClipboardState() {
        if (open) ::CloseClipboard();
    }
};

// ---- Printing (printing.cpp) ---------------------------------------------------------------

// A printer's context and its job, as the classic escapes drive it.
struct PrinterJob {
    bool started = false;   // STARTDOC succeeded, ENDDOC not yet
    bool ended = false;     // the job ended, however: the context takes no other
    bool pageOpen = false;  // a page was begun by drawing on it
    AbortProc abort = nullptr;
    ::HFONT font = nullptr;  // the fixed-pitch default font, the context's to delete
    std::string printer;     // the system's printer
    std::string file;        // the PDF file it writes, or empty for the printer itself
    std::string output;      // where the system writes that file until it takes its name
    ::DWORD jobId = 0;       // the spooler's, once STARTDOC gave it
    std::string document;
    int pageEnds = 0;
    int linesDrawn = 0;
    int error = 0;  // the errno of the failure that ended the job, 0 for none given
};

// Before drawing on a context: a printer's page begins with the first drawing on it.
void BeforeDrawing(HDC hdc);
// The system's default printer; empty for none.
std::string DefaultPrinter();

// ---- Regions and fonts at each DPI (gdi.cpp, dpi.cpp) ---------------------------------------

// A rounded rectangle as the program asked for it, in its pixels.
struct RoundRect {
    int left = 0, top = 0, right = 0, bottom = 0, ellipseWidth = 0, ellipseHeight = 0;
};

// The fonts made for each DPI other than 96, the platform's to delete.
struct DpiFonts {
    std::map<UINT, ::HFONT> byDpi;
    DpiFonts() = default;
    DpiFonts(const DpiFonts&) = delete;
    DpiFonts& operator=(const DpiFonts&) = delete;
    ~DpiFonts() {
        for (const auto& [dpi, font] : byDpi)
            if (font) ::DeleteObject(font);
    }
};

// ---- The platform's state (platform.cpp) ---------------------------------------------------

// The whole state of the backend, made by start-up.
struct Platform {
    // The menus, dialogs, icons, bitmaps, strings and help come from `table`, which outlives
    // the platform.
    explicit Platform(const ResourceTable& table) : resources(table) {}
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    const ResourceTable& resources;
    ::HINSTANCE instance = nullptr;
    HandleMap<::HWND> windows;
    std::map<WORD, WindowInfo> windowInfo;
    std::map<std::string, ClassInfo> classes;  // by lower-case name
    // Windows being made by CreateWindow, bound to their handle by their first message.
    std::vector<WORD> creating;
    // The real messages being handed to the program's procedures, innermost last, so that
    // DefWindowProc passes on the real parameters.
    std::vector<RealMessage> delivering;
    // The last message GetMessage or PeekMessage gave, as ours and as the real one.
    ::MSG lastReal{};
    MSG lastOurs{};
    // A list box's selection when a person's click or key reached it, so that it tells of a
    // change only.
    std::map<::HWND, std::intptr_t> selectionBefore;
    // The lines a list box has room for, as far as we asked it to make room.
    std::map<::HWND, std::int64_t> listboxRoom;
    // Lines given to each list box since the queue last ran.
    std::map<::HWND, int> listboxEdits;

    HandleMap<::HDC> dcs;
    // The DPI of a window's context; a printer's has none (it draws in the printer's units).
    std::map<WORD, UINT> dcDpi;
    std::map<WORD, ::PAINTSTRUCT> paints;
    std::map<WORD, ::HWND> dcWindows;
    HandleMap<::HBRUSH> brushes;
    HandleMap<::HRGN> regions;  // in the program's pixels
    std::map<WORD, RoundRect> regionShapes;
    // Each region in the pixels of each DPI it was drawn at, made when first drawn.
    std::map<std::pair<WORD, UINT>, ::HRGN> scaledRegions;
    DpiFonts fonts;
    HandleMap<::HMENU> menus;
    HandleMap<::HACCEL> accelerators;
    HandleMap<::HICON> icons;
    HandleMap<::HCURSOR> cursors;
    HandleMap<::HMONITOR> monitors;

    std::map<WORD, PrinterJob> printers;  // by context handle

    std::vector<ModalDialog> modalDialogs;  // innermost last

    std::map<WORD, std::vector<unsigned char>> blocks;
    std::map<WORD, int> blockLocks;  // blocks locked now, and how many times
    WORD nextBlock = 1;
    ClipboardState clipboard;
    HelpState help;

    // The folder of the last file chosen in a file dialog, where the next one without a folder
    // of its own starts.
    std::string fileDialogFolder;

    // Who answers in place of the person and brings a test's faults: only the test hooks
    // install one. With none the real dialogs are shown and nothing fails.
    seam::StandIn* standIn() const { return standIn_; }
    void Install(seam::StandIn* standIn) { standIn_ = standIn; }
    // How many lines a list box takes before it reports that it is full.
    std::size_t ListboxCapacity() const {
        const std::optional<std::size_t> chosen =
            standIn_ ? standIn_->ListboxCapacity() : std::nullopt;
        return chosen.value_or(kListboxCapacity);
    }

  private:
    seam::StandIn* standIn_ = nullptr;
};

// Whether a test made this call fail; never without a stand-in.
inline bool Injected(seam::Fault fault) {
    seam::StandIn* standIn = P().standIn();
    return standIn && standIn->Fails(fault);
}

}  // namespace win::win32
