// Private to the Qt backend: the platform object that holds its state, and what each file of
// src/win/qt/ offers the others, one section per file. Nothing outside src/win/qt/ includes
// this (the test hooks in src/win/qt/testing/ are part of the backend).
#pragma once

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win/resource_table.h"
#include "win/seam/stand_in.h"
#include "win/win.h"

class QAction;
class QDialog;
class QPaintDevice;
class QLabel;
class QMenu;
class QMenuBar;

namespace win::qt {

// ---- The platform object (platform.cpp) ----------------------------------------------------

// The state of one concern of the backend. Each concern's file defines its own and makes it
// for the Platform, which owns it; nothing else keeps state between calls.
class Part {
  public:
    virtual ~Part() = default;
};

enum class PartId : std::size_t {
    Queue,
    Windows,
    Gdi,
    Menus,
    Dialogs,
    FileDialogs,
    Clipboard,
    Memory,
    Help,
    Accessibility,
    Colours,
    Count
};

std::unique_ptr<Part> NewQueuePart();
std::unique_ptr<Part> NewWindowsPart();
std::unique_ptr<Part> NewGdiPart();
std::unique_ptr<Part> NewMenusPart();
std::unique_ptr<Part> NewDialogsPart();
std::unique_ptr<Part> NewFileDialogsPart();
std::unique_ptr<Part> NewClipboardPart();
std::unique_ptr<Part> NewMemoryPart();
std::unique_ptr<Part> NewHelpPart();
std::unique_ptr<Part> NewAccessibilityPart();
std::unique_ptr<Part> NewColourPart();

// How many lines a list box takes before it reports that it is full.
constexpr std::size_t kDefaultListboxCapacity = 1'000'000;

// The whole state of the backend. Start-up makes one once the QApplication exists (a test
// makes its own); destroying it destroys every window, class, timer, brush, region, menu and
// global block and empties the queue, while Qt still runs, so the next one starts clean.
class Platform {
  public:
    // The menus, dialogs, icons, bitmaps, strings and help come from `resources`, which
    // outlives the platform.
    explicit Platform(const ResourceTable& resources);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    template <typename T>
    T& Get(PartId id) {
        return static_cast<T&>(*parts_[static_cast<std::size_t>(id)]);
    }

    const ResourceTable& resources;
    // Who answers in place of the person and brings a test's faults: only the test hooks
    // install one. With none the real dialogs are shown and nothing fails.
    seam::StandIn* standIn() const { return standIn_; }
    void Install(seam::StandIn* standIn) { standIn_ = standIn; }
    // How many lines a list box takes before it reports that it is full.
    std::size_t ListboxCapacity() const {
        const std::optional<std::size_t> chosen =
            standIn_ ? standIn_->ListboxCapacity() : std::nullopt;
        return chosen.value_or(kDefaultListboxCapacity);
    }
    // Where help pages are looked for; by default beside the executable ("help") and in the
    // installed data folder (../share/hourmill/help).
    std::vector<std::string> helpFolders;
    // GetDialogBaseUnits: the system font does not change while the program runs.
    LONG baseUnits = 0;
    // The height of a top-level window's menu bar.
    int menuBarHeight = 0;

  private:
    std::array<std::unique_ptr<Part>, static_cast<std::size_t>(PartId::Count)> parts_;
    seam::StandIn* standIn_ = nullptr;
};

// The platform that runs; every call of `win` that keeps state needs one. Inline, as every
// call of `win` asks for it.
extern Platform* runningPlatform;
[[noreturn]] void NoPlatform();
inline Platform& CurrentPlatform() {
    if (!runningPlatform) NoPlatform();
    return *runningPlatform;
}
// Whether a test made this call fail; never without a stand-in.
inline bool Injected(seam::Fault fault) {
    seam::StandIn* standIn = CurrentPlatform().standIn();
    return standIn && standIn->Fails(fault);
}

// What the Platform does as it goes, while every part still exists: the windows and the
// widgets Qt shows for the program go first.
void CloseHelp();
void CloseMenus();
void CloseWindows();
void CloseClipboard();
void CloseFileDialogs();

// The average letter width (low word) and height (high word) of a font, as the classic system
// font measured them.
LONG BaseUnitsOf(const QFont& font);

// ---- Text (text.cpp) -----------------------------------------------------------------------

// The program's strings are Windows-1252 bytes; Qt's are Unicode.
QString ToQString(std::string_view bytes);
std::string FromQString(const QString& text);

// ---- Handle tables -------------------------------------------------------------------------

// Handles are 16-bit, never 0, and not handed out again soon after being freed, so that a
// stale handle is more likely to be caught than to name an unrelated object.
template <typename T>
class HandleTable {
  public:
    WORD Add(std::unique_ptr<T> item) {
        if (items_.size() >= 0xFFFF) return 0;
        while (next_ == 0 || items_.count(next_) != 0) next_ = static_cast<WORD>(next_ + 1);
        const WORD handle = next_;
        next_ = static_cast<WORD>(next_ + 1);
        items_.emplace(handle, std::move(item));
        return handle;
    }
    T* Get(WORD handle) const {
        // A message loop or a file of a million lines names the same window again and again.
        if (handle == lastHandle_ && handle != 0) return last_;
        const auto it = items_.find(handle);
        if (it == items_.end()) return nullptr;
        lastHandle_ = handle;
        last_ = it->second.get();
        return last_;
    }
    std::unique_ptr<T> Take(WORD handle) {
        const auto it = items_.find(handle);
        if (it == items_.end()) return nullptr;
        if (handle == lastHandle_) Forget();
        std::unique_ptr<T> item = std::move(it->second);
        items_.erase(it);
        return item;
    }
    void Clear() {
        Forget();
        items_.clear();
        next_ = 1;
    }
    const std::map<WORD, std::unique_ptr<T>>& Items() const { return items_; }

  private:
    void Forget() const {
        lastHandle_ = 0;
        last_ = nullptr;
    }

    std::map<WORD, std::unique_ptr<T>> items_;
    WORD next_ = 1;
    mutable WORD lastHandle_ = 0;
    mutable T* last_ = nullptr;
};

// ---- The window record ---------------------------------------------------------------------

// Dialog: a window made by DialogBox, answered by its dialog procedure. Button: a dialog's push
// button. ComboBox, CheckBox: a dialog's drop-down list and automatic check box. ScrollBar: a
// dialog's vertical scroll bar. Control: any other dialog control, which answers nothing.
enum class Kind { Custom, Static, Listbox, Dialog, Button, ComboBox, CheckBox, ScrollBar, Control };

class ClientWidget;
class ListBox;

// A part of a client area the program draws itself, as screen readers are told of it.
struct AccessibleArea {
    UINT id = 0;
    QRect rect;  // client coordinates
    std::string name;
    std::string value;
    UINT message = 0;  // 0: a label; else a push button that posts this when pressed
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Where a top-level window is in hearing the window system's answer to the program's placing.
enum class Placing {
    Showing,  // not shown yet, or just shown: the answers come before it is exposed
    Settled,  // every move from now on is a person's
    Moved,    // moved while shown: the next move is the answer
};

struct Window {
    HWND handle{};
    Kind kind = Kind::Custom;
    WindowProc proc = nullptr;        // Custom only; built-in classes answer in their own code
    DialogProc dialogProc = nullptr;  // Dialog only
    int background = COLOR_WINDOW + 1;
    DWORD style = 0;
    WORD id = 0;
    HWND parent{};                      // a top-level window's owner
    HMENU menu{};                       // top-level Custom with a class menu
    std::string text;                   // the bytes last set as the window's text
    QWidget* widget = nullptr;          // the outer widget: top-level, control or child client
    ClientWidget* client = nullptr;     // Custom: the area GDI draws into
    QMenuBar* menuBar = nullptr;        // top-level Custom only
    QLabel* label = nullptr;            // Static
    ListBox* listbox = nullptr;         // Listbox
    QRect update;                       // pending update area, client coordinates
    QPoint position;                    // top-level: where the program (or a person) placed it
    Placing placing{};                  // top-level: Showing until first shown and exposed
    int ctlColour = -1;                 // dialog control: the CTLCOLOR_ kind it is asked as
    bool defaultButton = false;         // dialog push button: the one Enter presses
    bool enabled = true;                // EnableWindow
    HWND focusWhenDisabled{};           // top-level: its window that had the focus then
    bool transparent = false;           // draws only its lines and title: what lies beneath shows
    std::vector<AccessibleArea> areas;  // Custom: in reading order, row by row
    std::string accessibleValue;  // a control's value as a reader says it (SetAccessibleValue)

    bool IsTopLevel() const { return (style & WS_CHILD) == 0; }
};

// ---- Window records (windows.cpp) ----------------------------------------------------------

Window* LookupWindow(HWND hwnd);
// Classic calls that the program does not make: the backend's own, and offered to tests by the
// test hooks.
BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
int GetWindowText(HWND hwnd, char* buffer, int size);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // rect nullptr: all of it
// Every window, by handle.
const std::map<WORD, std::unique_ptr<Window>>& WindowTable();
// The window that last took the keyboard focus.
void NoteFocus(HWND hwnd);
// Maps a widget (or anything inside it) to the window it belongs to; none for widgets of
// Qt's own windows such as a message box.
HWND HwndOfObject(const QObject* object);
void MapWidget(const QObject* widget, HWND hwnd);

int MeasureMenuBarHeight();

// ---- System colours (colours.cpp) ----------------------------------------------------------

// Whether the desktop's own colours are in use (a dark or high-contrast desktop), not the
// classic ones.
bool DesktopColoursInUse();
// The colour a class background index (system colour + 1) stands for, as GetSysColor has it.
QColor SystemColour(int indexPlusOne);
// The desktop's colours changed: the backend's own widgets take them, every top-level window and
// dialog hears WM_SYSCOLORCHANGE, the dialogs ask for their colours again and all is repainted.
void FollowSystemColours();

// Takes a window made outside CreateWindow (a dialog, a dialog's control) into the table;
// the record's handle is set. 0 when the table is full.
HWND AddWindow(std::unique_ptr<Window> record);
// The child windows of a window, oldest first.
std::vector<Window*> ChildrenOf(HWND parent);
// The top-level window a window belongs to (itself when it is one).
HWND TopLevelOf(HWND hwnd);
// Whether a person's keys, clicks and close box may reach the window: it and its top-level
// window are enabled.
bool AcceptsInput(HWND hwnd);

// The draw target of a Custom window: a backing image that paintEvent only copies out. The
// image has the screen's own pixels (its device pixel ratio set), so what GDI draws in client
// coordinates comes out as sharp on a scaled screen as on a plain one.
class ClientWidget : public QWidget {
  public:
    ClientWidget(HWND hwnd, QColor background, QWidget* parent);
    HWND Hwnd() const { return hwnd_; }
    QImage& Image() { return image_; }
    // The client area in client coordinates, whatever the image's resolution.
    QSize ClientSize() const { return size_; }
    QColor Background() const { return background_; }
    void SetBackground(QColor background) { background_ = background; }
    // Keeps what was drawn where the new size still covers it.
    void ResizeImage(QSize size);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // A window moved to a screen of another scale gets an image of that scale, and a repaint.
    void FollowScale();

    HWND hwnd_;
    QColor background_;
    QSize size_;
    QImage image_;
};

// ---- The queue and timers (queue.cpp) ------------------------------------------------------

// Appends to the program's queue.
void Enqueue(const MSG& msg);
DWORD MessageTime();
// Takes the next message without running Qt's events: the queue, then the quit message, then
// a paint. A paint stays pending until BeginPaint validates it.
bool TakeMessage(MSG* msg, bool remove, HWND hwnd, UINT filterMin, UINT filterMax);
void KillTimersOf(HWND hwnd);

// How a wait for a person ends, and what it does on the way.
struct ModalWait {
    std::function<bool()> finished;
    // May take a message before it is dispatched (a dialog's keys); true when it did.
    std::function<bool(MSG&)> filter;
    // Runs once, the first time nothing is queued.
    std::function<void()> idle;
};
// Runs the program's queue and Qt's events until the wait is finished: paint, timers and posted
// work go on while a person decides. A quit message that comes meanwhile is posted again
// afterwards.
void RunModalWait(const ModalWait& wait);
// Opens a dialog of Qt's and waits as above until a person has finished it (or it has gone);
// `opened` runs once, as soon as it is open. The dialog's result: QDialog::Rejected when it went.
int RunDialogWait(QDialog& dialog, const std::function<void()>& opened = {});

// ---- Keyboard (keyboard.cpp) ---------------------------------------------------------------

// The virtual keys of a US keyboard's punctuation keys, shifted or not.
constexpr WPARAM kVkSemicolon = 0xBA;
constexpr WPARAM kVkEqual = 0xBB;
constexpr WPARAM kVkComma = 0xBC;
constexpr WPARAM kVkMinus = 0xBD;
constexpr WPARAM kVkPeriod = 0xBE;
constexpr WPARAM kVkSlash = 0xBF;
constexpr WPARAM kVkGrave = 0xC0;
constexpr WPARAM kVkBracketLeft = 0xDB;
constexpr WPARAM kVkBackslash = 0xDC;
constexpr WPARAM kVkBracketRight = 0xDD;
constexpr WPARAM kVkQuote = 0xDE;
constexpr WPARAM kUnmappedKey = 0xFF;
// The virtual key of a Qt key; `keypad` when it is on the numeric keypad.
WPARAM VirtualKeyOf(int qtKey, bool keypad);
// The Qt key that a virtual key is pressed as, Qt::Key_unknown for none; *keypad is set when
// it is a key of the numeric keypad.
int QtKeyOf(WPARAM vk, bool* keypad);
// Sees every event before any widget does, so a key reaches the program's queue before a
// focused control could act on it. The application owns it.
QObject* NewInputFilter();

// ---- Metrics (app_platform.cpp) ------------------------------------------------------------

// Makes the application font measure like the classic system font: whole-pixel advances,
// and at least its height.
void UseSystemFont();

// ---- Menus and accelerators (menus.cpp) ----------------------------------------------------

// The menu bar's popup at that index, or none.
QMenu* MenuPopup(HWND window, int index);
// Opens that popup as a person does (WM_INITMENU first); false when it cannot open.
bool OpenMenuPopup(HWND window, int index);
// The Qt action of a menu item, or none.
QAction* MenuItemAction(HMENU menu, UINT id);
// Fills the window's menu bar from the menu resource; the window's menu handle is set.
void BuildMenuBar(Window& window, const std::string& menuName);
// Forgets the menu of a window that is going away (its widgets go with the window's).
void ReleaseMenu(HMENU menu);
// DefWindowProc's keys for the menu bar: Alt+letter, F10, and Alt pressed and released alone.
// True when the key opened a menu.
bool MenuKey(HWND topLevel, UINT msg, WPARAM wParam);

// ---- GDI (gdi.cpp) -------------------------------------------------------------------------

// The brush as Qt paints it; false for no such brush.
bool QtBrush(HBRUSH brush, QBrush* out);
// The text and background colours set on a context.
bool DcColours(HDC hdc, COLORREF* text, COLORREF* background);

// What a printer's context draws on (printing.cpp makes them).
class PrinterSurface {
  public:
    virtual ~PrinterSurface() = default;
    // Fonts are measured on it, in its device units.
    virtual QPaintDevice* Device() = 0;
    virtual QFont DefaultFont() const = 0;
    virtual int PageHeight() const = 0;
    // A text whose top-left corner stands at (x, y), with that ascent.
    virtual void Text(int x, int y, int ascent, const QString& text) = 0;
};
// A context that draws on the printer; 0 when the table is full.
HDC NewPrinterDc(std::unique_ptr<PrinterSurface> printer);
// The printer of a printer's context, or none.
PrinterSurface* PrinterOf(HDC hdc);

// ---- Global memory, resources, icons (resources.cpp) ---------------------------------------

// The bytes of a global block, without locking it; nullptr for no such block.
std::vector<unsigned char>* GlobalBytes(HGLOBAL mem);
// A block holding the bytes, made whatever fault a test injects into GlobalAlloc.
HGLOBAL NewGlobalBlock(std::vector<unsigned char> bytes);
// The icon of a handle from LoadIcon, or a null icon.
QIcon IconOfHandle(HICON icon);
// The icon resource as a picture, or a null image.
QImage IconPicture(const char* name);

// ---- Dialogs (dialogs.cpp) -----------------------------------------------------------------

// The close box of a dialog.
void DialogCloseRequested(HWND dialog);
// Asks the dialog procedure for the colours of the dialog and its controls again.
void FollowDialogColours(HWND dialog);
// The dialog whose modal loop runs innermost and has not been ended, or none.
HWND InnermostDialog();

// ---- Help (help.cpp) -----------------------------------------------------------------------

bool HelpViewerShown();
// The file name of the page the help viewer shows ("index.html"); empty when it is closed.
std::string HelpViewerPage();
QRect HelpViewerFrame();  // its frame included; empty when closed
// Where the first `text` (UTF-8) the viewer shows ends across, in its page's pixels; -1 for none.
int HelpViewerTextEnd(const std::string& text);

// ---- Built-in controls (controls.cpp) ------------------------------------------------------

void CreateStaticControl(Window& window, QWidget* parent);
// The system colours a control of the backend's own (a Static, a list box, a window's client
// area) paints itself in, taken again after they changed.
void FollowControlColours(Window& window);
void CreateListboxControl(Window& window, QWidget* parent);
void PlaceControl(Window& window, QRect geometry);
QRect ControlClientRect(const Window& window);
LRESULT StaticProc(Window& window, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticTextProc(Window& window, UINT msg, const char* text);
LRESULT ListboxProc(Window& window, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListboxTextProc(Window& window, UINT msg, WPARAM wParam, const char* text);
LRESULT ListboxBufferProc(Window& window, UINT msg, WPARAM wParam, char* buffer);

// ---- The vertical scroll bar (scrollbar.cpp) ----------------------------------------------

// Only its two arrows: the dialog hears each press and each repeat as WM_VSCROLL.
QWidget* CreateScrollBarControl(Window& window, QWidget* parent);
LRESULT ScrollBarProc(Window& window, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- The group box (groupbox.cpp) ---------------------------------------------------------

QWidget* CreateGroupBoxControl(Window& window, const QString& title, QWidget* parent);
bool IsGroupBox(const QWidget* widget);

// ---- Drop-down lists (combobox.cpp) --------------------------------------------------------

QWidget* CreateComboBox(Window& window, QWidget* dialog);
// `geometry` is the template's: the closed box's width, and the height of box and dropped list
// together. The closed box takes the height its font needs.
void PlaceComboBox(Window& window, QRect geometry);
LRESULT ComboBoxProc(Window& window, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxTextProc(Window& window, UINT msg, WPARAM wParam, const char* text);
LRESULT ComboBoxBufferProc(Window& window, UINT msg, WPARAM wParam, char* buffer);
// The entry the closed box shows, as its widget shows it; empty for none.
std::string ComboBoxShownText(const Window& window);
// Opens the list and picks the entry as a person's click on it does.
bool ChooseComboBoxEntry(Window& window, int index);

// ---- Check boxes (checkbox.cpp) ------------------------------------------------------------

// A dialog's automatic check box: a click or Space toggles it, then the dialog hears BN_CLICKED.
QWidget* CreateCheckBox(Window& window, const QString& text, QWidget* dialog, HWND dialogHwnd);
LRESULT CheckBoxProc(Window& window, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- Screen readers (accessibility.cpp) ----------------------------------------------------
// Qt's accessibility asks the platform for the interfaces of the client areas (with the areas
// the program describes), the program's own Static controls and the list boxes. Events go out
// only while a screen reader listens.

// Whether a screen reader listens: only then do changes make events.
bool ReaderListens();
// A list box's lines changed (told once per turn of the event loop), its selection moved.
void ListLinesChanged(ListBox& list);
void ListSelectionMoved(ListBox& list, int index);
// A Static's text changed.
void StaticTextChanged(QLabel& label);
// A control's value as a reader says it changed.
void ControlValueChanged(QWidget& control, const std::string& value);
// Names a dialog's controls that have no text of their own after the static text before them.
void NameDialogControls(HWND dialog);

// ---- File dialogs, the busy cursor (file_dialogs.cpp) --------------------------------------

// Whether the wait cursor shows, and the window that has the mouse captured.
bool WaitCursorShown();
HWND MouseCaptured();

}  // namespace win::qt
