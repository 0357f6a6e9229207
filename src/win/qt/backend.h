// Private to the Qt backend: the handle tables, the window records, the program's queue and
// the widgets that stand for windows. Nothing outside src/win/qt/ includes this.
#pragma once

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win/win.h"

class QMenuBar;
class QLabel;

namespace win::qt {

// ---- Text ----------------------------------------------------------------------------------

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
        const auto it = items_.find(handle);
        return it == items_.end() ? nullptr : it->second.get();
    }
    std::unique_ptr<T> Take(WORD handle) {
        const auto it = items_.find(handle);
        if (it == items_.end()) return nullptr;
        std::unique_ptr<T> item = std::move(it->second);
        items_.erase(it);
        return item;
    }
    void Clear() {
        items_.clear();
        next_ = 1;
    }
    const std::map<WORD, std::unique_ptr<T>>& Items() const { return items_; }

  private:
    std::map<WORD, std::unique_ptr<T>> items_;
    WORD next_ = 1;
};

// ---- Windows -------------------------------------------------------------------------------

// Dialog: a window made by DialogBox, answered by its dialog procedure. Button: a dialog's push
// button. Control: any other dialog control, which answers nothing.
enum class Kind { Custom, Static, Listbox, Dialog, Button, Control };

class ClientWidget;
class ListBox;

struct Window {
    HWND handle{};
    Kind kind = Kind::Custom;
    WindowProc proc = nullptr;        // Custom only; built-in classes answer in their own code
    DialogProc dialogProc = nullptr;  // Dialog only
    int background = COLOR_WINDOW + 1;
    DWORD style = 0;
    WORD id = 0;
    HWND parent{};                   // a top-level window's owner
    HMENU menu{};                    // top-level Custom with a class menu
    std::string text;                // the bytes last set as the window's text
    QWidget* widget = nullptr;       // the outer widget: top-level, control or child client
    ClientWidget* client = nullptr;  // Custom: the area GDI draws into
    QMenuBar* menuBar = nullptr;     // top-level Custom only
    QLabel* label = nullptr;         // Static
    ListBox* listbox = nullptr;      // Listbox
    QRect update;                    // pending update area, client coordinates
    QPoint position;                 // top-level: where the program last placed it
    int ctlColour = -1;              // dialog control: the CTLCOLOR_ kind it is asked as
    bool defaultButton = false;      // dialog push button: the one Enter presses

    bool IsTopLevel() const { return (style & WS_CHILD) == 0; }
};

Window* LookupWindow(HWND hwnd);
// Maps a widget (or anything inside it) to the window it belongs to; none for widgets of
// Qt's own windows such as a message box.
HWND HwndOfObject(const QObject* object);
void MapWidget(const QObject* widget, HWND hwnd);

// The colour a class background index (system colour + 1) stands for.
QColor SystemColour(int indexPlusOne);

// Appends to the program's queue.
void Enqueue(const MSG& msg);
DWORD MessageTime();

// Takes the next message without running Qt's events: the queue, then the quit message, then
// a paint. A paint stays pending until BeginPaint validates it.
bool TakeMessage(MSG* msg, bool remove, HWND hwnd, UINT filterMin, UINT filterMax);

// Makes the application font measure like the classic system font: whole-pixel advances,
// and at least its height.
void UseSystemFont();

// Installs the input filter once the application exists.
void EnsureInputFilter();

// Takes a window made outside CreateWindow (a dialog, a dialog's control) into the table;
// the record's handle is set. 0 when the table is full.
HWND AddWindow(std::unique_ptr<Window> record);
// The child windows of a window, oldest first.
std::vector<Window*> ChildrenOf(HWND parent);
// The top-level window a window belongs to (itself when it is one).
HWND TopLevelOf(HWND hwnd);

// What Reset does, part by part.
void ResetWindows();
void ResetGdi();
void ResetMessageBoxes();
void ResetListboxCapacity();
void ResetMenus();
void ResetMemory();
void ResetClipboard();
void ResetDialogs();
void ResetHelp();

// ---- Menus and accelerators (menus.cpp) ----------------------------------------------------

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

// ---- Global memory, resources, icons (resources.cpp) ---------------------------------------

// The bytes of a global block, without locking it; nullptr for no such block.
std::vector<unsigned char>* GlobalBytes(HGLOBAL mem);
// A block holding the bytes, made whatever the test hooks say about allocation.
HGLOBAL NewGlobalBlock(std::vector<unsigned char> bytes);
// The icon of a handle from LoadIcon, or a null icon.
QIcon IconOfHandle(HICON icon);
// The icon resource as a picture, or a null image.
QImage IconImage(const char* name);

// ---- Dialogs (dialogs.cpp) -----------------------------------------------------------------

// The close box of a dialog.
void DialogCloseRequested(HWND dialog);

// The draw target of a Custom window: a backing image that paintEvent only copies out.
class ClientWidget : public QWidget {
  public:
    ClientWidget(HWND hwnd, QColor background, QWidget* parent);
    HWND Hwnd() const { return hwnd_; }
    QImage& Image() { return image_; }
    QColor Background() const { return background_; }
    // Keeps what was drawn where the new size still covers it.
    void ResizeImage(QSize size);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    HWND hwnd_;
    QColor background_;
    QImage image_;
};

// ---- Built-in controls (controls.cpp) ------------------------------------------------------

void CreateStaticControl(Window& window, QWidget* parent);
void CreateListboxControl(Window& window, QWidget* parent);
void PlaceControl(Window& window, QRect geometry);
QRect ControlClientRect(const Window& window);
LRESULT StaticProc(Window& window, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListboxProc(Window& window, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListboxTextProc(Window& window, UINT msg, WPARAM wParam, const char* text);
LRESULT ListboxBufferProc(Window& window, UINT msg, WPARAM wParam, char* buffer);

// ---- Modal waits, file dialogs, the busy cursor (file_dialogs.cpp) ------------------------

// Runs the program's queue and Qt's events until `done` turns true, as every wait for a person
// does; a quit message that comes meanwhile is posted again afterwards.
void RunModalWait(const bool& done);
// What Reset does for file dialogs: no answers, no records, the arrow, no capture.
void ResetFileDialogs();

}  // namespace win::qt
