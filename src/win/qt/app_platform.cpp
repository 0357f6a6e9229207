// Start-up (RunProgram makes the platform), screen and font metrics, and message boxes.

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "win/entry.h"
#include "win/qt/backend.h"

namespace win {

namespace qt {

namespace {

constexpr const char* kNoDisplay =
    "hourmill: no display to open a window on; start it on a desktop, or under xvfb-run\n";

bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// While the application starts, a display that cannot be opened ends the program with our
// one line instead of Qt's abort and its advice about platform plugins.
QtMessageHandler previousHandler = nullptr;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0) return;
    if (previousHandler) previousHandler(type, context, msg);
}

QMessageBox::Icon IconOf(UINT type) {
    switch (type & 0xF0) {
        case MB_ICONSTOP:
            return QMessageBox::Critical;
        case 0x20:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

void UseSystemFont() {
    QFont font = QApplication::font();
    // Whole-pixel advances, so that a text measures what it draws: the Tape lines up its
    // texts by counting blanks of the measured width.
    font.setHintingPreference(QFont::PreferFullHinting);
    // The program's layout counts on a system font at least 16 pixels high: the
    // Tape's width grows with the font's height while its lines end 160 pixels in, so with a
    // smaller font the symbols fall under the scroll bar. A larger desktop font is kept.
    // The Tape's lines also hold at most 49 characters: 46 blanks and a digit must reach
    // within a blank of those 160 pixels, which a font with narrow blanks (Noto Sans under
    // 14 pixels) cannot, so such a font is taken larger.
    constexpr int kMinHeight = 16;
    constexpr int kTapeRightEdge = 160;
    const auto fits = [](const QFont& f) {
        const QFontMetrics m(f);
        return m.height() >= kMinHeight &&
               47 * m.horizontalAdvance(QLatin1Char(' ')) + m.horizontalAdvance(QLatin1Char('0')) >
                   kTapeRightEdge;
    };
    for (int pixels = std::max(1, QFontInfo(font).pixelSize()); !fits(font) && pixels < 64;
         ++pixels) {
        font.setPixelSize(pixels);
    }
    QApplication::setFont(font);
}

}  // namespace qt

using namespace qt;

int RunProgram(int argc, char** argv, const char* cmdLine, const ResourceTable& resources,
               WinMainProc winMain) {
    if (!HasEnv("QT_QPA_PLATFORM") && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    // Qt sees the program's name only: a Tape file called "-reverse" is a file, not Qt's option.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName(QStringLiteral("HourMill"));
    UseSystemFont();
    // Destroyed before the application: windows go while Qt still runs.
    const Platform platform(resources);
    return winMain(HINSTANCE{1}, HINSTANCE{0}, cmdLine ? cmdLine : "", SW_SHOWNORMAL);
}

// ---- Metrics and resources -----------------------------------------------------------------

HMONITOR MonitorFromRect(const RECT* rect, DWORD /*flags*/) {
    if (rect == nullptr) return HMONITOR{};
    const QRect wanted(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (screens[i]->geometry().intersects(wanted)) return static_cast<HMONITOR>(i + 1);
    }
    return HMONITOR{};
}

int GetSystemMetrics(int index) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 0;
    const QRect g = screen->geometry();
    switch (index) {
        case SM_CXSCREEN:
            return g.width();
        case SM_CYSCREEN:
            return g.height();
        default:
            return 0;
    }
}

LONG GetDialogBaseUnits() {
    return CurrentPlatform().baseUnits;
}

// ---- Message boxes -------------------------------------------------------------------------

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    const std::string shownCaption = caption ? caption : "Error";
    const bool okCancel = (type & 0x0F) == MB_OKCANCEL;
    const bool yesNo = (type & 0x0F) == MB_YESNO;
    if (seam::StandIn* standIn = CurrentPlatform().standIn()) {
        if (const std::optional<int> answer =
                standIn->AnswerMessageBox({owner, text ? text : "", shownCaption, type}))
            return *answer;
    }
    // With no one to answer, what Escape answers (a Yes/No box has no Escape: No).
    const int unanswered = okCancel ? IDCANCEL : yesNo ? IDNO : IDOK;
    if (!QCoreApplication::instance()) return unanswered;

    QWidget* parent = nullptr;
    if (const Window* window = LookupWindow(owner)) parent = window->widget->window();
    QPointer<QMessageBox> box = new QMessageBox(parent);
    box->setIcon(IconOf(type));
    box->setWindowTitle(ToQString(shownCaption));
    box->setText(ToQString(text ? text : ""));
    box->setTextFormat(Qt::PlainText);
    QAbstractButton* ok = box->addButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
    QAbstractButton* cancel = okCancel ? box->addButton(QMessageBox::Cancel)
                              : yesNo  ? box->addButton(QMessageBox::No)
                                       : nullptr;
    box->setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
    // A box sized to a short text would have the window manager cut its caption ("1:30:00 in
    // Days"): keep it wide enough for the caption and the frame's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int captionWidth =
            QFontMetrics(QApplication::font()).horizontalAdvance(box->windowTitle()) + 120;
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box->setEscapeButton(cancel ? cancel : ok);
    box->setWindowModality(Qt::ApplicationModal);

    qt::RunDialogWait(*box);
    // A box that went unanswered, with its owner, gives the answer of Escape.
    int answer = unanswered;
    if (box) {
        const bool first = box->clickedButton() == ok;
        answer = yesNo ? (first ? IDYES : IDNO) : first ? IDOK : unanswered;
    }
    delete box.data();
    return answer;
}

}  // namespace win
