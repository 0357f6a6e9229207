// WinHelp: a help viewer of our own on the program's HTML help pages, in a window of its own.
// The viewer is not one of the program's windows: its keys are Qt's, and a dialog blocks only
// its owner, so the viewer stays usable while the dialog that asked for help is open.
//
// Pages are looked for beside the executable ("help", where the build copies them) and in the
// installed data folder (../share/hourmill/help).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "win/qt/backend.h"
#include "win/regular_file.h"

namespace win {

namespace qt {

namespace {

// Help pages and the files they link are read the way the program reads every file, so that a
// pipe or a device among them is refused instead of holding the program up.
constexpr std::size_t kMaxHelpFileBytes = std::size_t{16} << 20;

std::optional<QByteArray> ReadHelpFile(const QString& path, bool& missing) {
    std::string bytes;
    const ReadStatus status =
        ReadRegularFile(QFile::encodeName(path).toStdString(), kMaxHelpFileBytes, bytes);
    missing = status == ReadStatus::Missing;
    if (status != ReadStatus::Ok) return std::nullopt;
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

class HelpBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

  protected:
    QVariant loadResource(int type, const QUrl& name) override {
        const QUrl url = name.isRelative() && source().isValid() ? source().resolved(name) : name;
        if (url.isLocalFile()) {
            bool missing = false;
            if (auto bytes = ReadHelpFile(url.toLocalFile(), missing)) return *bytes;
            // Nothing, but a valid nothing: an invalid answer would have the document open
            // the file itself.
            if (!missing) return QByteArray();
        }
        return QTextBrowser::loadResource(type, name);
    }
};

// The viewer's words from the program's table, in its language; English where it has none.
std::string ViewerBytes(UINT id, const char* english) {
    const char* text = CurrentPlatform().resources.FindString(id);
    return text ? text : english;
}
QString ViewerText(UINT id, const char* english) {
    return ToQString(ViewerBytes(id, english));
}
std::string TitleText() {
    return ViewerBytes(kStrHelpViewerTitle, "HourMill Help");
}
std::string MissingPageText(const char* page) {
    const std::string format =
        ViewerBytes(kStrHelpViewerMissing, "Help is not installed: cannot find %s.");
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), page);
    return text;
}

class HelpViewer : public QWidget {
  public:
    HelpViewer() : QWidget(nullptr, Qt::Window) {
        setWindowTitle(ViewerText(kStrHelpViewerTitle, "HourMill Help"));
        auto* layout = new QVBoxLayout(this);
        auto* buttons = new QHBoxLayout;
        auto* back = new QPushButton(ViewerText(kStrHelpViewerBack, "&Back"), this);
        auto* contents = new QPushButton(ViewerText(kStrHelpViewerContents, "&Contents"), this);
        auto* close = new QPushButton(ViewerText(kStrHelpViewerClose, "C&lose"), this);
        buttons->addWidget(back);
        buttons->addWidget(contents);
        buttons->addStretch(1);
        buttons->addWidget(close);
        layout->addLayout(buttons);
        browser_ = new HelpBrowser(this);
        browser_->setOpenExternalLinks(true);
        layout->addWidget(browser_);
        back->setEnabled(false);
        connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
        connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
        connect(contents, &QPushButton::clicked, this, [this] { Show(contents_); });
        connect(close, &QPushButton::clicked, this, &QWidget::close);
        resize(560, 480);
        // Escape and Ctrl+W close the viewer whichever of its parts has the keyboard.
        installEventFilter(this);
        for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    }

    void SetContents(const QString& path) { contents_ = path; }
    void Show(const QString& path) {
        // The pages link one stylesheet, which Qt's rich text does not fetch by itself.
        bool missing = false;
        if (const auto css =
                ReadHelpFile(QFileInfo(path).dir().filePath(QStringLiteral("help.css")), missing)) {
            browser_->document()->setDefaultStyleSheet(QString::fromUtf8(*css));
        }
        browser_->setSource(QUrl::fromLocalFile(path));
    }
    QString Page() const { return browser_->source().fileName(); }
    int TextEnd(const QString& text) const {
        const QTextCursor found = browser_->document()->find(text);
        if (found.isNull()) return -1;
        const QTextBlock block = found.block();
        const QTextLayout* layout = block.layout();
        const int at = found.selectionEnd() - block.position();
        const QTextLine line = layout ? layout->lineForTextPosition(at) : QTextLine();
        if (!line.isValid()) return -1;
        return static_cast<int>(std::lround(layout->position().x() + line.cursorToX(at)));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && ClosesViewer(*static_cast<QKeyEvent*>(event))) {
            close();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

  private:
    static bool ClosesViewer(const QKeyEvent& key) {
        const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
        if (key.key() == Qt::Key_Escape && mods == Qt::NoModifier) return true;
        if (key.key() == Qt::Key_W && mods == Qt::ControlModifier) return true;
        return key.matches(QKeySequence::Close);
    }

    QTextBrowser* browser_ = nullptr;
    QString contents_;
};

struct Help : Part {
    QPointer<HelpViewer> viewer;
};

Help& help() {
    return CurrentPlatform().Get<Help>(PartId::Help);
}

QStringList Folders() {
    QStringList folders;
    const std::vector<std::string>& chosen = CurrentPlatform().helpFolders;
    if (!chosen.empty()) {
        for (const std::string& f : chosen) folders << QString::fromStdString(f);
        return folders;
    }
    const QString exe = QCoreApplication::applicationDirPath();
    folders << exe + QStringLiteral("/help") << exe + QStringLiteral("/../share/hourmill/help");
    return folders;
}

// The full path of a help page, or "" when no folder has it.
QString FindPage(const char* file) {
    for (const QString& folder : Folders()) {
        const QFileInfo info(QDir(folder), QString::fromLatin1(file));
        if (info.isFile()) return info.canonicalFilePath();
    }
    return QString();
}

const char* ContentsPage() {
    const auto& topics = CurrentPlatform().resources.helpTopics;
    return topics.empty() ? "index.html" : topics.front().file;
}

const char* PageOf(UINT command, const char* keyword) {
    if (command == HELP_HELPONHELP) {
        const char* page = CurrentPlatform().resources.FindHelpPage("Using Help");
        return page ? page : ContentsPage();
    }
    if (command == HELP_KEY && keyword) {
        const char* page = CurrentPlatform().resources.FindHelpPage(keyword);
        return page ? page : ContentsPage();
    }
    return ContentsPage();
}

BOOL RunHelp(HWND hwnd, UINT command, const char* keyword) {
    Help& h = help();
    if (seam::StandIn* standIn = CurrentPlatform().standIn()) {
        standIn->HelpAsked({command, command == HELP_KEY && keyword ? keyword : ""});
    }
    if (command == HELP_QUIT) {
        delete h.viewer.data();
        return TRUE;
    }
    if (command != HELP_INDEX && command != HELP_HELPONHELP && command != HELP_KEY) return FALSE;
    if (!QCoreApplication::instance()) return FALSE;
    const char* name = PageOf(command, keyword);
    const QString path = FindPage(name);
    if (path.isEmpty()) {
        const std::string text = MissingPageText(name);
        MessageBox(hwnd, text.c_str(), TitleText().c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!h.viewer) {
        h.viewer = new HelpViewer;
        // Centred on the screen, where the program's own windows open.
        const Window* owner = LookupWindow(hwnd);
        const QScreen* screen =
            owner && owner->widget ? owner->widget->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect place(QPoint(0, 0), h.viewer->size());
            place.moveCenter(screen->geometry().center());
            h.viewer->move(place.topLeft());
        }
    }
    const QString contents = FindPage(ContentsPage());
    h.viewer->SetContents(contents.isEmpty() ? path : contents);
    h.viewer->Show(path);
    // A viewer already open comes to the front; one just shown is on top already.
    if (h.viewer->isVisible()) h.viewer->raise();
    h.viewer->show();
    h.viewer->activateWindow();
    return TRUE;
}

}  // namespace

std::unique_ptr<Part> NewHelpPart() {
    return std::make_unique<Help>();
}

void CloseHelp() {
    delete help().viewer.data();
}

bool HelpViewerShown() {
    const Help& h = help();
    return h.viewer && h.viewer->isVisible();
}

std::string HelpViewerPage() {
    return HelpViewerShown() ? help().viewer->Page().toStdString() : std::string();
}

QRect HelpViewerFrame() {
    return HelpViewerShown() ? help().viewer->frameGeometry() : QRect();
}

int HelpViewerTextEnd(const std::string& text) {
    return HelpViewerShown() ? help().viewer->TextEnd(QString::fromStdString(text)) : -1;
}

}  // namespace qt

using namespace qt;

BOOL WinHelp(HWND hwnd, const char*, UINT command, DWORD) {
    return qt::RunHelp(hwnd, command, nullptr);
}

BOOL WinHelp(HWND hwnd, const char*, UINT command, const char* keyword) {
    return qt::RunHelp(hwnd, command, keyword);
}
}  // namespace win
