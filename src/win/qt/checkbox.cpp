// The automatic check box of a dialog: it toggles itself when clicked or when Space is pressed
// on it, then tells its dialog with BN_CLICKED, so the dialog reads a state that has already
// changed. BM_SETCHECK sets the state without telling anyone.

#include <QCheckBox>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>

#include "win/qt/backend.h"

namespace win::qt {

namespace {

// The style outlines the box in a shade of the window colour, which vanishes on a black one:
// in the desktop's own colours the box is outlined in the text's colour.
class CheckBox : public QCheckBox {
  public:
    CheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

  protected:
    void paintEvent(QPaintEvent* event) override {
        QCheckBox::paintEvent(event);
        if (!DesktopColoursInUse()) return;
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
};

QCheckBox* CheckOf(const Window& window) {
    return window.kind == Kind::CheckBox ? static_cast<QCheckBox*>(window.widget) : nullptr;
}

}  // namespace

QWidget* CreateCheckBox(Window& window, const QString& text, QWidget* dialog, HWND dialogHwnd) {
    window.kind = Kind::CheckBox;
    window.ctlColour = CTLCOLOR_BTN;
    auto* box = new CheckBox(text, dialog);
    box->setFocusPolicy(Qt::StrongFocus);
    window.widget = box;
    const HWND self = window.handle;
    const WORD id = window.id;
    // Told of every toggle but BM_SETCHECK's: a click, Space, and a screen reader's toggle,
    // which changes the state without a click.
    QObject::connect(box, &QAbstractButton::toggled, box, [dialogHwnd, self, id] {
        SendMessage(dialogHwnd, WM_COMMAND, id,
                    MAKELONG(HandleWord(self), static_cast<WORD>(BN_CLICKED)));
    });
    return box;
}

LRESULT CheckBoxProc(Window& window, UINT msg, WPARAM wParam, LPARAM) {
    QCheckBox* box = CheckOf(window);
    if (!box) return 0;
    switch (msg) {
        case BM_GETCHECK:
            return box->isChecked() ? static_cast<LRESULT>(BST_CHECKED)
                                    : static_cast<LRESULT>(BST_UNCHECKED);
        case BM_SETCHECK: {
            const QSignalBlocker quiet(box);
            box->setChecked(wParam != BST_UNCHECKED);
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace win::qt
