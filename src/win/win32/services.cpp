// Resources, global memory, the clipboard, help, the file dialogs, cursors and metrics.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "resources/bitmaps.h"
#include "resources/help.h"
#include "resources/icon.h"
#include "resources/text.h"
#include "win/win.h"

namespace {
// Named before the system's headers make a pointer of the name.
constexpr int kBitmapType = win::RT_BITMAP;
}  // namespace

#include "win/win32/backend.h"

namespace win::win32 {

WORD AddBlock(std::vector<unsigned char> bytes) {
    Platform& p = P();
    if (p.blocks.size() >= 0xFFFE) return 0;
    while (p.nextBlock == 0 || p.blocks.count(p.nextBlock) != 0) ++p.nextBlock;
    const WORD handle = p.nextBlock++;
    p.blocks.emplace(handle, std::move(bytes));
    return handle;
}

std::vector<unsigned char>* BlockBytes(HGLOBAL mem) {
    const auto it = P().blocks.find(static_cast<WORD>(mem));
    return it == P().blocks.end() ? nullptr : &it->second;
}

namespace {

// The icon from the exe's resources, or else made from the program's icon pixels.
::HICON IconFromPixels(const char* name) {
    const resources::IconImage* image = resources::FindIcon(name);
    if (!image) return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = image->width;
    header.bV5Height = -image->height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    ::HDC screen = ::GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (!colour) return nullptr;
    std::memcpy(bits, image->argb, static_cast<std::size_t>(image->width * image->height) * 4);
    HBITMAP mask = CreateBitmap(image->width, image->height, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    ::HICON icon = CreateIconIndirect(&info);
    ::DeleteObject(colour);
    ::DeleteObject(mask);
    return icon;
}

LPCSTR ResourceName(const char* name) {
    if (name && name[0] == '#') {
        return MAKEINTRESOURCEA(static_cast<WORD>(std::strtoul(name + 1, nullptr, 10)));
    }
    return name;
}

}  // namespace

}  // namespace win::win32

namespace win {

using namespace win32;

// ---- Resources, metrics --------------------------------------------------------------------

HICON LoadIcon(HINSTANCE, const char* name) {
    ::HICON icon = LoadIconA(P().instance, ResourceName(name));
    if (!icon) icon = IconFromPixels(name);
    return static_cast<HICON>(P().icons.Add(icon));
}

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

int GetSystemMetrics(int index) {
    return ::GetSystemMetrics(index);
}

LONG GetDialogBaseUnits() {
    return static_cast<LONG>(::GetDialogBaseUnits());
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
    if (!rect) return HMONITOR{};
    const ::RECT r{rect->left, rect->top, rect->right, rect->bottom};
    return static_cast<HMONITOR>(P().monitors.Add(::MonitorFromRect(&r, flags)));
}

HRSRC FindResource(HINSTANCE, const char* name, int type) {
    if (type != kBitmapType || !name || name[0] != '#') return HRSRC{};
    const unsigned id = static_cast<unsigned>(std::strtoul(name + 1, nullptr, 10));
    return resources::FindBitmap(id, nullptr) ? static_cast<HRSRC>(id) : HRSRC{};
}

HGLOBAL LoadResource(HINSTANCE, HRSRC res) {
    std::size_t size = 0;
    const unsigned char* bits = resources::FindBitmap(static_cast<unsigned>(res), &size);
    if (!bits) return HGLOBAL{};
    return static_cast<HGLOBAL>(AddBlock(std::vector<unsigned char>(bits, bits + size)));
}

const void* LockResource(HGLOBAL res) {
    std::vector<unsigned char>* bytes = BlockBytes(res);
    return bytes ? bytes->data() : nullptr;
}

BOOL FreeResource(HGLOBAL res) {
    return P().blocks.erase(static_cast<WORD>(res)) != 0;
}

// ---- Global memory -------------------------------------------------------------------------

HGLOBAL GlobalAlloc(UINT, DWORD bytes) {
    return static_cast<HGLOBAL>(AddBlock(std::vector<unsigned char>(bytes, 0)));
}

void* GlobalLock(HGLOBAL mem) {
    std::vector<unsigned char>* bytes = BlockBytes(mem);
    if (!bytes) return nullptr;
    // A block of no bytes still has an address.
    if (bytes->empty()) bytes->reserve(1);
    return bytes->data();
}

BOOL GlobalUnlock(HGLOBAL mem) {
    (void)mem;
    return FALSE;  // blocks are never moved, so none stays locked
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    return P().blocks.erase(static_cast<WORD>(mem)) != 0 ? HGLOBAL{} : mem;
}

// ---- Clipboard -----------------------------------------------------------------------------

BOOL OpenClipboard(HWND owner) {
    return ::OpenClipboard(RealWindow(owner));
}

BOOL CloseClipboard() {
    Platform& p = P();
    if (p.clipboardBlock) {
        p.blocks.erase(p.clipboardBlock);
        p.clipboardBlock = 0;
    }
    return ::CloseClipboard();
}

BOOL EmptyClipboard() {
    return ::EmptyClipboard();
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return ::IsClipboardFormatAvailable(format);
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL mem) {
    std::vector<unsigned char>* bytes = BlockBytes(mem);
    if (format != CF_TEXT || !bytes) return HGLOBAL{};
    // The text ends at its terminator, which the system's block must hold too.
    std::size_t length = 0;
    while (length < bytes->size() && (*bytes)[length] != 0) ++length;
    ::HGLOBAL real = ::GlobalAlloc(GMEM_MOVEABLE, length + 1);
    if (!real) return HGLOBAL{};
    void* to = ::GlobalLock(real);
    if (!to) {
        ::GlobalFree(real);
        return HGLOBAL{};
    }
    std::memcpy(to, bytes->data(), length);
    static_cast<char*>(to)[length] = '\0';
    ::GlobalUnlock(real);
    if (!::SetClipboardData(CF_TEXT, real)) {
        ::GlobalFree(real);
        return HGLOBAL{};
    }
    P().blocks.erase(static_cast<WORD>(mem));
    return mem;
}

HGLOBAL GetClipboardData(UINT format) {
    if (format != CF_TEXT) return HGLOBAL{};
    ::HANDLE real = ::GetClipboardData(CF_TEXT);
    if (!real) return HGLOBAL{};
    const char* text = static_cast<const char*>(::GlobalLock(real));
    if (!text) return HGLOBAL{};
    const std::size_t size = ::GlobalSize(real);
    std::size_t length = 0;
    while (length < size && text[length] != 0) ++length;
    std::vector<unsigned char> bytes(text, text + length);
    bytes.push_back(0);
    ::GlobalUnlock(real);
    Platform& p = P();
    if (p.clipboardBlock) p.blocks.erase(p.clipboardBlock);
    p.clipboardBlock = AddBlock(std::move(bytes));
    return static_cast<HGLOBAL>(p.clipboardBlock);
}

// ---- Help ----------------------------------------------------------------------------------

namespace {

// The page opens in the system's browser; only pages of our own index are opened.
BOOL OpenHelpPage(HWND hwnd, const char* page) {
    if (!page) return FALSE;
    const std::string path = ProgramFolder() + "\\help\\" + page;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return FALSE;
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecuteA(RealWindow(hwnd), "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

const char* ContentsPage() {
    int count = 0;
    const resources::HelpTopic* topics = resources::HelpTopics(&count);
    return count > 0 ? topics[0].file : nullptr;
}

}  // namespace

BOOL WinHelp(HWND hwnd, const char*, UINT command, DWORD) {
    switch (command) {
        case HELP_QUIT:
            return TRUE;
        case HELP_INDEX:
            return OpenHelpPage(hwnd, ContentsPage());
        case HELP_HELPONHELP:
            return OpenHelpPage(hwnd, resources::FindHelpPage("Using Help"));
        default:
            return FALSE;
    }
}

BOOL WinHelp(HWND hwnd, const char* helpFile, UINT command, const char* keyword) {
    if (command != HELP_KEY) return WinHelp(hwnd, helpFile, command, DWORD{0});
    const char* page = keyword ? resources::FindHelpPage(keyword) : nullptr;
    return OpenHelpPage(hwnd, page ? page : ContentsPage());
}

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

// An answer given in place of the dialog gets what the dialog itself would do after a
// person's choice: the default extension, the read-only refusal and the question before
// replacing a file, each asked again on a refusal.
BOOL AnswerFileDialog(OPENFILENAME* ofn, bool save) {
    Platform& p = P();
    FileDialogAsked asked;
    asked.owner = ofn->hwndOwner;
    asked.save = save;
    asked.filters = FilterPairs(ofn->lpstrFilter);
    asked.defaultExtension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    asked.flags = ofn->Flags;
    std::string initial = ofn->lpstrFile;
    constexpr int kMaxAnswers = 100;  // an answer that is refused forever ends as Cancel
    for (int attempt = 0; attempt < kMaxAnswers; ++attempt) {
        asked.file = initial;
        asked.folder = !initial.empty()       ? initial.substr(0, NameStart(initial))
                       : ofn->lpstrInitialDir ? ofn->lpstrInitialDir
                                              : "";
        if (const auto hear = p.standIns.fileDialogAsked) hear(asked);
        const auto answerer = p.standIns.fileDialog;
        if (!answerer) return FALSE;
        const std::optional<std::string> answer = answerer(asked);
        if (!answer || answer->empty()) return FALSE;
        std::string path = *answer;
        const std::size_t name = NameStart(path);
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

BOOL RunFileDialog(OPENFILENAME* ofn, bool save) {
    if (!ofn) return FALSE;
    if (P().standIns.fileDialog) {
        if (!ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
        return AnswerFileDialog(ofn, save);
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
    real.lpstrInitialDir = ofn->lpstrInitialDir;
    real.lpstrTitle = ofn->lpstrTitle;
    real.Flags = ofn->Flags | OFN_EXPLORER;
    real.lpstrDefExt = ofn->lpstrDefExt;
    const BOOL chosen = save ? GetSaveFileNameA(&real) : GetOpenFileNameA(&real);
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

}  // namespace win
