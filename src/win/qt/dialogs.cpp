// Modal dialogs from the dialog templates: the dialog window and its controls, WM_INITDIALOG
// and WM_CTLCOLOR, the modal loop, and the dialog keys (Enter, Escape, Tab, Space).
//
// A dialog blocks its owner only, so the help viewer it opens stays usable;
// without an owner it blocks the whole program. While it runs, the program's queue goes on:
// the main window's timer and paint messages are still delivered.

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <utility>

#include "win/qt/backend.h"

namespace win {

namespace qt {

namespace {

class DialogWidget : public QWidget {
  public:
    DialogWidget(HWND hwnd, QWidget* owner, bool closeBox)
        : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             (closeBox ? Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                       : Qt::WindowType(0))),
          hwnd_(hwnd) {}

  protected:
    // The dialog procedure decides what the close box means.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        DialogCloseRequested(hwnd_);
    }

  private:
    HWND hwnd_;
};

// A dialog's push button. The style marks the default button as it marks the focused one, so
// once the keyboard moves the focus a dotted rectangle inside shows which button has it, as on
// the spin arrows.
class DialogButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        constexpr int kInset = 4;
        painter.drawRect(rect().adjusted(kInset, kInset, -kInset - 1, -kInset - 1));
    }
};

struct Running {
    HWND dialog{};
    bool ended = false;
    int result = 0;
};

struct Dialogs : Part {
    std::vector<Running*> running;  // innermost last
};

Dialogs& dialogs() {
    return CurrentPlatform().Get<Dialogs>(PartId::Dialogs);
}

Running* RunningOf(HWND dialog) {
    for (Running* r : dialogs().running) {
        if (r->dialog == dialog) return r;
    }
    return nullptr;
}

// A dialog unit is a quarter of the font's average letter width across and an eighth of its
// height down. The width is kept as the width of all 52 letters, so that a template in a font of
// its own gets the room its texts take; the system font's is the classic whole-pixel average.
struct BaseUnits {
    int letters = 8 * 52;
    int y = 16;
};

// A template's own font. "Helv" is the classic desktop's Helvetica: where it is missing, a
// Helvetica of the same widths stands in, so the texts fit the template as they were meant to.
QFont TemplateFont(const DialogTemplate& tmpl) {
    const QString name = QString::fromLatin1(tmpl.font);
    QFont font(name, std::max(1, tmpl.pointSize));
    if (name.compare(QLatin1String("Helv"), Qt::CaseInsensitive) == 0) {
        font.setFamilies({name, QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans"),
                          QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    }
    font.setHintingPreference(QFont::PreferFullHinting);
    // Set, so that the dialog's widgets measure and draw the font its units were taken from,
    // not one that takes the system font's stretch.
    font.setStretch(QFont::Unstretched);
    return font;
}

BaseUnits UnitsOf(const DialogTemplate& tmpl) {
    if (tmpl.font) {
        const QFontMetrics metrics(TemplateFont(tmpl));
        const int letters = metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        return {std::max(52, letters), std::max(1, metrics.height())};
    }
    const LONG units = GetDialogBaseUnits();
    return {52 * std::max(1, static_cast<int>(LOWORD(units))),
            std::max(1, static_cast<int>(HIWORD(units)))};
}

// Rounded to the nearest pixel, as the system's MulDiv maps dialog units.
int MulDiv(int a, int b, int c) {
    return (a * b + c / 2) / c;
}

QRect ToPixels(BaseUnits u, int x, int y, int cx, int cy) {
    constexpr int kAcross = 4 * 52;
    return QRect(MulDiv(x, u.letters, kAcross), MulDiv(y, u.y, 8), MulDiv(cx, u.letters, kAcross),
                 MulDiv(cy, u.y, 8));
}

QPushButton* PushButtonOf(const Window* window) {
    if (!window || window->kind != Kind::Button) return nullptr;
    return qobject_cast<QPushButton*>(window->widget);
}

void Command(HWND dialog, int id, HWND control) {
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(id)),
                MAKELONG(HandleWord(control), 0));
}

QWidget* MakeControl(Window& control, const DialogControl& c, QWidget* dialog, HWND dialogHwnd) {
    const QString text = ToQString(c.text ? c.text : "");
    switch (c.kind) {
        case ControlKind::Icon: {
            auto* label = new QLabel(dialog);
            const QImage image = IconPicture(c.text);
            if (!image.isNull()) label->setPixmap(QPixmap::fromImage(image));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            control.kind = Kind::Control;
            control.ctlColour = CTLCOLOR_STATIC;
            return label;
        }
        case ControlKind::StaticCentred:
        case ControlKind::StaticLeft:
        case ControlKind::StaticRight: {
            auto* label = new QLabel(text, dialog);
            label->setTextFormat(Qt::PlainText);
            Qt::Alignment align = Qt::AlignLeft;
            if (c.kind == ControlKind::StaticCentred) align = Qt::AlignHCenter;
            if (c.kind == ControlKind::StaticRight) align = Qt::AlignRight;
            label->setAlignment(align | Qt::AlignTop);
            control.kind = Kind::Static;
            control.label = label;
            control.ctlColour = CTLCOLOR_STATIC;
            return label;
        }
        case ControlKind::CheckBox:
            return CreateCheckBox(control, text, dialog, dialogHwnd);
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = new DialogButton(text, dialog);
            button->setAutoDefault(false);
            control.defaultButton = c.kind == ControlKind::DefPushButton;
            button->setDefault(control.defaultButton);
            control.kind = Kind::Button;
            control.ctlColour = CTLCOLOR_BTN;
            const HWND self = control.handle;
            const int id = c.id;
            QObject::connect(button, &QAbstractButton::clicked, button,
                             [dialogHwnd, id, self] { Command(dialogHwnd, id, self); });
            return button;
        }
        case ControlKind::ListBox:
            CreateListboxControl(control, dialog);
            control.kind = Kind::Listbox;
            control.ctlColour = CTLCOLOR_LISTBOX;
            return control.widget;
        case ControlKind::ComboDropDownList:
            return CreateComboBox(control, dialog);
        case ControlKind::GroupBox:
            return CreateGroupBoxControl(control, text, dialog);
        case ControlKind::Frame:
        case ControlKind::GreyRect: {
            auto* frame = new QFrame(dialog);
            control.kind = Kind::Control;
            QPalette palette = frame->palette();
            if (c.kind == ControlKind::Frame) {
                frame->setFrameStyle(QFrame::Box | QFrame::Plain);
                palette.setColor(QPalette::WindowText, SystemColour(COLOR_WINDOWFRAME + 1));
            } else {
                palette.setColor(QPalette::Window, SystemColour(COLOR_BTNSHADOW + 1));
                frame->setAutoFillBackground(true);
            }
            frame->setPalette(palette);
            return frame;
        }
        case ControlKind::ScrollBarVert:
            return CreateScrollBarControl(control, dialog);
    }
    return new QWidget(dialog);
}

// Asks the dialog procedure for each part's colours; a brush answered is the part's
// background, and the context's text colour its text.
void AskColours(HWND dialog) {
    std::vector<std::pair<HWND, int>> parts{{dialog, CTLCOLOR_DLG}};
    for (const Window* child : ChildrenOf(dialog)) {
        if (child->ctlColour >= 0) parts.emplace_back(child->handle, child->ctlColour);
    }
    for (const auto& [hwnd, kind] : parts) {
        if (!IsWindow(hwnd)) continue;
        const HDC dc = GetDC(hwnd);
        const LRESULT answer = SendMessage(dialog, WM_CTLCOLOR, HandleWord(dc),
                                           MAKELONG(HandleWord(hwnd), static_cast<WORD>(kind)));
        QBrush brush;
        COLORREF text = 0;
        COLORREF background = 0;
        const bool coloured = answer != 0 && QtBrush(HBRUSH{static_cast<WORD>(answer)}, &brush) &&
                              DcColours(dc, &text, &background);
        ReleaseDC(hwnd, dc);
        Window* window = LookupWindow(hwnd);
        if (!coloured || !window) continue;
        QWidget* widget = window->widget;
        QPalette palette = widget->palette();
        palette.setBrush(QPalette::Window, brush);
        if (hwnd != dialog) {
            // The dialog's own text colour would pass to every control: only controls get one.
            const QColor ink(GetRValue(text), GetGValue(text), GetBValue(text));
            palette.setColor(QPalette::WindowText, ink);
            palette.setColor(QPalette::ButtonText, ink);
            palette.setColor(QPalette::Text, ink);
            if ((kind == CTLCOLOR_BTN || kind == CTLCOLOR_LISTBOX) &&
                brush.style() == Qt::SolidPattern) {
                palette.setBrush(QPalette::Button, brush);
            }
            // A drop-down list's entries are drawn on the list's base colour.
            if (kind == CTLCOLOR_LISTBOX && brush.style() == Qt::SolidPattern) {
                palette.setBrush(QPalette::Base, brush);
            }
        }
        widget->setPalette(palette);
        widget->setAutoFillBackground(!window->transparent);
    }
}

// The controls that Tab visits, in the template's order.
std::vector<HWND> TabStops(HWND dialog) {
    std::vector<HWND> stops;
    for (Window* child : ChildrenOf(dialog)) {
        if ((child->style & WS_TABSTOP) && child->widget->isVisible() &&
            child->widget->isEnabled()) {
            stops.push_back(child->handle);
        }
    }
    return stops;
}

void MoveFocus(HWND dialog, bool back) {
    const std::vector<HWND> stops = TabStops(dialog);
    if (stops.empty()) return;
    const HWND focus = GetFocus();
    const auto it = std::find(stops.begin(), stops.end(), focus);
    std::size_t next = 0;
    if (it == stops.end()) {
        next = back ? stops.size() - 1 : 0;
    } else {
        const std::size_t at = static_cast<std::size_t>(it - stops.begin());
        next = back ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
    }
    SetFocus(stops[next]);
    // From the first Tab on, the style draws the focus on every control it reaches, as it
    // does once a person moves it with the keyboard.
    if (const Window* focused = LookupWindow(stops[next]); focused && focused->widget) {
        QWidget* window = focused->widget->window();
        if (!window->testAttribute(Qt::WA_KeyboardFocusChange)) {
            window->setAttribute(Qt::WA_KeyboardFocusChange);
            window->update();
        }
    }
}

// Enter: a focused push button is the default for the moment, as a dialog always had it;
// otherwise the template's default button, otherwise OK.
void PressDefault(HWND dialog) {
    const Window* focused = LookupWindow(GetFocus());
    if (focused && focused->parent == dialog && PushButtonOf(focused)) {
        Command(dialog, static_cast<std::int16_t>(focused->id), focused->handle);
        return;
    }
    for (Window* child : ChildrenOf(dialog)) {
        if (child->defaultButton) {
            Command(dialog, static_cast<std::int16_t>(child->id), child->handle);
            return;
        }
    }
    Command(dialog, IDOK, GetDlgItem(dialog, IDOK));
}

HWND FirstFocus(HWND dialog) {
    for (Window* child : ChildrenOf(dialog)) {
        if (child->defaultButton) return child->handle;
    }
    const std::vector<HWND> stops = TabStops(dialog);
    if (!stops.empty()) return stops.front();
    for (Window* child : ChildrenOf(dialog)) {
        if (PushButtonOf(child)) return child->handle;
    }
    return HWND{};
}

}  // namespace

void DialogCloseRequested(HWND dialog) {
    // A dialog procedure that leaves the close box alone has it act as Cancel.
    if (!SendMessage(dialog, WM_CLOSE, 0, 0) && IsWindow(dialog)) {
        Command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
    }
}

void FollowDialogColours(HWND dialog) {
    AskColours(dialog);
    for (Window* child : ChildrenOf(dialog)) {
        if (child->widget) child->widget->update();
    }
}

std::unique_ptr<Part> NewDialogsPart() {
    return std::make_unique<Dialogs>();
}

HWND InnermostDialog() {
    const auto& running = dialogs().running;
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        if (!(*it)->ended) return (*it)->dialog;
    }
    return HWND{};
}

}  // namespace qt

using namespace qt;

namespace qt {
namespace {

// The dialog window of a template with its controls, not yet initialised or shown; 0 when it
// cannot be made.
HWND BuildDialog(const DialogTemplate* tmpl, HWND owner, DialogProc proc) {
    const BaseUnits units = UnitsOf(*tmpl);
    Window* ownerWindow = LookupWindow(owner);
    QWidget* ownerWidget = ownerWindow ? ownerWindow->widget->window() : nullptr;

    auto record = std::make_unique<Window>();
    record->kind = Kind::Dialog;
    record->dialogProc = proc;
    record->style = tmpl->style;
    record->parent = ownerWindow ? owner : HWND{};
    record->text = tmpl->caption ? tmpl->caption : "";
    const HWND hwnd = AddWindow(std::move(record));
    if (hwnd == HWND{}) return HWND{};
    Window& dialog = *LookupWindow(hwnd);

    auto* widget = new DialogWidget(hwnd, ownerWidget, (tmpl->style & WS_SYSMENU) != 0);
    dialog.widget = widget;
    MapWidget(widget, hwnd);
    widget->setWindowTitle(ToQString(dialog.text));
    if (tmpl->font) widget->setFont(TemplateFont(*tmpl));
    // The template's place is relative to the owner's client area.
    const QRect area = ToPixels(units, tmpl->x, tmpl->y, tmpl->cx, tmpl->cy);
    QPoint origin;
    if (ownerWindow) {
        const QWidget* base =
            ownerWindow->client ? static_cast<QWidget*>(ownerWindow->client) : ownerWindow->widget;
        origin = base->mapToGlobal(QPoint(0, 0));
    }
    widget->setFixedSize(area.size());
    widget->setGeometry(QRect(origin + area.topLeft(), area.size()));
    dialog.position = origin + area.topLeft();

    for (int i = 0; i < tmpl->count; ++i) {
        const DialogControl& c = tmpl->controls[i];
        auto child = std::make_unique<Window>();
        child->style = c.style;
        child->id = static_cast<WORD>(c.id);
        child->parent = hwnd;
        child->text = c.text ? c.text : "";
        const HWND childHwnd = AddWindow(std::move(child));
        if (childHwnd == HWND{}) break;
        Window& control = *LookupWindow(childHwnd);
        QWidget* w = MakeControl(control, c, widget, hwnd);
        control.widget = w;
        MapWidget(w, childHwnd);
        PlaceControl(control, ToPixels(units, c.x, c.y, c.cx, c.cy));
        w->setVisible((c.style & WS_VISIBLE) != 0);
    }
    NameDialogControls(hwnd);
    return hwnd;
}

}  // namespace
}  // namespace qt

int DialogBox(HINSTANCE, const char* templateName, HWND owner, DialogProc proc) {
    const DialogTemplate* tmpl = CurrentPlatform().resources.FindDialog(templateName);
    if (!tmpl || !proc || !QCoreApplication::instance()) return -1;
    const HWND hwnd = BuildDialog(tmpl, owner, proc);
    if (hwnd == HWND{}) return -1;
    QWidget* widget = LookupWindow(hwnd)->widget;
    const bool owned = LookupWindow(hwnd)->parent != HWND{};

    Running running;
    running.dialog = hwnd;
    dialogs().running.push_back(&running);
    const HWND previousFocus = GetFocus();
    const HWND first = FirstFocus(hwnd);

    const bool setFocus = SendMessage(hwnd, WM_INITDIALOG, HandleWord(first), 0) != 0;
    if (IsWindow(hwnd) && !running.ended) {
        AskColours(hwnd);
        widget->setWindowModality(owned ? Qt::WindowModal : Qt::ApplicationModal);
        // A window just shown is on top already.
        widget->show();
        widget->activateWindow();
        if (setFocus && IsWindow(first)) SetFocus(first);
    }

    // As a message box waits: the program's messages go on, the dialog's keys first offered
    // to the dialog. Shown, activated and idle, the dialog may be looked at and answered.
    ModalWait wait;
    wait.finished = [&running, hwnd] { return running.ended || !IsWindow(hwnd); };
    wait.filter = [hwnd](MSG& msg) {
        return (msg.hwnd == hwnd || GetParent(msg.hwnd) == hwnd) && IsDialogMessage(hwnd, &msg);
    };
    seam::StandIn* standIn = CurrentPlatform().standIn();
    if (standIn && standIn->Watches(seam::RealDialog::Program)) {
        wait.idle = [standIn, hwnd] {
            const Window* shown = LookupWindow(hwnd);
            standIn->Shown(seam::RealDialog::Program, hwnd, shown ? shown->widget : nullptr);
        };
    }
    RunModalWait(wait);
    std::erase(dialogs().running, &running);
    DestroyWindow(hwnd);
    if (IsWindow(previousFocus)) SetFocus(previousFocus);
    return running.result;
}

HWND CreateDialog(HINSTANCE, const char* templateName, HWND owner, DialogProc proc) {
    const DialogTemplate* tmpl = CurrentPlatform().resources.FindDialog(templateName);
    if (!tmpl || !proc || !QCoreApplication::instance()) return HWND{};
    const HWND hwnd = BuildDialog(tmpl, owner, proc);
    if (hwnd == HWND{}) return HWND{};
    const HWND first = FirstFocus(hwnd);
    const bool setFocus = SendMessage(hwnd, WM_INITDIALOG, HandleWord(first), 0) != 0;
    if (!IsWindow(hwnd)) return HWND{};
    AskColours(hwnd);
    // Not shown yet, the dialog keeps the focus for when it is.
    if (setFocus && IsWindow(first)) SetFocus(first);
    if (tmpl->style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOWNORMAL);
    return hwnd;
}

BOOL EndDialog(HWND dialog, int result) {
    Running* running = RunningOf(dialog);
    if (!running) return FALSE;
    running->ended = true;
    running->result = result;
    if (Window* window = LookupWindow(dialog)) window->widget->hide();
    return TRUE;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    const Window* d = LookupWindow(dialog);
    if (!d || d->kind != Kind::Dialog || !msg) return FALSE;
    const Window* target = LookupWindow(msg->hwnd);
    // The dialog and its controls; not a dialog it owns.
    if (!target || (msg->hwnd != dialog && (target->parent != dialog || target->IsTopLevel())))
        return FALSE;
    const bool button = target->kind == Kind::Button ||
                        (target->widget && qobject_cast<QAbstractButton*>(target->widget));
    switch (msg->message) {
        case WM_KEYDOWN:
            switch (msg->wParam) {
                case VK_RETURN:
                    PressDefault(dialog);
                    return TRUE;
                case VK_ESCAPE:
                    Command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
                    return TRUE;
                case VK_TAB:
                    MoveFocus(dialog, (msg->keyState & FSHIFT) != 0);
                    return TRUE;
                case VK_SPACE:
                    if (button) {
                        static_cast<QAbstractButton*>(target->widget)->click();
                        return TRUE;
                    }
                    return FALSE;
                default:
                    return button ? TRUE : FALSE;
            }
        case WM_SYSKEYDOWN:
            if (msg->wParam == VK_F4) {
                DialogCloseRequested(dialog);
                return TRUE;
            }
            return button ? TRUE : FALSE;
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_SYSKEYUP:
            return button ? TRUE : FALSE;
        default:
            return FALSE;
    }
}

HWND GetDlgItem(HWND dialog, int id) {
    for (Window* child : ChildrenOf(dialog)) {
        if (child->id == static_cast<WORD>(id)) return child->handle;
    }
    return HWND{};
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    const HWND control = GetDlgItem(dialog, id);
    return control != HWND{} && SetWindowText(control, text) ? TRUE : FALSE;
}

WORD GetWindowWord(HWND hwnd, int index) {
    const Window* window = LookupWindow(hwnd);
    if (!window || index != GWW_ID || window->IsTopLevel()) return 0;
    return window->id;
}

}  // namespace win
