// The keyboard: one table between Qt's keys and the virtual keys, read both ways (Qt's input
// becomes virtual keys; a test's key press becomes Qt's), and the filter that turns Qt's input
// into queued messages.

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "win/qt/backend.h"

namespace win::qt {

namespace {

struct KeyPair {
    int qtKey;
    WPARAM vk;
    bool keypad;  // the key is on the numeric keypad
};

// Digits, letters, F1 to F12 and the keypad's digits run in step and are not listed. Where
// several Qt keys give one virtual key, the first is the one a key press of it sends.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Space, VK_SPACE, false},
    {Qt::Key_Return, VK_RETURN, false},
    {Qt::Key_Enter, VK_RETURN, false},
    {Qt::Key_Backspace, VK_BACK, false},
    {Qt::Key_Tab, VK_TAB, false},
    {Qt::Key_Backtab, VK_TAB, false},
    {Qt::Key_Escape, VK_ESCAPE, false},
    {Qt::Key_Delete, VK_DELETE, false},
    {Qt::Key_Insert, VK_INSERT, false},
    {Qt::Key_Left, VK_LEFT, false},
    {Qt::Key_Up, VK_UP, false},
    {Qt::Key_Right, VK_RIGHT, false},
    {Qt::Key_Down, VK_DOWN, false},
    {Qt::Key_Home, VK_HOME, false},
    {Qt::Key_End, VK_END, false},
    {Qt::Key_PageUp, VK_PRIOR, false},
    {Qt::Key_PageDown, VK_NEXT, false},
    {Qt::Key_Shift, VK_SHIFT, false},
    {Qt::Key_Control, VK_CONTROL, false},
    {Qt::Key_Alt, VK_MENU, false},
    {Qt::Key_Asterisk, VK_MULTIPLY, true},
    {Qt::Key_Plus, VK_ADD, true},
    {Qt::Key_Minus, VK_SUBTRACT, true},
    {Qt::Key_Period, VK_DECIMAL, true},
    {Qt::Key_Comma, VK_DECIMAL, true},
    {Qt::Key_Slash, VK_DIVIDE, true},
    // The codes of a US keyboard's punctuation keys, shifted or not.
    {Qt::Key_Semicolon, kVkSemicolon, false},
    {Qt::Key_Colon, kVkSemicolon, false},
    {Qt::Key_Equal, kVkEqual, false},
    {Qt::Key_Plus, kVkEqual, false},
    {Qt::Key_Comma, kVkComma, false},
    {Qt::Key_Less, kVkComma, false},
    {Qt::Key_Minus, kVkMinus, false},
    {Qt::Key_Underscore, kVkMinus, false},
    {Qt::Key_Period, kVkPeriod, false},
    {Qt::Key_Greater, kVkPeriod, false},
    {Qt::Key_Slash, kVkSlash, false},
    {Qt::Key_Question, kVkSlash, false},
    {Qt::Key_QuoteLeft, kVkGrave, false},
    {Qt::Key_AsciiTilde, kVkGrave, false},
    {Qt::Key_BracketLeft, kVkBracketLeft, false},
    {Qt::Key_BraceLeft, kVkBracketLeft, false},
    {Qt::Key_Backslash, kVkBackslash, false},
    {Qt::Key_Bar, kVkBackslash, false},
    {Qt::Key_BracketRight, kVkBracketRight, false},
    {Qt::Key_BraceRight, kVkBracketRight, false},
    {Qt::Key_Apostrophe, kVkQuote, false},
    {Qt::Key_QuoteDbl, kVkQuote, false},
    // Shifted digits of a US keyboard.
    {Qt::Key_Exclam, '1', false},
    {Qt::Key_At, '2', false},
    {Qt::Key_NumberSign, '3', false},
    {Qt::Key_Dollar, '4', false},
    {Qt::Key_Percent, '5', false},
    {Qt::Key_AsciiCircum, '6', false},
    {Qt::Key_Ampersand, '7', false},
    {Qt::Key_Asterisk, '8', false},
    {Qt::Key_ParenLeft, '9', false},
    {Qt::Key_ParenRight, '0', false},
};

}  // namespace

WPARAM VirtualKeyOf(int key, bool keypad) {
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<WPARAM>(VK_NUMPAD0 + (key - Qt::Key_0));
    }
    if (keypad) {
        for (const KeyPair& k : kKeys) {
            if (k.keypad && k.qtKey == key) return k.vk;
        }
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return static_cast<WPARAM>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return static_cast<WPARAM>(VK_F1 + (key - Qt::Key_F1));
    }
    for (const KeyPair& k : kKeys) {
        if (!k.keypad && k.qtKey == key) return k.vk;
    }
    return kUnmappedKey;
}

int QtKeyOf(WPARAM vk, bool* keypad) {
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
        *keypad = true;
        return Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0);
    }
    if (vk >= VK_F1 && vk < VK_F1 + 12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return static_cast<int>(vk);
    for (const KeyPair& k : kKeys) {
        if (k.vk != vk) continue;
        if (k.keypad) *keypad = true;
        return k.qtKey;
    }
    return Qt::Key_unknown;
}

namespace {

WORD KeyChar(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        default:
            break;
    }
    // Function, cursor and modifier keys type nothing, whatever text the platform attaches
    // (Delete comes with DEL on X11).
    if (key >= Qt::Key_Escape && key <= Qt::Key_unknown) return 0;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<WORD>(key - Qt::Key_A + 1);
        const QString text = event.text();
        if (!text.isEmpty() && text.at(0).unicode() < 0x20) return text.at(0).unicode();
        return 0;
    }
    const QString text = event.text();
    if (text.isEmpty()) return 0;
    const std::string bytes = FromQString(text.left(1));
    return bytes.empty() ? WORD{0} : static_cast<unsigned char>(bytes[0]);
}

// Sees every event before any widget does, so a key reaches the program's queue before a
// focused control could act on it.
class InputFilter : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                // An open menu has the keyboard: it hands Left and Right on to its menu bar,
                // which moves to the neighbouring menu.
                if (QApplication::activePopupWidget()) return false;
                // Our windows' keys are the program's: no Qt shortcut (such as the menu bar's
                // Alt+letter) may take one before it is queued.
                if (!watched->isWidgetType() || HwndOfObject(watched) == HWND{}) return false;
                event->accept();
                return true;
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                if (!watched->isWidgetType() || QApplication::activePopupWidget()) return false;
                const HWND hwnd = HwndOfObject(watched);
                if (hwnd == HWND{}) return false;
                // A disabled window hears no keys.
                if (!AcceptsInput(hwnd)) return true;
                const auto& key = *static_cast<QKeyEvent*>(event);
                if (event->type() == QEvent::KeyPress) {
                    altAlone_ = key.key() == Qt::Key_Alt;
                    QueueKey(hwnd, key);
                } else if (key.key() == Qt::Key_Alt && altAlone_ && !key.isAutoRepeat()) {
                    // Alt pressed and released with no key between opens the menu bar.
                    altAlone_ = false;
                    QueueAltRelease(hwnd);
                }
                return true;
            }
            case QEvent::MouseButtonPress:
            case QEvent::WindowDeactivate:
                altAlone_ = false;  // Alt+click, Alt+Tab: not Alt alone
                return false;
            case QEvent::FocusIn:
                if (watched->isWidgetType()) {
                    const HWND hwnd = HwndOfObject(watched);
                    if (hwnd != HWND{}) NoteFocus(hwnd);
                }
                return false;
            default:
                return false;
        }
    }

  private:
    static WORD KeyState(Qt::KeyboardModifiers mods) {
        WORD state = 0;
        if (mods & Qt::ShiftModifier) state |= FSHIFT;
        if (mods & Qt::ControlModifier) state |= FCONTROL;
        if (mods & Qt::AltModifier) state |= FALT;
        return state;
    }

    static void QueueKey(HWND hwnd, const QKeyEvent& event) {
        const bool alt = (event.modifiers() & Qt::AltModifier) != 0 || event.key() == Qt::Key_Alt;
        MSG msg;
        msg.hwnd = hwnd;
        // F10 is the menu bar's key, as Alt's are.
        msg.message = alt || event.key() == Qt::Key_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN;
        msg.wParam = VirtualKeyOf(event.key(), (event.modifiers() & Qt::KeypadModifier) != 0);
        msg.lParam = 1 | (alt ? (1 << 29) : 0);  // repeat count, and the Alt context bit
        msg.time = MessageTime();
        msg.keyChar = KeyChar(event);
        msg.keyState = KeyState(event.modifiers());
        Enqueue(msg);
    }

    static void QueueAltRelease(HWND hwnd) {
        MSG msg;
        msg.hwnd = hwnd;
        msg.message = WM_SYSKEYUP;
        msg.wParam = VK_MENU;
        msg.lParam = static_cast<LPARAM>(1u | (3u << 30));  // repeat count, key-up bits
        msg.time = MessageTime();
        Enqueue(msg);
    }

    bool altAlone_ = false;
};

}  // namespace

QObject* NewInputFilter() {
    return new InputFilter;
}

}  // namespace win::qt
