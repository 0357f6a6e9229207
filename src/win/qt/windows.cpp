// Window classes, the window records and the widgets that stand for them, their creation and
// placing, the focus, and the messages every window answers (DefWindowProc, SendMessage).

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <utility>

#include "win/qt/backend.h"

namespace win {

namespace qt {

namespace {

// Keeps the table of window records and drives Qt widgets from it behind the Windows calls.
// CreateWindow finds the class, adds a record under a new handle, builds the widgets, maps them
// back to the handle and sends WM_CREATE; later calls start from the handle and look the record up
// again. SendMessage leads to the window's own procedure or to its control's handler, and Destroy
// undoes it all, children first. A procedure may destroy windows while a message runs, so Destroy,
// CreateWindow and MoveWindow check the handle again after sending. InvalidateRect only gathers
// the area to paint; paintEvent only copies a kept picture to the screen.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// RegisterClass clears the two string pointers inside wc, so the class and menu names must be read
// from the copies held here.
struct RegisteredClass {
    WNDCLASS wc;
    std::string name;
    std::string menuName;
};

struct Core : Part {
    Core();
    ~Core() override;

    HandleTable<Window> windows;
    std::map<std::string, RegisteredClass> classes;  // by lower-case name
    // The first class registered gets 0xC000, the next 0xC001; unregistering a class does not give
    // its number back.
    ATOM nextAtom = 0xC000;
    // One window can have several entries: a top-level window maps its frame widget, menu bar and
    // client area to the same handle. The keys are bare addresses, so they must go before the
    // widgets do, or a later object at the same address would pass for the old window.
    std::unordered_map<const QObject*, HWND> widgets;
    // What GetFocus answers while Qt names no focused widget. It can outlive a change of focus
    // inside Qt, so it is only the second choice there.
    HWND lastFocus{};
    QObject* filter = nullptr;
};

Core& core() {
    return CurrentPlatform().Get<Core>(PartId::Windows);
}

int MenuBarHeight() {
    return CurrentPlatform().menuBarHeight;
}

class TopLevelWidget : public QWidget {
  public:
    explicit TopLevelWidget(HWND hwnd)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
          hwnd_(hwnd) {}

  protected:
    // The program decides what closing means.
    void closeEvent(QCloseEvent* event) override {
        // Ignoring the event keeps the widget alive. The posted WM_CLOSE reaches the program
        // through its queue, where it may ask, refuse or let DefWindowProc destroy the window. A
        // disabled window drops the request.
        event->ignore();
        if (AcceptsInput(hwnd_)) PostMessage(hwnd_, WM_CLOSE, 0, 0);
    }
    // The window's place is the one the program gave it: the corner of its client area (a
    // window manager's frame lies around it). The window system's answer to the program's
    // placing leaves it as it is, whether it confirms the place or nudges the window onto the
    // screen; a move the program did not ask for (a person dragging the window) changes it.
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        Window* window = LookupWindow(hwnd_);
        // Moves that come from setGeometry are not spontaneous and stop here; MoveWindow and
        // CreateWindow set the position themselves.
        if (!window || !event->spontaneous()) return;
        // The order of these two tests matters. Placed by MoveWindow at (100, 80) and answered
        // with (100, 108), the window is Moved: the position stays (100, 80) and the state becomes
        // Settled. Only the next move, say a drag to (300, 200), is taken over. Swapped, the
        // answer itself would overwrite the program's place.
        if (window->placing == Placing::Settled) window->position = geometry().topLeft();
        if (window->placing == Placing::Moved) window->placing = Placing::Settled;
    }
    // Shown, the window hears where the window system (and its manager) put it before it is
    // exposed; the window system may answer nothing at all when that is where it was asked to be.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // The native window may not exist before the widget is shown, so the filter goes on here.
        // Installing it again at a later show does not double it.
        if (QWindow* handle = windowHandle()) handle->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == windowHandle() &&
            windowHandle()->isExposed()) {
            // Exposure ends the Showing state, since no move event may ever come to end it. From
            // then on a move counts as the person's.
            Window* window = LookupWindow(hwnd_);
            if (window && window->placing == Placing::Showing) window->placing = Placing::Settled;
        }
        return QWidget::eventFilter(watched, event);
    }

  private:
    HWND hwnd_;
};

// ---- Windows -------------------------------------------------------------------------------

void UnmapWidgets(HWND hwnd) {
    auto& widgets = core().widgets;
    // Walks the whole map, because the handle is the value and not the key, and several widgets
    // may share it. erase gives the next entry, which keeps the loop valid.
    for (auto it = widgets.begin(); it != widgets.end();) {
        it = it->second == hwnd ? widgets.erase(it) : std::next(it);
    }
}

// Removes the window record and its widget; `notify` sends WM_DESTROY first.
void Destroy(HWND hwnd, bool notify) {
    // The order is: tell the window while its children still exist, destroy the children, then
    // remove its own record and widget. An unknown handle does nothing, so callers may pass
    // handles that an earlier call already took away.
    Window* window = LookupWindow(hwnd);
    if (!window) return;
    // Static and listbox controls made by CreateWindow have neither procedure, so there is nobody
    // to tell.
    if (notify && (window->proc || window->dialogProc)) SendMessage(hwnd, WM_DESTROY, 0, 0);
    // Children, and the windows it owns (whose widgets are its widget's children too).
    std::vector<HWND> children;
    // The handles are copied out first, because each Destroy below changes the table being walked.
    // Children must go before the parent's widget: Qt deletes child widgets with their parent,
    // which would leave the children's records pointing at freed widgets.
    for (const auto& [handle, w] : core().windows.Items()) {
        if (w->parent == hwnd) children.push_back(w->handle);
    }
    for (HWND child : children) Destroy(child, notify);
    // The WM_DESTROY handler, or a child's, may have destroyed this very window; the old pointer
    // must not be used after those calls.
    window = LookupWindow(hwnd);
    if (!window) return;
    // An owned window that goes while it is active hands the activation back to its owner.
    const HWND owner = window->IsTopLevel() && window->widget && window->widget->isActiveWindow()
                           ? window->parent
                           : HWND{};
    if (window->menu != HMENU{}) ReleaseMenu(window->menu);
    KillTimersOf(hwnd);
    UnmapWidgets(hwnd);
    if (core().lastFocus == hwnd) core().lastFocus = HWND{};
    // The record leaves the table before its widget is deleted, so an event raised by the deletion
    // finds no window and is dropped. Deleting the widget takes the menu bar and client area with
    // it, as they are its Qt children.
    std::unique_ptr<Window> record = core().windows.Take(HandleWord(hwnd));
    if (record) delete record->widget;
    if (Window* ownerWindow = LookupWindow(owner); ownerWindow && ownerWindow->widget) {
        ownerWindow->widget->window()->activateWindow();
    }
}

// The height covers the menu bar and the client area together: 640 by 480 with a bar of 22 leaves
// a client area of 640 by 458. A window lower than its bar gets a client height of 0, not a
// negative one. The fixed size keeps a person from resizing it.
void LayOutTopLevel(Window& window, int width, int height) {
    window.widget->setFixedSize(width, height);
    if (!window.menuBar) return;
    const int menuHeight = MenuBarHeight();
    window.menuBar->setGeometry(0, 0, width, menuHeight);
    const int clientHeight = std::max(0, height - menuHeight);
    window.client->setGeometry(0, menuHeight, width, clientHeight);
    window.client->ResizeImage(QSize(width, clientHeight));
}

QRect ClientRectOf(const Window& window) {
    if (window.client) return QRect(QPoint(0, 0), window.client->ClientSize());
    return ControlClientRect(window);
}

RECT ToRect(QRect r) {
    // Built from left plus width because QRect::right() is one less than the exclusive edge a RECT
    // holds: a QRect at (10, 20) of 30 by 40 becomes {10, 20, 40, 60}.
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool HasApplication() {
    return QCoreApplication::instance() != nullptr;
}

}  // namespace

// ---- Backend services ----------------------------------------------------------------------

Window* LookupWindow(HWND hwnd) {
    return core().windows.Get(HandleWord(hwnd));
}

// Climbs from any object to the nearest mapped one, so an inner part of a control counts as that
// control. The climb ends at an unmapped top-level widget: its Qt parent may be the window that
// owns it, which would otherwise be credited with events that are not its own.
HWND HwndOfObject(const QObject* object) {
    const auto& widgets = core().widgets;
    while (object) {
        const auto it = widgets.find(object);
        if (it != widgets.end()) return it->second;
        if (object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow()) break;
        object = object->parent();
    }
    return HWND{};
}

void MapWidget(const QObject* widget, HWND hwnd) {
    core().widgets[widget] = hwnd;
}

void NoteFocus(HWND hwnd) {
    core().lastFocus = hwnd;
}

const std::map<WORD, std::unique_ptr<Window>>& WindowTable() {
    return core().windows.Items();
}

HWND AddWindow(std::unique_ptr<Window> record) {
    // The pointer stays good after the move, since only ownership changes hands and the record
    // stays in place. When the table gives handle 0, it is not touched again.
    Window* window = record.get();
    const WORD handle = core().windows.Add(std::move(record));
    if (handle == 0) return HWND{};
    window->handle = HWND{handle};
    return window->handle;
}

// Owned top-level windows are left out, although their parent field names this window too. The
// order is that of the handles, as the table is a sorted map.
std::vector<Window*> ChildrenOf(HWND parent) {
    std::vector<Window*> children;
    for (const auto& [handle, w] : core().windows.Items()) {
        if (w->parent == parent && !w->IsTopLevel()) children.push_back(w.get());
    }
    return children;
}

// An owned dialog is its own top level, so the climb never passes from it to its owner. A chain
// whose parent is gone ends at the last window found.
HWND TopLevelOf(HWND hwnd) {
    const Window* window = LookupWindow(hwnd);
    while (window && !window->IsTopLevel()) {
        const Window* parent = LookupWindow(window->parent);
        if (!parent) break;
        window = parent;
    }
    return window ? window->handle : HWND{};
}

// An enabled list box in a disabled main window takes no input, though its own flag is still true:
// EnableWindow changes only the flag of the window it is given.
bool AcceptsInput(HWND hwnd) {
    const Window* window = LookupWindow(hwnd);
    const Window* top = LookupWindow(TopLevelOf(hwnd));
    return window && window->enabled && (!top || top->enabled);
}

Core::Core() {
    // With no application there is nothing to filter; filter stays null, which the destructor may
    // delete, and CreateWindow refuses to make windows.
    if (!HasApplication()) return;
    filter = NewInputFilter();
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

// A filter that is destroyed is no longer asked.
Core::~Core() {
    delete filter;
}

std::unique_ptr<Part> NewWindowsPart() {
    return std::make_unique<Core>();
}

int MeasureMenuBarHeight() {
    // The height a menu bar has with one item, so the client area does not move when the
    // menu arrives.
    QMenuBar bar;
    // A native bar can lie outside the window and would not tell the height needed inside it.
    // CreateWindow turns it off as well, so both measure the same kind of bar.
    bar.setNativeMenuBar(false);
    bar.addMenu(QStringLiteral("&File"));
    return bar.sizeHint().height();
}

void CloseWindows() {
    Core& c = core();
    std::vector<HWND> topLevels;
    for (const auto& [handle, w] : c.windows.Items()) {
        if (w->IsTopLevel()) topLevels.push_back(w->handle);
    }
    // No WM_DESTROY is sent here, so no program code runs during the clearing. An owned window may
    // already have gone with its owner, and its handle then does nothing.
    for (HWND hwnd : topLevels) Destroy(hwnd, false);
    // Children whose parent vanished some other way.
    std::vector<HWND> rest;
    for (const auto& [handle, w] : c.windows.Items()) rest.push_back(w->handle);
    for (HWND hwnd : rest) Destroy(hwnd, false);
    c.windows.Clear();
    c.classes.clear();
    c.lastFocus = HWND{};
}

ClientWidget::ClientWidget(HWND hwnd, QColor background, QWidget* parent)
    : QWidget(parent), hwnd_(hwnd), background_(background) {
    // Qt no longer clears the area before painting, so paintEvent has to cover all of it; its
    // fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

// The picture is kept in device pixels: 200 by 100 at a scale of 1.5 makes an image of 300 by 150.
// What was drawn stays at the top left, new room shows the background, and what no longer fits is
// lost. The same size and scale return early and leave the drawing untouched.
void ClientWidget::ResizeImage(QSize size) {
    const qreal scale = devicePixelRatioF();
    if (size == size_ && scale == image_.devicePixelRatio()) return;
    size_ = size;
    QImage next((QSizeF(size) * scale).toSize(), QImage::Format_RGB32);
    next.setDevicePixelRatio(scale);
    next.fill(background_);
    if (!image_.isNull()) {
        QPainter painter(&next);
        painter.drawImage(QPointF(0, 0), image_);
    }
    image_ = std::move(next);
    update();
}

void ClientWidget::FollowScale() {
    // A picture made for another scale is only a stretched copy after ResizeImage, so the whole
    // window is also marked for the program to draw afresh.
    if (image_.isNull() || devicePixelRatioF() == image_.devicePixelRatio()) return;
    ResizeImage(size_);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

bool ClientWidget::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) FollowScale();
    return QWidget::event(event);
}

void ClientWidget::paintEvent(QPaintEvent* event) {
    // Asked here too, for a change of scale that came without the screen event.
    FollowScale();
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, background_);
    painter.setClipRect(area);
    painter.drawImage(QPointF(0, 0), image_);
}

void ClientWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The place is relative to the client area, so the menu bar above it does not count. The press
    // is queued and not sent, so the program meets it in order with its other messages. lParam
    // carries x in the low word and y in the high one: (300, 20) gives 300 and 20.
    const QPoint p = event->position().toPoint();
    constexpr WPARAM kLeftButton = 0x0001;
    MSG msg;
    msg.hwnd = hwnd_;
    msg.message = WM_LBUTTONDOWN;
    msg.wParam = kLeftButton;
    msg.lParam = MAKELONG(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
    msg.time = MessageTime();
    Enqueue(msg);
    event->accept();
}

}  // namespace qt

using namespace qt;

// ---- Classes -------------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    Core& c = core();
    const std::string key = Lower(wc->lpszClassName);
    // CreateWindow tests the two built-in names before the table, so a class under either could
    // never be used. Names are compared in lower case: "Main" and "MAIN" are the same class, and
    // the second is refused.
    if (key == "static" || key == "listbox" || c.classes.count(key) != 0) return 0;
    RegisteredClass cls{*wc, wc->lpszClassName, wc->lpszMenuName ? wc->lpszMenuName : ""};
    cls.wc.lpszClassName = nullptr;  // the caller's strings need not outlive the call
    cls.wc.lpszMenuName = nullptr;
    c.classes.emplace(key, std::move(cls));
    return c.nextAtom++;
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
    if (!className) return FALSE;
    Core& c = core();
    const std::string key = Lower(className);
    const auto it = c.classes.find(key);
    if (it == c.classes.end()) return FALSE;
    // A record keeps its class's procedure but not its name, so use is judged by the procedure. A
    // window of another class that shares the procedure therefore also holds this one.
    for (const auto& [handle, w] : c.windows.Items()) {
        if (w->kind == Kind::Custom && w->proc == it->second.wc.lpfnWndProc) return FALSE;
    }
    c.classes.erase(it);
    return TRUE;
}

// ---- Windows -------------------------------------------------------------------------------

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, WORD id, HINSTANCE) {
    if (!className || !HasApplication()) return HWND{};
    Core& c = core();
    const bool child = (style & WS_CHILD) != 0;
    Window* parentWindow = LookupWindow(parent);
    // A child's widget is put inside its parent's client area, so a parent without one, such as a
    // static control, cannot have children.
    if (child && (!parentWindow || !parentWindow->client)) return HWND{};

    auto record = std::make_unique<Window>();
    std::string menuName;
    HICON icon{};
    const std::string key = Lower(className);
    if (key == "static") {
        record->kind = Kind::Static;
    } else if (key == "listbox") {
        record->kind = Kind::Listbox;
    } else {
        const auto it = c.classes.find(key);
        if (it == c.classes.end()) return HWND{};
        record->proc = it->second.wc.lpfnWndProc;
        record->background = it->second.wc.hbrBackground;
        menuName = it->second.menuName;
        icon = it->second.wc.hIcon;
    }
    if (record->kind != Kind::Custom && !child) return HWND{};
    record->style = style;
    record->id = id;
    record->parent = parent;
    record->text = windowName ? windowName : "";
    // The record enters the table before any widget exists, because the widgets know only the
    // handle and look the record up when events reach them.
    const WORD handle = c.windows.Add(std::move(record));
    if (handle == 0) return HWND{};
    const HWND hwnd{handle};
    Window& window = *LookupWindow(hwnd);
    window.handle = hwnd;
    width = std::max(0, width);
    height = std::max(0, height);

    switch (window.kind) {
        case Kind::Custom:
            if (child) {
                window.client =
                    new ClientWidget(hwnd, SystemColour(window.background), parentWindow->client);
                window.widget = window.client;
                window.client->setGeometry(x, y, width, height);
                window.client->ResizeImage(QSize(width, height));
            } else {
                auto* top = new TopLevelWidget(hwnd);
                window.widget = top;
                // Only the boxes the style asks for: the window manager would otherwise offer
                // to maximize a window of fixed size.
                Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
                if (style & WS_SYSMENU)
                    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
                if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
                if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
                // Replaces the flags the constructor gave. It comes before the first show, since
                // changing the flags of a visible widget hides it.
                top->setWindowFlags(flags);
                window.menuBar = new QMenuBar(top);
                window.menuBar->setNativeMenuBar(false);
                window.menuBar->setFixedHeight(MenuBarHeight());
                window.client = new ClientWidget(hwnd, SystemColour(window.background), top);
                top->setWindowTitle(ToQString(window.text));
                if (const QIcon qicon = IconOfHandle(icon); !qicon.isNull())
                    top->setWindowIcon(qicon);
                if (!menuName.empty()) BuildMenuBar(window, menuName);
                LayOutTopLevel(window, width, height);
                top->setGeometry(x, y, width, height);
                window.position = QPoint(x, y);
                MapWidget(window.menuBar, hwnd);
            }
            MapWidget(window.client, hwnd);
            break;
        case Kind::Static:
            CreateStaticControl(window, parentWindow->client);
            PlaceControl(window, QRect(x, y, width, height));
            break;
        case Kind::Listbox:
            CreateListboxControl(window, parentWindow->client);
            PlaceControl(window, QRect(x, y, width, height));
            break;
        case Kind::Dialog:
        case Kind::Button:
        case Kind::ComboBox:
        case Kind::CheckBox:
        case Kind::ScrollBar:
        case Kind::Control:
            break;  // made by DialogBox only
    }
    MapWidget(window.widget, hwnd);
    // Set explicitly both ways: Qt shows a child along with its parent unless it was hidden on
    // purpose, and does not show by itself one added to a parent already visible.
    if (child) window.widget->setVisible((style & WS_VISIBLE) != 0);

    // A procedure that answers -1 refuses the window, which is then destroyed with WM_DESTROY and
    // no handle returned. The handler may also have destroyed it itself, so from here on only the
    // handle is asked, not the record.
    if (window.kind == Kind::Custom && SendMessage(hwnd, WM_CREATE, 0, 0) == -1) {
        Destroy(hwnd, true);
        return HWND{};
    }
    if (!child && (style & WS_VISIBLE) && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : HWND{};
}

BOOL DestroyWindow(HWND hwnd) {
    if (!LookupWindow(hwnd)) return FALSE;
    Destroy(hwnd, true);
    return TRUE;
}

BOOL qt::IsWindow(HWND hwnd) {
    return LookupWindow(hwnd) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    Window* window = LookupWindow(hwnd);
    if (!window) return FALSE;
    const BOOL wasVisible = window->widget->isVisible() ? TRUE : FALSE;
    // Any value other than SW_HIDE shows the window in the same way. The result tells whether it
    // was visible before, not whether the call worked.
    if (cmdShow == SW_HIDE) {
        window->widget->hide();
        return wasVisible;
    }
    // Set before show(), which may already bring the move events this state is there to hold off.
    if (!wasVisible && window->IsTopLevel()) window->placing = Placing::Showing;
    window->widget->show();
    if (window->IsTopLevel()) {
        // One shown again comes to the front; one just shown is on top already.
        if (wasVisible) window->widget->raise();
        window->widget->activateWindow();
        // An activated window with no focused child holds the focus itself.
        if (window->client && !window->widget->focusWidget()) SetFocus(hwnd);
        if (!wasVisible) InvalidateRect(hwnd, nullptr, TRUE);
    }
    return wasVisible;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* window = LookupWindow(hwnd);
    if (!window) return FALSE;
    const BOOL wasDisabled = window->enabled ? FALSE : TRUE;
    const bool on = enable != FALSE;
    // Besides saving work, this protects focusWhenDisabled: a second disabling would find the
    // focus gone and overwrite the one remembered.
    if (window->enabled == on) return wasDisabled;
    window->enabled = on;
    if (window->IsTopLevel() && window->client) {
        // Its own widgets only: a disabled Qt window would disable the dialogs it owns too.
        if (!on) {
            // Read before the widgets are disabled, because Qt takes the focus away from a
            // disabled widget. A focus in another window is not remembered.
            const HWND focus = GetFocus();
            window->focusWhenDisabled = TopLevelOf(focus) == hwnd ? focus : HWND{};
        }
        if (window->menuBar) window->menuBar->setEnabled(on);
        window->client->setEnabled(on);
        // The focus a disabled window lost is back when it can take keys again.
        if (on && IsWindow(window->focusWhenDisabled)) SetFocus(window->focusWhenDisabled);
    } else {
        window->widget->setEnabled(on);
    }
    return wasDisabled;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* window = LookupWindow(hwnd);
    if (!window) return FALSE;
    width = std::max(0, width);
    height = std::max(0, height);
    QRect before = window->widget->geometry();
    if (window->IsTopLevel()) {
        // The widget's geometry may hold the place the window system nudged it to. Comparing with
        // the program's own position keeps WM_MOVE for moves the program really made.
        before.moveTopLeft(window->position);
        LayOutTopLevel(*window, width, height);
        // A shown window hears where the window system put it; a hidden one hears it once shown.
        if (window->widget->isVisible() && window->position != QPoint(x, y)) {
            window->placing = Placing::Moved;
        }
        window->widget->setGeometry(x, y, width, height);
        window->position = QPoint(x, y);
    } else if (window->kind == Kind::Custom && window->client) {
        window->widget->setGeometry(x, y, width, height);
        window->client->ResizeImage(QSize(width, height));
    } else {
        PlaceControl(*window, QRect(x, y, width, height));
    }
    if (repaint) InvalidateRect(hwnd, nullptr, TRUE);
    if (window->kind == Kind::Custom) {
        // Measured before WM_MOVE goes out, since its handler may destroy the window. WM_SIZE
        // carries the client size, not the window's: 400 by 300 with a bar of 22 reports 400 and
        // 278.
        const QRect client = ClientRectOf(*window);
        if (before.topLeft() != QPoint(x, y)) {
            SendMessage(hwnd, WM_MOVE, 0, MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
        }
        if (IsWindow(hwnd) && before.size() != QSize(width, height)) {
            SendMessage(
                hwnd, WM_SIZE, 0,
                MAKELONG(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
        }
    }
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* window = LookupWindow(hwnd);
    if (!window || !rect) return FALSE;
    *rect = ToRect(ClientRectOf(*window));
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* window = LookupWindow(hwnd);
    if (!window || !rect) return FALSE;
    QRect r = window->widget->geometry();
    // The answer is in screen coordinates. For a top-level window it starts at the place the
    // program gave and includes the menu bar, but not the window manager's frame.
    if (window->IsTopLevel()) r.moveTopLeft(window->position);
    if (!window->IsTopLevel() && window->widget->parentWidget()) {
        r.moveTopLeft(window->widget->parentWidget()->mapToGlobal(r.topLeft()));
    }
    *rect = ToRect(r);
    return TRUE;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    Window* window = LookupWindow(hwnd);
    if (!window) return FALSE;
    // The control holds the text it shows, so the change goes through its own message handler and
    // not just into the record.
    if (window->kind == Kind::Static) return SendMessage(hwnd, WM_SETTEXT, 0, text) ? TRUE : FALSE;
    window->text = text ? text : "";
    if (window->IsTopLevel()) window->widget->setWindowTitle(ToQString(window->text));
    return TRUE;
}

int qt::GetWindowText(HWND hwnd, char* buffer, int size) {
    Window* window = LookupWindow(hwnd);
    if (!window || !buffer || size <= 0) return 0;
    // size counts the closing zero: "Hello" into a buffer of 4 gives "Hel" and returns 3.
    const size_t n = std::min(window->text.size(), static_cast<size_t>(size - 1));
    window->text.copy(buffer, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

HWND SetFocus(HWND hwnd) {
    const HWND previous = GetFocus();
    Core& c = core();
    if (hwnd == HWND{}) {
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        c.lastFocus = HWND{};
        return previous;
    }
    Window* window = LookupWindow(hwnd);
    if (!window) return HWND{};
    // The client area takes the keys for a window that has one; it is mapped to the same handle,
    // so GetFocus still answers hwnd.
    QWidget* target = window->client ? window->client : window->widget;
    target->setFocus(Qt::OtherFocusReason);
    // Qt may hold the focus back until the window is active. Until then this lets GetFocus name
    // the window already chosen.
    c.lastFocus = hwnd;
    return previous;
}

HWND GetFocus() {
    if (HasApplication()) {
        // A focused widget that belongs to no window here gives an empty handle; lastFocus is not
        // asked in that case.
        if (QWidget* focused = QApplication::focusWidget()) return HwndOfObject(focused);
    }
    const HWND last = core().lastFocus;
    return IsWindow(last) ? last : HWND{};
}

HWND qt::GetParent(HWND hwnd) {
    Window* window = LookupWindow(hwnd);
    return window ? window->parent : HWND{};
}

BOOL qt::InvalidateRect(HWND hwnd, const RECT* rect, BOOL) {
    Window* window = LookupWindow(hwnd);
    if (!window) return FALSE;
    if (!window->client) {
        window->widget->update();
        return TRUE;
    }
    const QRect all = ClientRectOf(*window);
    QRect area = all;
    if (rect)
        area =
            QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) & all;
    // Areas are joined into one enclosing rectangle: 10 by 10 at (0, 0) and 10 by 10 at (90, 90)
    // make 100 by 100. A rectangle wholly outside the client area changes nothing.
    if (!area.isEmpty()) window->update = window->update.united(area);
    return TRUE;
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_SYSCHAR:
        case WM_SYSKEYUP:
            MenuKey(TopLevelOf(hwnd), msg, wParam);
            return 0;
        case WM_CLOSE:
            // Reached only when the window's procedure passes WM_CLOSE on; one that wants to keep
            // the window open handles it and returns.
            DestroyWindow(hwnd);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4) {
                // Posted to the top level even when a child had the focus, so Alt+F4 takes the
                // same way through the queue as the close button.
                PostMessage(TopLevelOf(hwnd), WM_CLOSE, 0, 0);
            } else {
                MenuKey(TopLevelOf(hwnd), msg, wParam);
            }
            return 0;
        default:
            return 0;
    }
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* window = LookupWindow(hwnd);
    if (!window) return 0;
    if (window->kind != Kind::Custom && window->kind != Kind::Dialog &&
        (msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP || msg == WM_SYSCHAR)) {
        // A control leaves the system keys to its window: Alt+F4, the menu's keys.
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    switch (window->kind) {
        case Kind::Custom:
            // RegisterClass refuses a class without a procedure, so this pointer is set for
            // windows made by CreateWindow. The record may be gone when the call returns and is
            // not touched afterwards.
            return window->proc(hwnd, msg, wParam, lParam);
        case Kind::Dialog:
            return window->dialogProc ? window->dialogProc(hwnd, msg, wParam, lParam) : 0;
        case Kind::Static:
            return StaticProc(*window, msg, wParam, lParam);
        case Kind::Listbox:
            return ListboxProc(*window, msg, wParam, lParam);
        case Kind::ComboBox:
            return ComboBoxProc(*window, msg, wParam, lParam);
        case Kind::CheckBox:
            return CheckBoxProc(*window, msg, wParam, lParam);
        case Kind::ScrollBar:
            return ScrollBarProc(*window, msg, wParam, lParam);
        case Kind::Button:
        case Kind::Control:
            return 0;
    }
    return 0;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, const char* text) {
    Window* window = LookupWindow(hwnd);
    if (!window) return 0;
    if (window->kind == Kind::Listbox) return ListboxTextProc(*window, msg, wParam, text);
    if (window->kind == Kind::Static) return StaticTextProc(*window, msg, text);
    if (window->kind == Kind::ComboBox) return ComboBoxTextProc(*window, msg, wParam, text);
    // A window of a kind that takes no text gets LB_ERR, while an unknown handle gets 0.
    return LB_ERR;
}

// The constness of the pointer picks the overload: a plain char array lands here, to be filled,
// even if the caller meant to send its text. Pass text as const char*.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, char* buffer) {
    Window* window = LookupWindow(hwnd);
    if (!window) return 0;
    if (window->kind == Kind::Listbox) return ListboxBufferProc(*window, msg, wParam, buffer);
    if (window->kind == Kind::ComboBox) return ComboBoxBufferProc(*window, msg, wParam, buffer);
    return LB_ERR;
}

}  // namespace win
