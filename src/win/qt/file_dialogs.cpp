// The common Open and Save As dialogs on QFileDialog (waiting for the person as every dialog
// does, in the queue's modal wait), the wait cursor and mouse capture.
//
// A path travels as the file system's bytes (a name opens whatever it is spelt in); a file
// title is shown and written by the program, so it comes in the Windows character set.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/charset.h"
#include "win/qt/backend.h"

namespace win {

namespace qt {

namespace {

constexpr HCURSOR kArrowCursor{1};
constexpr HCURSOR kWaitCursor{2};
// However a test answers, a dialog that keeps refusing ends as cancelled.
constexpr int kMaxAnswers = 100;

struct BusyState {
    HCURSOR cursor = kArrowCursor;
    bool waitShown = false;
    HWND capture{};
    QPointer<QWidget> grabbed;
};

struct FileDialogState : Part {
    std::string lastDirectory;  // where the next dialog without a path opens (the system's bytes)
    BusyState busy;
};

FileDialogState& dialogs() {
    return CurrentPlatform().Get<FileDialogState>(PartId::FileDialogs);
}

BusyState& busy() {
    return dialogs().busy;
}

// ---- Filters -------------------------------------------------------------------------------

using FilterPairs = std::vector<std::pair<std::string, std::string>>;

// "Tape (*.TAP)\0*.TAP\0\0" → {"Tape (*.TAP)", "*.TAP"}.
FilterPairs ParseFilter(const char* filter) {
    FilterPairs pairs;
    if (!filter) return pairs;
    for (const char* p = filter; *p != '\0';) {
        std::string description = p;
        p += description.size() + 1;
        if (*p == '\0') break;
        std::string pattern = p;
        p += pattern.size() + 1;
        pairs.emplace_back(std::move(description), std::move(pattern));
    }
    return pairs;
}

// Qt reads the patterns of a filter from its last parentheses, so the description's own
// "(*.TAP)" gives way to the pattern list; Qt matches them regardless of case.
QStringList QtNameFilters(const FilterPairs& pairs) {
    QStringList filters;
    for (const auto& [description, pattern] : pairs) {
        QString shown = ToQString(description).trimmed();
        if (shown.endsWith(QLatin1Char(')'))) {
            const qsizetype open = shown.lastIndexOf(QLatin1Char('('));
            if (open >= 0) shown = shown.left(open).trimmed();
        }
        QString patterns = ToQString(pattern);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(shown, patterns);
    }
    return filters;
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name that has no extension gets the default one.
std::string WithDefaultExtension(std::string path, const char* extension) {
    if (!extension || *extension == '\0' || path.empty() || path.back() == '/') return path;
    if (FileName(path).find('.') == std::string::npos) path += std::string(".") + extension;
    return path;
}

void CopyOut(char* buffer, DWORD size, const std::string& text) {
    if (!buffer || size == 0) return;
    const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// ---- The person's answer -------------------------------------------------------------------

QWidget* OwnerWidget(HWND owner) {
    const Window* window = LookupWindow(owner);
    return window && window->widget ? window->widget->window() : nullptr;
}

// The folder a dialog shows first: the one of the path it opens on, else the one it is given,
// else the last one a person used in this run (empty: the platform's own choice).
std::string StartFolder(const OPENFILENAME& ofn, const std::string& initial) {
    if (!initial.empty()) {
        // The folder's own bytes, which Qt's text might not hold.
        const std::size_t cut = initial.rfind('/');
        if (cut != std::string::npos) return initial.substr(0, cut == 0 ? 1 : cut);
        const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(initial)));
        return QFile::encodeName(info.absolutePath()).toStdString();
    }
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir) return ofn.lpstrInitialDir;
    return dialogs().lastDirectory;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The entry of `folder` (the system's bytes) that Qt shows as `shown`: Qt's names are text, so
// a name that is no UTF-8 reaches the dialog with its bytes replaced; the folder's own entry
// is found again by showing each entry as Qt does. Empty when none, or more than one, shows so.
std::string EntryShownAs(const std::string& folder, const QString& shown) {
    std::string found;
    DIR* listing = opendir(folder.empty() ? "/" : folder.c_str());
    if (!listing) return found;
    int matches = 0;
    while (const dirent* entry = readdir(listing)) {
        if (QFile::decodeName(entry->d_name) == shown && ++matches == 1) found = entry->d_name;
    }
    closedir(listing);
    return matches == 1 ? found : std::string();
}

// The system's bytes of a path the dialog answered, which Qt holds as text. The name the dialog
// was opened on, kept, is that name's own bytes; each other part of the path that is not there
// as Qt spells it is the folder's entry that Qt shows so.
std::string SystemPath(const QString& answered, const std::string& initial) {
    if (!initial.empty() && QFile::decodeName(QByteArray::fromStdString(initial)) == answered) {
        return initial;
    }
    const QByteArray spelt = QFile::encodeName(answered);
    if (Exists(spelt.toStdString())) return spelt.toStdString();
    std::string path;
    for (const QString& part : answered.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        std::string bytes = QFile::encodeName(part).toStdString();
        if (!Exists(path + "/" + bytes)) {
            if (std::string entry = EntryShownAs(path, part); !entry.empty()) {
                bytes = std::move(entry);
            }
        }
        path += "/" + bytes;
    }
    return answered.startsWith(QLatin1Char('/')) ? path : spelt.toStdString();
}

std::optional<std::string> ShowDialog(const OPENFILENAME& ofn, bool save, const FilterPairs& pairs,
                                      const std::string& initial, const std::string& folder) {
    if (!QCoreApplication::instance()) return std::nullopt;
    QPointer<QFileDialog> dialog = new QFileDialog(OwnerWidget(ofn.hwndOwner));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Overwriting is asked about afterwards, in a message box that keeps the program running.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A name that is not there is the program's to refuse (it says it cannot open it), not the
    // dialog's; only the folder must exist, which is checked once the dialog returns.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowTitle(ofn.lpstrTitle ? ToQString(ofn.lpstrTitle)
                           : save         ? QStringLiteral("Save As")
                                          : QStringLiteral("Open"));
    QDir::Filters entries = dialog->filter();
    entries.setFlag(QDir::CaseSensitive, false);
    dialog->setFilter(entries);
    if (!pairs.empty()) dialog->setNameFilters(QtNameFilters(pairs));
    if (ofn.lpstrDefExt && *ofn.lpstrDefExt) dialog->setDefaultSuffix(ToQString(ofn.lpstrDefExt));
    if (!folder.empty()) dialog->setDirectory(QFile::decodeName(folder.c_str()));
    if (!initial.empty()) {
        dialog->selectFile(QFileInfo(QFile::decodeName(initial.c_str())).fileName());
    }

    // Over its owner, as people expect of a file dialog, whatever the desktop's theme or the
    // window manager would make of a dialog left to them.
    if (QWidget* owner = dialog->parentWidget()) {
        dialog->adjustSize();
        QRect place(QPoint(0, 0), dialog->size());
        place.moveCenter(owner->frameGeometry().center());
        if (const QScreen* screen = owner->screen()) {
            const QRect room = screen->availableGeometry();
            place.moveRight(std::min(place.right(), room.right()));
            place.moveBottom(std::min(place.bottom(), room.bottom()));
            place.moveLeft(std::max(place.left(), room.left()));
            place.moveTop(std::max(place.top(), room.top()));
        }
        dialog->move(place.topLeft());
    }
    const auto opened = [&dialog] {
        if (seam::StandIn* standIn = CurrentPlatform().standIn())
            standIn->Shown(seam::RealDialog::File, HWND{}, dialog.data());
    };
    const bool accepted = RunDialogWait(*dialog, opened) == QDialog::Accepted;

    std::optional<std::string> chosen;
    if (dialog) {
        const QStringList files = dialog->selectedFiles();
        if (accepted && !files.isEmpty()) chosen = SystemPath(files.first(), initial);
        dialogs().lastDirectory = SystemPath(dialog->directory().absolutePath(), folder);
        delete dialog.data();
    }
    return chosen;
}

bool ReadOnlyFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return access(path.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder a chosen path lies in ("/" at the root; a bare name lies in the current folder).
std::string FolderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

// Shown in the program's character set, as every file name is.
std::string Shown(const std::string& fileSystemName) {
    return charset::FromFileName(fileSystemName);
}

BOOL GetFileName(OPENFILENAME* ofn, bool save) {
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
    seam::FileDialogRecord record;
    record.owner = ofn->hwndOwner;
    record.save = save;
    const FilterPairs pairs = ParseFilter(ofn->lpstrFilter);
    record.filters = pairs;
    record.defaultExtension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    record.flags = ofn->Flags;
    record.file = ofn->lpstrFile;

    std::string initial = record.file;
    for (int attempt = 0; attempt < kMaxAnswers; ++attempt) {
        record.file = initial;
        record.folder = StartFolder(*ofn, initial);
        seam::StandIn* standIn = CurrentPlatform().standIn();
        const std::optional<seam::FileChoice> given =
            standIn ? standIn->AnswerFileDialog(record) : std::nullopt;
        const std::optional<std::string> answer =
            given ? given->path : ShowDialog(*ofn, save, pairs, initial, record.folder);
        if (!answer || answer->empty()) return FALSE;
        const std::string path = WithDefaultExtension(*answer, ofn->lpstrDefExt);
        const std::string name = Shown(FileName(path));
        initial = path;
        if ((ofn->Flags & OFN_PATHMUSTEXIST) && !IsFolder(FolderOfPath(path))) {
            MessageBox(ofn->hwndOwner,
                       (Shown(FolderOfPath(path)) +
                        "\nThis folder does not exist. Check the path and try again.")
                           .c_str(),
                       save ? "Save As" : "Open", MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // However it was answered, the folder chosen is where the next dialog starts.
        const std::size_t cut = path.rfind('/');
        if (cut != std::string::npos) {
            dialogs().lastDirectory = path.substr(0, cut == 0 ? 1 : cut);
        }
        if (path.size() >= ofn->nMaxFile) {
            MessageBox(ofn->hwndOwner,
                       (name + "\nThe path is too long. Choose a shorter one.").c_str(),
                       save ? "Save As" : "Open", MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (save && (ofn->Flags & OFN_NOREADONLYRETURN) && ReadOnlyFile(path)) {
            MessageBox(ofn->hwndOwner,
                       (name + "\nThis file is read-only. Choose another name.").c_str(), "Save As",
                       MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && Exists(path) &&
            MessageBox(ofn->hwndOwner, (name + " already exists.\nReplace it?").c_str(), "Save As",
                       MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
            continue;
        }
        CopyOut(ofn->lpstrFile, ofn->nMaxFile, path);
        CopyOut(ofn->lpstrFileTitle, ofn->nMaxFileTitle, name);
        const std::size_t slash = path.rfind('/');
        const std::size_t offset = slash == std::string::npos ? 0 : slash + 1;
        const std::size_t dot = path.rfind('.');
        ofn->nFileOffset = static_cast<WORD>(offset);
        ofn->nFileExtension =
            static_cast<WORD>(dot != std::string::npos && dot >= offset ? dot + 1 : path.size());
        return TRUE;
    }
    return FALSE;
}

}  // namespace

std::unique_ptr<Part> NewFileDialogsPart() {
    return std::make_unique<FileDialogState>();
}

void CloseFileDialogs() {
    SetCursor(kArrowCursor);
    ReleaseCapture();
}

bool WaitCursorShown() {
    return busy().waitShown;
}

HWND MouseCaptured() {
    return busy().capture;
}

}  // namespace qt

using namespace qt;

BOOL GetOpenFileName(OPENFILENAME* ofn) {
    return GetFileName(ofn, false);
}

BOOL GetSaveFileName(OPENFILENAME* ofn) {
    return GetFileName(ofn, true);
}

// ---- Cursors and capture -------------------------------------------------------------------

HCURSOR LoadCursor(HINSTANCE, const char* name) {
    return name && std::strcmp(name, IDC_WAIT) == 0 ? kWaitCursor : kArrowCursor;
}

// Not nested: the program shows the arrow once its work is done, however many waits it began.
HCURSOR SetCursor(HCURSOR cursor) {
    BusyState& state = busy();
    const HCURSOR previous = state.cursor;
    state.cursor = cursor;
    const bool wait = cursor == kWaitCursor;
    if (wait != state.waitShown && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (wait) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        } else {
            QGuiApplication::restoreOverrideCursor();
        }
        state.waitShown = wait;
    }
    return previous;
}

HWND SetCapture(HWND hwnd) {
    BusyState& state = busy();
    const HWND previous = state.capture;
    const Window* window = LookupWindow(hwnd);
    if (!window || !window->widget) return previous;
    if (state.grabbed && state.grabbed != window->widget) state.grabbed->releaseMouse();
    window->widget->grabMouse();
    state.grabbed = window->widget;
    state.capture = hwnd;
    return previous;
}

BOOL ReleaseCapture() {
    BusyState& state = busy();
    if (state.grabbed) state.grabbed->releaseMouse();
    state.grabbed = nullptr;
    state.capture = HWND{};
    return TRUE;
}

}  // namespace win
