// The platform object: every part of the backend's state, made and destroyed together.

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "win/qt/backend.h"

namespace win::qt {

Platform* runningPlatform = nullptr;

Platform::Platform(const ResourceTable& table) : resources(table) {
    if (runningPlatform) {
        std::fputs("hourmill: a second platform was made while one runs\n", stderr);
        std::abort();
    }
    runningPlatform = this;
    // A write past the file size limit (ulimit -f) then fails with EFBIG and is reported like
    // any failed write, instead of the signal ending the program in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    baseUnits = BaseUnitsOf(QApplication::font());
    menuBarHeight = MeasureMenuBarHeight();
    parts_[static_cast<std::size_t>(PartId::Queue)] = NewQueuePart();
    parts_[static_cast<std::size_t>(PartId::Windows)] = NewWindowsPart();
    parts_[static_cast<std::size_t>(PartId::Gdi)] = NewGdiPart();
    parts_[static_cast<std::size_t>(PartId::Menus)] = NewMenusPart();
    parts_[static_cast<std::size_t>(PartId::Dialogs)] = NewDialogsPart();
    parts_[static_cast<std::size_t>(PartId::FileDialogs)] = NewFileDialogsPart();
    parts_[static_cast<std::size_t>(PartId::Clipboard)] = NewClipboardPart();
    parts_[static_cast<std::size_t>(PartId::Memory)] = NewMemoryPart();
    parts_[static_cast<std::size_t>(PartId::Help)] = NewHelpPart();
    parts_[static_cast<std::size_t>(PartId::Accessibility)] = NewAccessibilityPart();
    parts_[static_cast<std::size_t>(PartId::Colours)] = NewColourPart();
}

Platform::~Platform() {
    // What Qt shows for the program goes while every part can still answer the calls its
    // widgets make on the way out.
    CloseHelp();
    CloseMenus();
    CloseWindows();
    CloseClipboard();
    CloseFileDialogs();
    if (QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) it->reset();
    runningPlatform = nullptr;
}

void NoPlatform() {
    std::fputs("hourmill: a window call was made before the platform was made\n", stderr);
    std::abort();
}

LONG BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int average = static_cast<int>(std::lround(letters / 52.0));
    return MAKELONG(static_cast<WORD>(std::max(1, average)),
                    static_cast<WORD>(std::max(1, metrics.height())));
}

}  // namespace win::qt
