// A person's input and what the screen shows. Keys and clicks are real Qt events sent to real
// widgets, so they take the path a person's input takes, through the input filter into the
// program's queue.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win/qt/backend.h"
#include "win/qt/listbox.h"
#include "win/testing.h"

namespace win::testing {

using namespace win::qt;

namespace {

// Sends keys and mouse buttons to the program's widgets as Qt events, and reads back pixels,
// pictures, list and combo box contents and window positions. The target of a key is looked up
// afresh for each key: an open popup, then Qt's focus, the program's focus window, the active
// window, and last a visible top-level window with a client area. A mouse button goes to the
// deepest child under a point in client coordinates, which is first mapped into that child. Events
// are sent, not posted, so their handlers have run when the sending call returns. Readers given a
// handle they can't use return zero or something empty.
QWidget* KeyTarget() {
    // An open menu has the keyboard.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() ? popup->focusWidget() : popup;
    }
    if (QWidget* focused = QApplication::focusWidget()) return focused;
    if (const Window* window = LookupWindow(GetFocus())) {
        return window->client ? window->client : window->widget;
    }
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const Window* window = LookupWindow(HwndOfObject(top));
        if (window && window->client && top->isVisible()) return window->client;
    }
    return nullptr;
}

// The target is chosen once, before the press, so the release goes to the same widget even if the
// press moved the focus. Without a target the key is dropped.
void SendKey(int key, Qt::KeyboardModifiers mods, const QString& text) {
    QWidget* target = KeyTarget();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

// The virtual key decides first, and the character counts only if that has no Qt key. 'a' then
// gives 0x41, which is Qt::Key_A. A space or a control character gives Key_unknown here.
int QtKeyFor(WPARAM vk, char ch, bool& keypad) {
    const int key = QtKeyOf(vk, &keypad);
    if (key != Qt::Key_unknown) return key;
    // Qt names a printable key by its character.
    if (ch > ' ' && ch < 0x7F) return std::toupper(static_cast<unsigned char>(ch));
    return Qt::Key_unknown;
}

// A zero character stands for a key that types nothing, which is not the same as a text holding a
// NUL.
QString TextOf(char ch) {
    if (ch == 0) return QString();
    return ToQString(std::string_view(&ch, 1));
}

}  // namespace

void PressKey(WPARAM vk, char ch, Modifiers mods) {
    // QtKeyFor takes this by reference, so the keypad modifier is set from it only after that
    // call.
    bool keypad = mods.keypad;
    const int key = QtKeyFor(vk, ch, keypad);
    Qt::KeyboardModifiers qmods;
    if (mods.shift) qmods |= Qt::ShiftModifier;
    if (mods.ctrl) qmods |= Qt::ControlModifier;
    if (mods.alt) qmods |= Qt::AltModifier;
    if (keypad) qmods |= Qt::KeypadModifier;
    QString text = TextOf(ch);
    // Ctrl with a letter types its control character, as the desktop reports it.
    if (mods.ctrl && text.isEmpty() && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Ctrl with C gives 0x43 - 0x41 + 1 = 3. A character passed by the caller makes the text
        // non-empty and is kept as it is.
        text = QString(QChar(key - Qt::Key_A + 1));
    }
    SendKey(key, qmods, text);
}

void TypeText(const char* text) {
    if (!text) return;
    // Each character is a full press and release, and looks for its target anew, so text after a
    // key that moves the focus goes to the newly focused widget.
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        switch (c) {
            case '\r':
                SendKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                break;
            case '\b':
                SendKey(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
                break;
            case '\x1b':
                SendKey(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
                break;
            case ' ':
                SendKey(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                break;
            default: {
                // isupper and toupper are defined only for unsigned char values and EOF, so a char
                // that may be negative has to be converted first.
                const auto u = static_cast<unsigned char>(c);
                // Upper-case letters and the shifted punctuation of a US keyboard need Shift.
                const bool shifted = std::isupper(u) || std::strchr("+*:!@#$%^&()_{}|\"<>?~", c);
                // 'a' and 'A' both send key 0x41 and differ in Shift and in the text. '+' keeps
                // its own code, 0x2B, and has Shift.
                SendKey(std::toupper(u), shifted ? Qt::ShiftModifier : Qt::NoModifier, TextOf(c));
                break;
            }
        }
    }
}

namespace {

// The widget on top at client coordinates of the window, and the point in its own coordinates.
QWidget* MouseTarget(HWND hwnd, int x, int y, QPoint* local) {
    const Window* window = LookupWindow(hwnd);
    if (!window) return nullptr;
    // A list box scrolls its lines inside a viewport, so the coordinates count from there and not
    // from the frame around it.
    QWidget* area = window->client    ? static_cast<QWidget*>(window->client)
                    : window->listbox ? window->listbox->viewport()
                                      : window->widget;
    *local = QPoint(x, y);
    QWidget* target = area->childAt(*local);
    if (target) {
        *local = target->mapFrom(area, *local);
    } else {
        // With no child at the point, or a point outside the area, the area itself gets the event,
        // and the coordinates are already its own.
        target = area;
    }
    return target;
}

void SendButton(QWidget* target, QPoint local, bool press) {
    const QPointF global = target->mapToGlobal(QPointF(local));
    // Qt's buttons state is the one after the event: the left button is down after a press, and
    // none is after a release.
    QMouseEvent event(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, QPointF(local),
                      global, Qt::LeftButton, press ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

void Click(HWND hwnd, int x, int y) {
    QPoint local;
    QWidget* target = MouseTarget(hwnd, x, y, &local);
    if (!target) return;
    // The press may destroy the widget, for instance by closing its dialog. The QPointer then
    // turns null and no release is sent.
    const QPointer<QWidget> pressed(target);
    SendButton(target, local, true);
    if (pressed) SendButton(pressed, local, false);
}

// Keeps the button down while RunUntil waits for the condition, and lets go whether it came or
// not, so that no widget is left with a held button. The result is that of the wait, and false if
// there was nothing to press.
bool HoldMouseUntil(HWND hwnd, int x, int y, const std::function<bool()>& done, int ms) {
    QPoint local;
    QWidget* target = MouseTarget(hwnd, x, y, &local);
    if (!target) return false;
    const QPointer<QWidget> pressed(target);
    SendButton(target, local, true);
    const bool came = RunUntil(done, ms);
    if (pressed) SendButton(pressed, local, false);
    return came;
}

// The result is 0xRRGGBB without alpha. Zero also stands for no window or a point outside, so it
// can't be told from black.
DWORD PixelAt(HWND hwnd, int x, int y) {
    const Window* window = LookupWindow(hwnd);
    if (!window) return 0;
    if (window->client) {
        // The screen's pixel under the client pixel's centre.
        const QImage& image = window->client->Image();
        const qreal scale = image.devicePixelRatio();
        // With a scale of 1.5, client pixel 1 has its centre at 1.5 * 1.5 = 2.25, so device pixel
        // 2 is read.
        const int dx = static_cast<int>((x + 0.5) * scale);
        const int dy = static_cast<int>((y + 0.5) * scale);
        // The sign is tested on x and y themselves, because the conversion to int rounds towards
        // zero: at scale 1, x = -1 gives -0.5, which becomes the valid pixel 0.
        if (x < 0 || y < 0 || !image.valid(dx, dy)) return 0;
        return image.pixel(dx, dy) & 0xFFFFFFu;
    }
    QWidget* area = window->listbox ? window->listbox->viewport() : window->widget;
    // A widget without a client picture is rendered anew for each call, so reading many pixels
    // this way is slow.
    const QImage image = area->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const int dx = static_cast<int>((x + 0.5) * scale);
    const int dy = static_cast<int>((y + 0.5) * scale);
    if (x < 0 || y < 0 || !image.valid(dx, dy)) return 0;
    return image.pixel(dx, dy) & 0xFFFFFFu;
}

// Zero means that the window has no client area.
double DevicePixelRatio(HWND hwnd) {
    const Window* window = LookupWindow(hwnd);
    if (!window || !window->client) return 0;
    return window->client->Image().devicePixelRatio();
}

Picture ShownClientArea(HWND hwnd) {
    Picture picture;
    const Window* window = LookupWindow(hwnd);
    if (!window || !window->client) return picture;
    // The screen holds what was last flushed to it: the window's own picture on the offscreen
    // platform, the X server's on a display.
    QWidget* top = window->client->window();
    QScreen* screen = top->screen();
    if (!screen) return picture;
    const QImage shown =
        screen->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = shown.devicePixelRatio();
    // The shot covers the whole top-level window, so the client area's offset in it is added
    // before scaling. With an offset of 10 and a scale of 2, client pixel 0 is read at 10.5 * 2 =
    // 21.
    const QPoint origin = window->client->mapTo(top, QPoint(0, 0));
    const QSize size = window->client->ClientSize();
    picture.width = size.width();
    picture.height = size.height();
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int dx = static_cast<int>((origin.x() + x + 0.5) * scale);
            const int dy = static_cast<int>((origin.y() + y + 0.5) * scale);
            // A point outside the shot still adds a zero, which keeps the pixels at width times
            // height, row by row.
            picture.pixels.push_back(shown.valid(dx, dy) ? shown.pixel(dx, dy) & 0xFFFFFFu : 0);
        }
    }
    return picture;
}

// The coordinates are device pixels of the client picture and are not scaled, unlike those of
// PixelAt.
DWORD DevicePixelAt(HWND hwnd, int x, int y) {
    const Window* window = LookupWindow(hwnd);
    if (!window || !window->client || !window->client->Image().valid(x, y)) return 0;
    return window->client->Image().pixel(x, y) & 0xFFFFFFu;
}

bool SaveScreenshot(HWND hwnd, const std::string& path) {
    const Window* window = LookupWindow(hwnd);
    if (!window) return false;
    // window() climbs to the top-level widget, so a control's handle saves the picture of its
    // whole window. False also means that the file could not be written.
    return window->widget->window()->grab().save(QString::fromStdString(path), "PNG");
}

Picture WindowPicture(HWND hwnd) {
    Picture shot;
    const Window* window = LookupWindow(hwnd);
    // grab would render a hidden widget too, so visibility is tested first and a hidden window
    // gives an empty picture.
    if (!window || !window->widget || !window->widget->isVisible()) return shot;
    const QImage image = window->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The size is in device pixels: a widget 100 wide at a ratio of 2 gives 200 columns.
    // ClientPicture divides by the ratio instead.
    shot.width = image.width();
    shot.height = image.height();
    shot.pixels.reserve(static_cast<std::size_t>(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) shot.pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
    }
    return shot;
}

DWORD WindowIconPixel(HWND window, int x, int y) {
    const Window* w = LookupWindow(window);
    if (!w || !w->IsTopLevel()) return 0;
    const QIcon icon = w->widget->windowIcon();
    if (icon.isNull()) return 0;
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty()) return 0;
    const QImage image = icon.pixmap(sizes.first()).toImage();
    // Alpha stays in the result here, so an opaque black pixel is 0xFF000000 and differs from the
    // zero for no pixel.
    return image.valid(x, y) ? image.pixel(x, y) : 0;
}

// close() sends the widget a close event, which its handler may refuse, so the window can still be
// there afterwards. Handles of controls are ignored.
void ClickCloseBox(HWND window) {
    const Window* w = LookupWindow(window);
    if (w && w->IsTopLevel()) w->widget->close();
}

std::string ListboxLine(HWND listbox, int index) {
    const Window* window = LookupWindow(listbox);
    if (!window || !window->listbox) return {};
    const auto line = window->listbox->Line(index);
    // A missing line and an empty one both come back as an empty string.
    return line ? std::string(*line) : std::string();
}

std::string ComboBoxText(HWND combo) {
    const Window* window = LookupWindow(combo);
    return window ? ComboBoxShownText(*window) : std::string();
}

bool ChooseComboBoxEntry(HWND combo, int index) {
    Window* window = LookupWindow(combo);
    return window && qt::ChooseComboBoxEntry(*window, index);
}

int ListboxTopIndex(HWND listbox) {
    const Window* window = LookupWindow(listbox);
    // Zero is also the answer for a handle that is no list box, the same as for a list at its top.
    return window && window->listbox ? window->listbox->Top() : 0;
}

int ListboxVisibleLines(HWND listbox) {
    const Window* window = LookupWindow(listbox);
    return window && window->listbox ? window->listbox->VisibleLines() : 0;
}

BOOL IsWindow(HWND hwnd) {
    // The qualifier is needed here and in the next three functions: the bare name would find the
    // function itself before the one in qt.
    return qt::IsWindow(hwnd);
}

HWND GetParent(HWND hwnd) {
    return qt::GetParent(hwnd);
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    return qt::GetWindowText(hwnd, buffer, size);
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    return qt::InvalidateRect(hwnd, rect, erase);
}

POINT WindowPlace(HWND window) {
    const Window* w = LookupWindow(window);
    if (!w || !w->widget) return POINT{};
    // For a top-level window this is the corner inside the frame, on the screen; for a child it is
    // relative to the parent widget.
    const QPoint corner = w->widget->geometry().topLeft();
    return POINT{corner.x(), corner.y()};
}

// Does nothing for a widget with no native window of its own, such as one not yet created or an
// ordinary child.
void MoveLikeAPerson(HWND window, int x, int y) {
    const Window* w = LookupWindow(window);
    // Past the widget, as the window system moves it: the widget hears of it only afterwards.
    if (w && w->widget && w->widget->windowHandle()) w->widget->windowHandle()->setPosition(x, y);
}

}  // namespace win::testing
