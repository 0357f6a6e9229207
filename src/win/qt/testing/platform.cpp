// The test's platform, its queue runs, the person's actions on the real dialogs, and a screen
// reader that listens. What is answered and recorded in place of the person is the stand-in's
// (win/testing/test_person.cpp), which every platform of the tests has installed.

#include <stdlib.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "win/qt/backend.h"
#include "win/testing.h"
#include "win/testing/test_person.h"

namespace win::testing {

using namespace win::qt;

struct Platform::State {
    std::string settingsFolder;  // made by this platform; removed with it
    std::string previousConfigHome;
    bool hadConfigHome = false;
    const ResourceTable* resources = nullptr;
    std::unique_ptr<TestPerson> person;
    std::unique_ptr<qt::Platform> platform;
    std::vector<AccessibleEventRecord> accessibleEvents;
    bool listening = false;           // as a screen reader, since ListenAsScreenReader
    std::optional<QFont> systemFont;  // the program's own, while ForceBaseUnits holds another
};

// Puts back the desktop's colours a test changed (testing/colours.cpp).
void RestoreDesktopColours();
// The name of an accessibility role or event, as Qt spells it (testing/accessibility.cpp).
std::string RoleName(int role);
std::string EventName(int type);

namespace {

// Points into the running Platform's state_ and owns nothing. It is null before the constructor
// ends and after the destructor has dropped the platform.
Platform::State* current = nullptr;

Platform::State& Current() {
    // Stops the test run with a message, where a null pointer would only crash. Code that may run
    // with no platform has to test current itself, as Record does.
    if (!current) {
        std::fputs("hourmill tests: a test hook was called with no test platform\n", stderr);
        std::abort();
    }
    return *current;
}

// The offscreen platform says so each time a window is raised or sized: noise in a test log.
QtMessageHandler defaultHandler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    // Only a warning that starts with these words is dropped; other messages go on to the handler
    // that was there before.
    if (type == QtWarningMsg && msg.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (defaultHandler) defaultHandler(type, context, msg);
}

// Once per process: Qt keeps one application, which outlives every test's platform.
void StartApplication() {
    if (QCoreApplication::instance()) return;
    // Qt reads the variable while QApplication is constructed, so it has to be set before that. A
    // value already in the environment wins, which lets the tests run on another Qt platform.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // outlive this call.
    static int argc = 1;
    static char name[] = "hourmill-tests";
    static char* argv[] = {name, nullptr};
    // Installed before the application is made, so that messages from its start pass through the
    // filter too.
    defaultHandler = qInstallMessageHandler(QuietHandler);
    auto* app = new QApplication(argc, argv);
    app->setApplicationName(QStringLiteral("HourMill"));
    UseSystemFont();
}

// The build copies the help pages beside the program, not beside the tests.
std::vector<std::string> BuildHelpFolders() {
    return {HOURMILL_BUILD_HELP_DIR};
}

// A new platform has a new stand-in, which records what is asked; answers are the test's to
// give.
void Hear(Platform::State& state) {
    state.platform->helpFolders = BuildHelpFolders();
    state.person = std::make_unique<TestPerson>();
    state.platform->Install(state.person.get());
}

void StopListening(Platform::State& state);

void RestoreSystemFont(Platform::State& state) {
    if (state.systemFont) QApplication::setFont(*std::exchange(state.systemFont, std::nullopt));
}

void DefaultDeliver(MSG& msg) {
    // Translation comes first, as in a usual message loop, so that a key press can produce its
    // character message.
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

// A paint that the deliverer left alone comes no more.
void ValidateRect(HWND hwnd) {
    // The window is looked up again because handling the paint may have destroyed it. Clearing the
    // update area keeps a deliverer that ignores WM_PAINT from being handed the same paint over
    // and over.
    Window* window = LookupWindow(hwnd);
    if (window) window->update = QRect();
}

// Runs what is ready: Qt's pending events, then every message, until both are exhausted.
// The quit message stays for the test to see.
void Drain(const Deliver& deliver) {
    constexpr int kMaxMessages = 1'000'000;  // a program that feeds itself forever fails, not hangs
    int handled = 0;
    // Qt events can queue messages and messages can cause Qt events, so rounds go on until one
    // handles no message. The count of handled messages runs across the rounds and is not reset.
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        MSG msg;
        bool any = false;
        while (handled < kMaxMessages && TakeMessage(&msg, true, HWND{}, 0, 0)) {
            if (msg.message == WM_QUIT) {
                // The quit message has been taken out, so it is posted again with its exit code.
                // If messages came before it in this round, one more round follows, meets it
                // first, posts it again and returns because nothing was handled.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            any = true;
            ++handled;
            if (deliver) {
                deliver(msg);
            } else {
                DefaultDeliver(msg);
            }
            if (msg.message == WM_PAINT) ValidateRect(msg.hwnd);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        if (!any || handled >= kMaxMessages) return;
    }
}

QClipboard* Desktop() {
    return QGuiApplication::clipboard();
}

}  // namespace

Platform::Platform(const ResourceTable& resources) : state_(std::make_unique<State>()) {
    if (current) {
        std::fputs("hourmill tests: a second test platform was made while one runs\n", stderr);
        std::abort();
    }
    StartApplication();
    if (const char* home = std::getenv("XDG_CONFIG_HOME")) {
        state_->hadConfigHome = true;
        state_->previousConfigHome = home;
    }
    std::string dir = QDir::tempPath().toStdString() + "/hourmill-test-XXXXXX";
    if (mkdtemp(dir.data())) {
        state_->settingsFolder = dir;
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    state_->resources = &resources;
    state_->platform = std::make_unique<qt::Platform>(resources);
    Hear(*state_);
    current = state_.get();
}

Platform::~Platform() {
    state_->platform.reset();
    StopListening(*state_);
    RestoreSystemFont(*state_);
    RestoreDesktopColours();
    current = nullptr;
    if (state_->hadConfigHome) {
        setenv("XDG_CONFIG_HOME", state_->previousConfigHome.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    if (!state_->settingsFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(state_->settingsFolder, ignored);
    }
}

void Platform::Reset() {
    state_->platform.reset();
    StopListening(*state_);
    RestoreSystemFont(*state_);
    RestoreDesktopColours();
    state_->accessibleEvents.clear();
    state_->platform = std::make_unique<qt::Platform>(*state_->resources);
    Hear(*state_);
}

// ---- The queue -----------------------------------------------------------------------------

void RunUntilIdle(const Deliver& deliver) {
    Drain(deliver);
}

void RunFor(int ms, const Deliver& deliver) {
    QElapsedTimer clock;
    clock.start();
    // Wakes the wait below when the time is up, however quiet the program is.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    for (;;) {
        // The queue is run at least once, even when ms is 0.
        Drain(deliver);
        // The time spent in Drain counts. With ms = 50 and 20 ms used, the timer is set for 30.
        // Any event ends the wait below, after which the queue is run and the rest measured again.
        const qint64 remaining = ms - clock.elapsed();
        if (remaining <= 0) return;
        deadline.start(static_cast<int>(remaining));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// ---- Windows and fonts ---------------------------------------------------------------------

std::vector<ChildWindow> ChildWindows(HWND parent) {
    std::vector<ChildWindow> children;
    const Window* owner = LookupWindow(parent);
    if (!owner) return children;
    const QWidget* area = owner->client ? static_cast<QWidget*>(owner->client) : owner->widget;
    for (const auto& [word, window] : WindowTable()) {
        if (window->IsTopLevel() || window->widget->parentWidget() != area) continue;
        const QRect r = window->widget->geometry();
        children.push_back({window->handle, window->id,
                            RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}});
    }
    return children;
}

int ControlTextWidth(HWND control, const std::string& text) {
    const Window* window = LookupWindow(control);
    return window ? window->widget->fontMetrics().horizontalAdvance(ToQString(text)) : 0;
}

void ForceBaseUnits(int bx, int by) {
    Platform::State& state = Current();
    if (!state.systemFont) state.systemFont = QApplication::font();
    QFont font = *state.systemFont;
    font.setStretch(100);
    // The size whose line comes nearest to by, then the stretch whose letters come nearest to bx.
    int best = 1;
    for (int pixels = 1; pixels <= 64; ++pixels) {
        font.setPixelSize(pixels);
        const int height = QFontMetrics(font).height();
        font.setPixelSize(best);
        if (std::abs(height - by) < std::abs(QFontMetrics(font).height() - by)) best = pixels;
    }
    font.setPixelSize(best);
    const auto across = [&font] { return static_cast<int>(LOWORD(BaseUnitsOf(font))); };
    const int natural = std::max(1, across());
    int stretch = std::clamp(100 * bx / natural, 1, 4000);
    font.setStretch(stretch);
    for (int step = 0; step < 40 && across() != bx; ++step) {
        stretch += across() < bx ? 1 : -1;
        font.setStretch(std::clamp(stretch, 1, 4000));
    }
    QApplication::setFont(font);
    state.platform->baseUnits = BaseUnitsOf(font);
    state.platform->menuBarHeight = MeasureMenuBarHeight();
}

// ---- Dialogs and menus ---------------------------------------------------------------------

HWND ActiveDialog() {
    return InnermostDialog();
}

TestPerson& CurrentPerson() {
    return *Current().person;
}

void WhenDialogShown(std::function<void(HWND dialog)> action) {
    CurrentPerson().WhenShown(RealDialog::Program,
                              [action = std::move(action)](HWND dialog, void*) { action(dialog); });
}

bool SaveMenuScreenshot(HWND window, int popupIndex, const std::string& path) {
    QMenu* popup = MenuPopup(window, popupIndex);
    if (!popup || !OpenMenuPopup(window, popupIndex)) return false;
    // Lets the popup be laid out and painted before it is grabbed.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const bool saved = popup->grab().save(QString::fromStdString(path), "PNG");
    // The popup is closed whether or not the picture was saved. Left open it would get the keys
    // that follow, since KeyTarget prefers an open popup.
    popup->close();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return saved;
}

Picture MenuPicture(HWND window, int popupIndex) {
    Picture picture;
    QMenu* popup = MenuPopup(window, popupIndex);
    if (!popup || !OpenMenuPopup(window, popupIndex)) return picture;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const QImage image = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
    popup->close();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    picture.width = image.width();
    picture.height = image.height();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) picture.pixels.push_back(line[x] & 0xFFFFFFu);
    }
    return picture;
}

namespace {
void CollectTexts(const QMenu& menu, const std::string& prefix, std::vector<std::string>& out) {
    for (const QAction* action : menu.actions()) {
        // Each level of submenu adds "> ", so an entry two levels down reads "> > Open". A
        // separator gives the prefix alone, which is an empty string at the top level.
        out.push_back(prefix +
                      (action->isSeparator() ? std::string() : action->text().toStdString()));
        if (action->menu()) CollectTexts(*action->menu(), prefix + "> ", out);
    }
}
}  // namespace

std::vector<std::string> MenuTexts(HWND window, int popupIndex) {
    std::vector<std::string> texts;
    if (const QMenu* popup = MenuPopup(window, popupIndex)) CollectTexts(*popup, "", texts);
    return texts;
}

void ChooseMenuItem(HWND window, UINT id) {
    const HMENU bar = GetMenu(window);
    if (GetMenuState(bar, id, MF_BYCOMMAND) == static_cast<UINT>(-1)) return;
    // The program hears WM_INITMENU before the item is looked at, as when a person opens the menu,
    // so that it can enable or disable items first. The action is fetched afterwards and triggered
    // only if it is then enabled.
    SendMessage(window, WM_INITMENU, static_cast<WORD>(bar), 0);
    QAction* action = MenuItemAction(bar, id);
    if (action && action->isEnabled()) action->trigger();
}

// ---- Clipboard, memory, list boxes, help ---------------------------------------------------

std::string ClipboardText() {
    const QClipboard* clipboard = Desktop();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // A clipboard that holds only a picture gives an empty string, the same as empty text.
    if (!data || !data->hasText()) return {};
    return clipboard->text().toStdString();
}

void SetClipboardText(const std::string& utf8) {
    if (QClipboard* clipboard = Desktop()) clipboard->setText(QString::fromStdString(utf8));
}

void SetClipboardImageOnly() {
    QClipboard* clipboard = Desktop();
    if (!clipboard) return;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // setImage replaces the whole content, so text put there earlier is gone.
    clipboard->setImage(picture);
}

bool HelpViewerOpen() {
    return HelpViewerShown();
}

std::string HelpViewerPage() {
    // Without the qualifier the name would be found in this namespace first and the function would
    // call itself without end. WaitCursorShown needs it for the same reason.
    return qt::HelpViewerPage();
}

RECT HelpViewerFrame() {
    const QRect r = qt::HelpViewerFrame();
    return r.isEmpty() ? RECT{}
                       : RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

int HelpViewerTextEnd(const std::string& text) {
    return qt::HelpViewerTextEnd(text);
}

void SetHelpFolders(const std::vector<std::string>& folders) {
    // An empty list brings back the build's help folder; it does not mean no folders.
    Current().platform->helpFolders = folders.empty() ? BuildHelpFolders() : folders;
}

// ---- File dialogs, the busy cursor ---------------------------------------------------------

// Once the dialog has listed its folder, the person sees the names it shows and picks one as
// if typed into the file name box, or cancels. Only the dialog's public face is used: the
// names are the rows its file system model holds for the folder it shows (the model hides
// what the dialog's filter hides), and the answer goes through selectFile and accept, so the
// dialog's own checks apply.
void WhenFileDialogShown(FileDialogPerson person) {
    CurrentPerson().WhenShown(RealDialog::File, [person = std::move(person)](HWND, void* native) {
        QFileDialog& dialog = *static_cast<QFileDialog*>(native);
        auto* model = dialog.findChild<QFileSystemModel*>();
        if (!model) return;
        auto act = std::make_shared<FileDialogPerson>(person);
        QFileDialog* shown = &dialog;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, shown, [=](const QString&) {
            if (!*act) return;
            const FileDialogPerson answer = std::exchange(*act, nullptr);
            const QModelIndex folder = model->index(shown->directory().absolutePath());
            std::vector<std::string> listed;
            for (int row = 0; row < model->rowCount(folder); ++row) {
                listed.push_back(FromQString(model->index(row, 0, folder).data().toString()));
            }
            std::sort(listed.begin(), listed.end());
            if (const std::optional<std::string> name = answer(listed)) {
                // selectFile leaves alone a name box that has the focus, as it would a name
                // being typed.
                if (QWidget* focused = shown->focusWidget()) focused->clearFocus();
                shown->selectFile(QFile::decodeName(QByteArray::fromStdString(*name)));
                QMetaObject::invokeMethod(shown, "accept", Qt::QueuedConnection);
            } else {
                QMetaObject::invokeMethod(shown, "reject", Qt::QueuedConnection);
            }
        });
    });
}

bool WaitCursorShown() {
    return qt::WaitCursorShown();
}

HWND MouseCapture() {
    return MouseCaptured();
}

// ---- Printing ------------------------------------------------------------------------------

// The dialog's printer list and file name box are found by the names Qt gives them; the
// answer goes through them and accept, so the dialog's own reading of them applies.
void WhenPrintDialogShown(PrintDialogPerson person, const std::string& screenshot) {
    CurrentPerson().WhenShown(
        RealDialog::Print, [person = std::move(person), screenshot](HWND, void* native) {
            QPrintDialog& dialog = *static_cast<QPrintDialog*>(native);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!screenshot.empty()) dialog.grab().save(QString::fromStdString(screenshot), "PNG");
            PrintDialogView view;
            view.title = dialog.windowTitle().toStdString();
            if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
                if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
                    view.okText = ok->text().toStdString();
                }
            }
            auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
            for (int i = 0; printers && i < printers->count(); ++i) {
                view.printers.push_back(printers->itemText(i).toStdString());
            }
            if (printers) view.current = printers->currentText().toStdString();
            if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
                view.file = QFile::encodeName(name->text()).toStdString();
            }
            const PrintAnswer answer = person(view);
            const auto choose = [printers](const QString& text) {
                const int at = printers ? printers->findText(text) : -1;
                if (at >= 0) printers->setCurrentIndex(at);
            };
            switch (answer.choice) {
                case PrintAnswer::Choice::Cancel:
                    QMetaObject::invokeMethod(&dialog, "reject", Qt::QueuedConnection);
                    return;
                case PrintAnswer::Choice::Accept:
                    break;
                case PrintAnswer::Choice::PdfFile:
                    if (printers) choose(printers->itemText(printers->count() - 1));
                    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
                        name->setText(QFile::decodeName(QByteArray::fromStdString(answer.file)));
                    }
                    break;
                case PrintAnswer::Choice::DefaultPrinter:
                    choose(QPrinterInfo::defaultPrinterName());
                    break;
            }
            QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
        });
}

std::string DefaultPrinterName() {
    return QPrinterInfo::defaultPrinterName().toStdString();
}

bool WindowEnabled(HWND hwnd) {
    const Window* window = LookupWindow(hwnd);
    if (!window || !window->widget) return false;
    // A top-level window with a client area is judged by that area and its menu bar, not by the
    // widget around them. Both must be enabled: an enabled client under a disabled menu bar gives
    // false.
    if (window->IsTopLevel() && window->client) {
        return window->client->isEnabled() && (!window->menuBar || window->menuBar->isEnabled());
    }
    return window->widget->isEnabled();
}

// ---- Screen readers ------------------------------------------------------------------------

namespace {

void Record(QAccessibleEvent* event) {
    if (!current) return;
    AccessibleEventRecord record;
    record.type = EventName(event->type());
    if (QAccessibleInterface* iface = event->accessibleInterface()) {
        record.role = RoleName(iface->role());
        record.name = iface->text(QAccessible::Name).toStdString();
        record.value = iface->text(QAccessible::Value).toStdString();
    }
    current->accessibleEvents.push_back(std::move(record));
}

void StopListening(Platform::State& state) {
    if (!std::exchange(state.listening, false)) return;
    QAccessible::installUpdateHandler(nullptr);
}

}  // namespace

// As a screen reader in the process listens: every event Qt's accessibility would tell a
// reader comes here (the offscreen platform has no bridge to switch on).
void ListenAsScreenReader() {
    Platform::State& state = Current();
    if (state.listening) return;
    state.listening = true;
    QAccessible::installUpdateHandler(Record);
}

const std::vector<AccessibleEventRecord>& AccessibleEvents() {
    return Current().accessibleEvents;
}

void ClearAccessibleEvents() {
    Current().accessibleEvents.clear();
}

}  // namespace win::testing
