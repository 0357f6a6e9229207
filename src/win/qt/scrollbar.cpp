// A dialog's vertical scroll bar, of which the program uses only the two arrows: a press on
// one is a line up or down for the dialog, and held there it repeats as a scroll bar's arrow
// does. The shaft between them has no thumb and answers nothing.

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>

#include "win/qt/backend.h"

namespace win::qt {

namespace {

// A held arrow steps once at once, again after a pause, then steadily.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 50;

void SendScroll(HWND self, WPARAM code) {
    const Window* window = LookupWindow(self);
    if (!window) return;
    SendMessage(window->parent, WM_VSCROLL, code, MAKELONG(0, HandleWord(self)));
}

class SpinScrollBar : public QWidget {
  public:
    SpinScrollBar(HWND self, bool tabStop, QWidget* parent) : QWidget(parent), self_(self) {
        setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
        repeat_.setSingleShot(false);
        QObject::connect(&repeat_, &QTimer::timeout, this, [this] {
            repeat_.setInterval(kRepeatMs);
            if (over_) Step();
        });
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The shaft: the colour answered for it, else the system's scroll bar grey.
        constexpr int kScrollBarColour = 0;
        painter.fillRect(rect(), testAttribute(Qt::WA_SetPalette)
                                     ? palette().brush(QPalette::Window)
                                     : QBrush(SystemColour(kScrollBarColour + 1)));
        DrawArrow(painter, UpperArrow(), SB_LINEUP, QStyle::PE_IndicatorArrowUp);
        DrawArrow(painter, LowerArrow(), SB_LINEDOWN, QStyle::PE_IndicatorArrowDown);
        // The middle may lie under a text: the focus shows on both arrows.
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            for (const QRect& arrow : {UpperArrow(), LowerArrow()}) {
                painter.drawRect(arrow.adjusted(2, 2, -3, -3));
            }
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        event->accept();
        const QPoint at = event->position().toPoint();
        if (UpperArrow().contains(at)) {
            held_ = SB_LINEUP;
        } else if (LowerArrow().contains(at)) {
            held_ = SB_LINEDOWN;
        } else {
            return;
        }
        over_ = true;
        update();
        repeat_.start(kFirstRepeatMs);
        Step();
    }

    // The second press of a double click is a press like any other.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

    // Moved off the arrow, it pauses; back on it, it goes on.
    void mouseMoveEvent(QMouseEvent* event) override {
        if (held_ == kNone) return;
        const bool over = ArrowRect(held_).contains(event->position().toPoint());
        if (over != over_) {
            over_ = over;
            update();
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        LetGo(true);
    }

    void hideEvent(QHideEvent*) override { LetGo(false); }

  private:
    static constexpr WPARAM kNone = ~WPARAM{0};

    // Arrows as long as the bar is wide, as a scroll bar's are, but never more than half of it.
    int ArrowLength() const { return std::max(1, std::min(width(), height() / 2)); }
    QRect UpperArrow() const { return QRect(0, 0, width(), ArrowLength()); }
    QRect LowerArrow() const { return QRect(0, height() - ArrowLength(), width(), ArrowLength()); }
    QRect ArrowRect(WPARAM code) const { return code == SB_LINEUP ? UpperArrow() : LowerArrow(); }

    void DrawArrow(QPainter& painter, QRect area, WPARAM code, QStyle::PrimitiveElement arrow) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = area;
        button.state &= ~QStyle::State_HasFocus;
        button.state |= held_ == code && over_ ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption glyph;
        glyph.initFrom(this);
        const int side = std::max(4, std::min(area.width(), area.height()) * 3 / 5);
        glyph.rect = QRect(0, 0, side, side);
        glyph.rect.moveCenter(area.center());
        style()->drawPrimitive(arrow, &glyph, &painter, this);
    }

    // Last in each handler: the dialog may end, or even go, while it hears the step.
    void Step() { SendScroll(self_, held_); }

    void LetGo(bool tell) {
        if (held_ == kNone) return;
        held_ = kNone;
        over_ = false;
        repeat_.stop();
        update();
        if (tell) SendScroll(self_, SB_ENDSCROLL);
    }

    HWND self_;
    WPARAM held_ = kNone;
    bool over_ = false;
    QTimer repeat_;
};

}  // namespace

QWidget* CreateScrollBarControl(Window& window, QWidget* parent) {
    auto* bar = new SpinScrollBar(window.handle, (window.style & WS_TABSTOP) != 0, parent);
    window.kind = Kind::ScrollBar;
    window.ctlColour = CTLCOLOR_SCROLLBAR;
    window.widget = bar;
    return bar;
}

LRESULT ScrollBarProc(Window& window, UINT msg, WPARAM wParam, LPARAM) {
    if (msg != WM_KEYDOWN) return 0;
    WPARAM code = 0;
    switch (wParam) {
        case VK_UP:
            code = SB_LINEUP;
            break;
        case VK_DOWN:
            code = SB_LINEDOWN;
            break;
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        default:
            return 0;
    }
    SendScroll(window.handle, code);
    return 0;
}

}  // namespace win::qt
