// The common Open and Save As dialogs, the system's own (or answered in their place, with what the
// dialog itself would do after a person's choice), and cursors and mouse capture.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/win.h"
#include "win/win32/backend.h"

namespace win {

using namespace win32;

// ---- File dialogs --------------------------------------------------------------------------

namespace {

std::vector<std::pair<std::string, std::string>> FilterPairs(const char* filter) {
    std::vector<std::pair<std::string, std::string>> pairs;
    while (filter && *filter) {
        std::string description = filter;
        filter += description.size() + 1;
        if (!*filter) break;
        std::string pattern = filter;
        filter += pattern.size() + 1;
        pairs.emplace_back(std::move(description), std::move(pattern));
    }
    return pairs;
}

std::size_t NameStart(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The folder of a path, without the separator that ends it (kept for a drive's root).
std::string FolderOf(const std::string& path) {
    const std::size_t name = NameStart(path);
    if (name == 0) return {};
    const bool root = name == 1 || path[name - 1] == ':' || (name == 3 && path[1] == ':');
    return path.substr(0, root ? name : name - 1);
}

// The folder a dialog shows first: the one of the file it opens on, else the one it is given,
// else the one of the last file chosen in this run (empty: the system's own choice).
std::string StartFolder(const OPENFILENAME& ofn, const std::string& initial) {
    if (NameStart(initial) > 0) return FolderOf(initial);
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir) return ofn.lpstrInitialDir;
    return P().fileDialogFolder;
}

// An answer given in place of the dialog gets what the dialog itself would do after a
// person's choice: the default extension, the refusal of a folder that is not there, the
// read-only refusal and the question before replacing a file, each asked again on a refusal. None:
// the stand-in lets the dialog show.
std::optional<BOOL> AnswerFileDialog(OPENFILENAME* ofn, bool save, seam::StandIn& standIn) {
    Platform& p = P();
    seam::FileDialogRecord asked;
    asked.owner = ofn->hwndOwner;
    asked.save = save;
    asked.filters = FilterPairs(ofn->lpstrFilter);
    asked.defaultExtension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    asked.flags = ofn->Flags;
    std::string initial = ofn->lpstrFile;
    constexpr int kMaxAnswers = 100;  // an answer that is refused forever ends as Cancel
    for (int attempt = 0; attempt < kMaxAnswers; ++attempt) {
        asked.file = initial;
        asked.folder = StartFolder(*ofn, initial);
        const std::optional<seam::FileChoice> given = standIn.AnswerFileDialog(asked);
        if (!given) return attempt == 0 ? std::nullopt : std::optional<BOOL>(FALSE);
        const std::optional<std::string>& answer = given->path;
        if (!answer || answer->empty()) return FALSE;
        std::string path = *answer;
        const std::size_t name = NameStart(path);
        // However it was answered, the folder chosen is where the next dialog starts.
        if (name > 0) p.fileDialogFolder = FolderOf(path);
        if (!asked.defaultExtension.empty() && path.find('.', name) == std::string::npos)
            path += "." + asked.defaultExtension;
        initial = path;
        const std::string title = path.substr(name);
        const char* caption = save ? "Save As" : "Open";
        if (path.size() >= ofn->nMaxFile) {
            MessageBox(ofn->hwndOwner,
                       (title + "\nThe path is too long. Choose a shorter one.").c_str(), caption,
                       MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (ofn->Flags & OFN_PATHMUSTEXIST) {
            const std::string folder = name > 0 ? FolderOf(path) : ".";
            const DWORD kind = GetFileAttributesA(folder.c_str());
            if (kind == INVALID_FILE_ATTRIBUTES || !(kind & FILE_ATTRIBUTE_DIRECTORY)) {
                MessageBox(ofn->hwndOwner,
                           (folder + "\nThis folder does not exist. Check the path and try again.")
                               .c_str(),
                           caption, MB_OK | MB_ICONEXCLAMATION);
                continue;
            }
        }
        const DWORD attributes = GetFileAttributesA(path.c_str());
        const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
        if (save && (ofn->Flags & OFN_NOREADONLYRETURN) && exists &&
            (attributes & FILE_ATTRIBUTE_READONLY)) {
            MessageBox(ofn->hwndOwner,
                       (title + "\nThis file is read-only. Choose another name.").c_str(), caption,
                       MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && exists &&
            MessageBox(ofn->hwndOwner, (title + " already exists.\nReplace it?").c_str(), caption,
                       MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
            continue;
        }
        std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
        if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
            const std::size_t n = std::min<std::size_t>(title.size(), ofn->nMaxFileTitle - 1);
            std::memcpy(ofn->lpstrFileTitle, title.data(), n);
            ofn->lpstrFileTitle[n] = '\0';
        }
        const std::size_t dot = path.rfind('.');
        ofn->nFileOffset = static_cast<WORD>(name);
        ofn->nFileExtension =
            static_cast<WORD>(dot != std::string::npos && dot >= name ? dot + 1 : path.size());
        return TRUE;
    }
    return FALSE;
}

// A file that is there keeps the name the disk spells it with, however its name was typed:
// the Tape's title line names the file as a person sees it in the folder.
void SpellAsOnDisk(OPENFILENAME* ofn) {
    const std::string path = ofn->lpstrFile;
    WIN32_FIND_DATAA found{};
    ::HANDLE search = ::FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    ::FindClose(search);
    const std::size_t name = NameStart(path);
    const std::string onDisk = found.cFileName;
    if (onDisk.size() != path.size() - name || _stricmp(onDisk.c_str(), path.c_str() + name) != 0)
        return;
    std::memcpy(ofn->lpstrFile + name, onDisk.data(), onDisk.size());
    if (ofn->lpstrFileTitle && _stricmp(ofn->lpstrFileTitle, onDisk.c_str()) == 0)
        std::memcpy(ofn->lpstrFileTitle, onDisk.data(), onDisk.size());
}

// Lets a test see the real dialog once it is up and has listed its folder.
UINT_PTR CALLBACK FileDialogHook(::HWND hook, UINT msg, ::WPARAM, ::LPARAM lParam) {
    constexpr UINT kListed = WM_APP + 1;
    if (msg == WM_NOTIFY && reinterpret_cast<const ::NMHDR*>(lParam)->code == CDN_INITDONE) {
        ::PostMessageA(hook, kListed, 0, 0);
    } else if (msg == kListed) {
        if (seam::StandIn* standIn = P().standIn())
            standIn->Shown(seam::RealDialog::File, HWND{}, ::GetParent(hook));
    }
    return 0;
}

BOOL RunFileDialog(OPENFILENAME* ofn, bool save) {
    if (!ofn) return FALSE;
    seam::StandIn* standIn = P().standIn();
    if (standIn && ofn->lpstrFile && ofn->nMaxFile > 0) {
        if (const std::optional<BOOL> answered = AnswerFileDialog(ofn, save, *standIn))
            return *answered;
    }
    OPENFILENAMEA real{};
    real.lStructSize = sizeof real;
    real.hwndOwner = RealWindow(ofn->hwndOwner);
    real.lpstrFilter = ofn->lpstrFilter;
    real.lpstrCustomFilter = ofn->lpstrCustomFilter;
    real.nMaxCustFilter = ofn->nMaxCustFilter;
    real.nFilterIndex = ofn->nFilterIndex;
    real.lpstrFile = ofn->lpstrFile;
    real.nMaxFile = ofn->nMaxFile;
    real.lpstrFileTitle = ofn->lpstrFileTitle;
    real.nMaxFileTitle = ofn->nMaxFileTitle;
    const std::string folder = StartFolder(*ofn, ofn->lpstrFile);
    real.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    real.lpstrTitle = ofn->lpstrTitle;
    real.Flags = ofn->Flags | OFN_EXPLORER;
    real.lpstrDefExt = ofn->lpstrDefExt;
    if (standIn && standIn->Watches(seam::RealDialog::File)) {
        real.Flags |= OFN_ENABLEHOOK;
        real.lpfnHook = FileDialogHook;
    }
    const BOOL chosen = save ? GetSaveFileNameA(&real) : GetOpenFileNameA(&real);
    if (chosen) SpellAsOnDisk(ofn);
    if (chosen && NameStart(ofn->lpstrFile) > 0) P().fileDialogFolder = FolderOf(ofn->lpstrFile);
    ofn->nFilterIndex = real.nFilterIndex;
    ofn->nFileOffset = real.nFileOffset;
    ofn->nFileExtension = real.nFileExtension;
    return chosen;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) {
    return RunFileDialog(ofn, false);
}

BOOL GetSaveFileName(OPENFILENAME* ofn) {
    return RunFileDialog(ofn, true);
}

// ---- Cursors and capture -------------------------------------------------------------------

HCURSOR LoadCursor(HINSTANCE inst, const char* name) {
    ::HCURSOR cursor =
        LoadCursorA(inst == HINSTANCE{} ? nullptr : P().instance, ResourceName(name));
    return static_cast<HCURSOR>(P().cursors.Add(cursor));
}

HCURSOR SetCursor(HCURSOR cursor) {
    return static_cast<HCURSOR>(
        P().cursors.Add(::SetCursor(P().cursors.Get(static_cast<WORD>(cursor)))));
}

HWND SetCapture(HWND hwnd) {
    return OurWindow(::SetCapture(RealWindow(hwnd)));
}

BOOL ReleaseCapture() {
    return ::ReleaseCapture();
}

}  // namespace win
