// A dialog's group box: a thin frame with a title in its top edge. Only the title has a
// background, the colour that WM_CTLCOLOR answers for it; inside the frame the dialog shows
// through, as do the controls grouped there.

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "win/qt/backend.h"

namespace win::qt {

namespace {

class GroupBox : public QWidget {
  public:
    GroupBox(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        const int top = metrics.height() / 2;
        const int right = width() - 1;
        const int bottom = std::max(top, height() - 1);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawLine(0, top, 0, bottom);
        painter.drawLine(0, bottom, right, bottom);
        painter.drawLine(right, top, right, bottom);
        if (title_.isEmpty()) {
            painter.drawLine(0, top, right, top);
            return;
        }
        // The title interrupts the top edge.
        constexpr int kPad = 2;
        const int indent = std::max(kPad, metrics.averageCharWidth());
        const QRect text(indent + kPad, 0, metrics.horizontalAdvance(title_), metrics.height());
        const QRect band = text.adjusted(-kPad, 0, kPad, 0);
        painter.drawLine(0, top, band.left() - 1, top);
        if (band.right() < right) painter.drawLine(band.right() + 1, top, right, top);
        // A palette of its own is the colour answered for it; without one the dialog's
        // background, drawn beneath, shows.
        if (testAttribute(Qt::WA_SetPalette))
            painter.fillRect(band, palette().brush(QPalette::Window));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title_);
    }

  private:
    QString title_;
};

}  // namespace

bool IsGroupBox(const QWidget* widget) {
    return dynamic_cast<const GroupBox*>(widget) != nullptr;
}

QWidget* CreateGroupBoxControl(Window& window, const QString& title, QWidget* parent) {
    window.kind = Kind::Control;
    window.ctlColour = CTLCOLOR_BTN;
    window.transparent = true;
    return new GroupBox(title, parent);
}

}  // namespace win::qt
