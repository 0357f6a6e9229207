// Resources, global memory, the clipboard, the file dialogs, cursors and metrics.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "resources/bitmaps.h"
#include "resources/icon.h"
#include "resources/text.h"
#include "win/charset.h"
#include "win/win.h"

namespace {
// Named before the system's headers make a pointer of the name.
constexpr int kBitmapType = win::RT_BITMAP;
}  // namespace

#include "win/win32/backend.h"

namespace win::win32 {

// Stores the bytes under a fresh nonzero number and returns it. 0 means failure, and the callers
// pass it on as a null handle.
WORD AddBlock(std::vector<unsigned char> bytes) {
    Platform& p = P();
    // A WORD has 65535 nonzero values, so refusing at 65534 blocks leaves at least one number free
    // for the search below to find.
    if (p.blocks.size() >= 0xFFFE) return 0;
    while (p.nextBlock == 0 || p.blocks.count(p.nextBlock) != 0) ++p.nextBlock;
    const WORD handle = p.nextBlock++;
    p.blocks.emplace(handle, std::move(bytes));
    // A number can come round again after its block is freed, and the new block must start without
    // a lock count.
    p.blockLocks.erase(handle);
    return handle;
}

// Frees the block whatever its lock count, so pointers obtained from GlobalLock or LockResource
// die here. False means the handle named no block.
bool FreeBlock(WORD handle) {
    Platform& p = P();
    p.blockLocks.erase(handle);
    return p.blocks.erase(handle) != 0;
}

// Asks for the length first, then converts into a string of exactly that size. The explicit byte
// count means no terminator is needed or counted, and a failed conversion gives an empty string.
std::wstring WideFromUtf8(std::string_view utf8) {
    // The system call treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(n, 0)), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                            nullptr, nullptr);
    return utf8;
}

// The pointer refers to the stored vector itself, not a copy, and is good only until the block is
// freed. An unknown or freed handle gives nullptr.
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
    // A negative height makes the rows run from the top down, so the image's pixels can be copied
    // in one piece without flipping.
    header.bV5Height = -image->height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    // With BI_BITFIELDS the four masks below say where each channel sits in a 32-bit pixel: alpha
    // in the top byte, blue in the lowest.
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
    // Each pixel takes 4 bytes, so rows need no padding and the size is simply width * height * 4:
    // a 32 by 32 image takes 4096 bytes.
    std::memcpy(bits, image->argb, static_cast<std::size_t>(image->width * image->height) * 4);
    HBITMAP mask = CreateBitmap(image->width, image->height, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    // CreateIconIndirect copies both bitmaps, so they still belong to this function and are
    // deleted whether or not the icon was made.
    info.hbmMask = mask;
    ::HICON icon = CreateIconIndirect(&info);
    ::DeleteObject(colour);
    ::DeleteObject(mask);
    return icon;
}

// Turns a name such as "#101" into the integer resource 101, in the pointer form the system's
// loaders expect. Other names pass through unchanged, null included.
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
    // The fallback looks the image up by the name as given, not by the converted form from
    // ResourceName.
    if (!icon) icon = IconFromPixels(name);
    return static_cast<HICON>(P().icons.Add(icon));
}

// A null instance asks for one of the system's own cursors, which the real call also wants as a
// null instance. Any other value means this program's module.
HCURSOR LoadCursor(HINSTANCE inst, const char* name) {
    ::HCURSOR cursor =
        LoadCursorA(inst == HINSTANCE{} ? nullptr : P().instance, ResourceName(name));
    return static_cast<HCURSOR>(P().cursors.Add(cursor));
}

// Works from the inside out: the number becomes a real cursor, the system swaps it in, and the
// previous cursor it returns is given a number for the caller.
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

// The rectangle is copied field by field because the program's RECT and the system's are separate
// types.
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
    if (!rect) return HMONITOR{};
    const ::RECT r{rect->left, rect->top, rect->right, rect->bottom};
    return static_cast<HMONITOR>(P().monitors.Add(::MonitorFromRect(&r, flags)));
}

// Finds only bitmaps named by number. The handle is the number itself: "#200" gives 200, which
// LoadResource casts back to look up the bytes. An id of 0 would look the same as not found.
HRSRC FindResource(HINSTANCE, const char* name, int type) {
    if (type != kBitmapType || !name || name[0] != '#') return HRSRC{};
    const unsigned id = static_cast<unsigned>(std::strtoul(name + 1, nullptr, 10));
    return resources::FindBitmap(id, nullptr) ? static_cast<HRSRC>(id) : HRSRC{};
}

// Each call copies the bitmap into a new block, so loading twice gives two handles and each needs
// its own FreeResource.
HGLOBAL LoadResource(HINSTANCE, HRSRC res) {
    std::size_t size = 0;
    const unsigned char* bits = resources::FindBitmap(static_cast<unsigned>(res), &size);
    if (!bits) return HGLOBAL{};
    return static_cast<HGLOBAL>(AddBlock(std::vector<unsigned char>(bits, bits + size)));
}

// Takes no lock count, so there is nothing to undo. The pointer lasts until FreeResource.
const void* LockResource(HGLOBAL res) {
    std::vector<unsigned char>* bytes = BlockBytes(res);
    return bytes ? bytes->data() : nullptr;
}

BOOL FreeResource(HGLOBAL res) {
    // FALSE once freed; TRUE for a handle that names no resource.
    return FreeBlock(static_cast<WORD>(res)) ? FALSE : TRUE;
}

// ---- Global memory -------------------------------------------------------------------------

HGLOBAL GlobalAlloc(UINT, DWORD bytes) {
    // The exchange clears the flag as it reads it, so a requested failure hits one call and the
    // next one works normally.
    if (std::exchange(P().standIns.failNextGlobalAlloc, false)) return HGLOBAL{};
    // The memory is zeroed whatever flags the caller passed, and a full table comes back as a null
    // handle.
    return static_cast<HGLOBAL>(AddBlock(std::vector<unsigned char>(bytes, 0)));
}

void* GlobalLock(HGLOBAL mem) {
    Platform& p = P();
    std::vector<unsigned char>* bytes = BlockBytes(mem);
    if (!bytes) return nullptr;
    // Tested after the lookup, so a bad handle fails by itself and leaves the requested failure
    // for the next valid lock.
    if (std::exchange(p.standIns.failNextGlobalLock, false)) return nullptr;
    ++p.blockLocks[static_cast<WORD>(mem)];
    // A block of no bytes still has an address.
    if (bytes->empty()) bytes->reserve(1);
    return bytes->data();
}

// Blocks never move; the count only says whether the block is still locked.
BOOL GlobalUnlock(HGLOBAL mem) {
    // After two locks, the first unlock takes the count from 2 to 1 and returns TRUE; the second
    // reaches 0, drops the entry and returns FALSE. FALSE is also the answer for a block that was
    // not locked, so it does not by itself mean an error.
    Platform& p = P();
    const auto it = p.blockLocks.find(static_cast<WORD>(mem));
    if (it == p.blockLocks.end() || !BlockBytes(mem)) return FALSE;
    if (--it->second > 0) return TRUE;
    p.blockLocks.erase(it);
    return FALSE;
}

// Follows the system's convention: null means the block was freed, and getting the handle back
// means it was not.
HGLOBAL GlobalFree(HGLOBAL mem) {
    return FreeBlock(static_cast<WORD>(mem)) ? HGLOBAL{} : mem;
}

// ---- Clipboard -----------------------------------------------------------------------------
// The program's text is in the Windows character set whatever the system's code page; the
// desktop gets it as Unicode, so every byte means on the clipboard what it means on the screen.

namespace {

// Frees the block that the last GetClipboardData gave out. The clipboard owns that block, so the
// program must copy what it wants before the next successful GetClipboardData, EmptyClipboard or
// CloseClipboard.
void FreeHandedOut() {
    ClipboardState& c = P().clipboard;
    if (c.handedOut) FreeBlock(c.handedOut);
    c.handedOut = 0;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
    Platform& p = P();
    if (std::exchange(p.standIns.failNextOpenClipboard, false)) return FALSE;
    // A second open without a close is refused here and does not reach the system. The flag is set
    // only after the system agrees, so it matches a clipboard this program really holds.
    if (p.clipboard.open || !::OpenClipboard(RealWindow(owner))) return FALSE;
    p.clipboard.open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& c = P().clipboard;
    if (!c.open) return FALSE;
    FreeHandedOut();
    c.open = false;
    return ::CloseClipboard();
}

BOOL EmptyClipboard() {
    if (!P().clipboard.open) return FALSE;
    FreeHandedOut();
    return ::EmptyClipboard();
}

// Either system format will do, because Windows converts between the two on request. That is why
// GetClipboardData can ask for Unicode alone.
BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT) return FALSE;
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
}

// On success the block passes to the clipboard and its handle is dead, though its number is still
// returned as the sign of success. On every failure the block stays with the caller.
HGLOBAL SetClipboardData(UINT format, HGLOBAL mem) {
    std::vector<unsigned char>* bytes = BlockBytes(mem);
    if (!P().clipboard.open || format != CF_TEXT || !bytes) return HGLOBAL{};
    // The text ends at the first zero byte, or at the end of the block if there is none, so a
    // block without a terminator is not read past its end.
    const auto end = std::find(bytes->begin(), bytes->end(), '\0');
    // The conversion goes in two steps, from the program's character set to UTF-8 and from there
    // to the UTF-16 the desktop expects.
    const std::wstring text = WideFromUtf8(
        charset::ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes->data()),
                                         static_cast<std::size_t>(end - bytes->begin()))));
    // Counts bytes with the terminator included: two characters need (2 + 1) * 2 = 6.
    const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
    ::HGLOBAL real = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!real) return HGLOBAL{};
    void* to = ::GlobalLock(real);
    if (!to) {
        ::GlobalFree(real);
        return HGLOBAL{};
    }
    std::memcpy(to, text.c_str(), size);
    ::GlobalUnlock(real);
    // The system takes ownership of the memory only when this succeeds; after a failure it must be
    // freed here.
    if (!::SetClipboardData(CF_UNICODETEXT, real)) {
        ::GlobalFree(real);
        return HGLOBAL{};
    }
    // The system has its own copy; the block was the clipboard's to free.
    FreeBlock(static_cast<WORD>(mem));
    return mem;
}

HGLOBAL GetClipboardData(UINT format) {
    Platform& p = P();
    if (!p.clipboard.open || format != CF_TEXT) return HGLOBAL{};
    ::HANDLE real = ::GetClipboardData(CF_UNICODETEXT);
    if (!real) return HGLOBAL{};
    const auto* text = static_cast<const wchar_t*>(::GlobalLock(real));
    if (!text) return HGLOBAL{};
    // The allocation can be larger than the text, so its size is only the upper limit of the
    // search for the terminator.
    const std::size_t size = ::GlobalSize(real) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < size && text[length] != 0) ++length;
    const std::string bytes = charset::FromUtf8(Utf8FromWide(std::wstring_view(text, length)));
    ::GlobalUnlock(real);
    // The earlier block is released only once the new text has been read, so a failed call leaves
    // it usable.
    FreeHandedOut();
    std::vector<unsigned char> block(bytes.begin(), bytes.end());
    block.push_back(0);
    // If the table is full this stores 0, which returns a null handle and leaves nothing to free
    // later.
    p.clipboard.handedOut = AddBlock(std::move(block));
    return static_cast<HGLOBAL>(p.clipboard.handedOut);
}

// ---- File dialogs --------------------------------------------------------------------------

namespace {

// Splits a list of zero-terminated strings that ends with an empty one. For "Text\0*.txt\0\0" the
// pointer moves 5 to the pattern and then 6 to the closing zero, giving one pair. A description
// with no pattern after it is dropped, and a null filter gives no pairs.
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

// Index of the first character after the last separator or drive colon: 7 for "C:\dir\a.txt", 2
// for "C:a.txt", and 0 for a bare name.
std::size_t NameStart(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The folder of a path, without the separator that ends it (kept for a drive's root).
std::string FolderOf(const std::string& path) {
    const std::size_t name = NameStart(path);
    if (name == 0) return {};
    // "C:\a.txt" has its name at 3 and keeps "C:\", since "C:" alone would mean the drive's
    // current folder. "\a.txt" keeps "\" and "C:a.txt" keeps "C:", while "C:\dir\a.txt" loses the
    // separator and gives "C:\dir".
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
// person's choice: the default extension, the read-only refusal and the question before
// replacing a file, each asked again on a refusal.
BOOL AnswerFileDialog(OPENFILENAME* ofn, bool save) {
    // Nothing is written to ofn until an answer has passed every check, so a cancelled dialog
    // leaves the caller's buffers as they were.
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
        // On later rounds this is the refused path, extension included, just as a dialog would
        // still show it.
        asked.file = initial;
        asked.folder = StartFolder(*ofn, initial);
        if (const auto hear = p.standIns.fileDialogAsked) hear(asked);
        // Fetched afresh in each round and held as a copy, so a callback may replace or clear it;
        // once cleared, the dialog ends as Cancel.
        const auto answerer = p.standIns.fileDialog;
        if (!answerer) return FALSE;
        const std::optional<std::string> answer = answerer(asked);
        if (!answer || answer->empty()) return FALSE;
        std::string path = *answer;
        const std::size_t name = NameStart(path);
        // However it was answered, the folder chosen is where the next dialog starts.
        if (name > 0) p.fileDialogFolder = FolderOf(path);
        // The search starts at the name, so a dot in a folder does not count: "C:\v1.2\tape" with
        // "txt" becomes "C:\v1.2\tape.txt". A name that has a dot anywhere is left alone.
        if (!asked.defaultExtension.empty() && path.find('.', name) == std::string::npos)
            path += "." + asked.defaultExtension;
        initial = path;
        const std::string title = path.substr(name);
        const char* caption = save ? "Save As" : "Open";
        // The terminator needs a place too, so a buffer of 260 takes at most 259 characters. This
        // check is what lets the copy further down go without one.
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
            // A long title is cut to leave room for its terminator: a buffer of 13 gets 12
            // characters.
            const std::size_t n = std::min<std::size_t>(title.size(), ofn->nMaxFileTitle - 1);
            std::memcpy(ofn->lpstrFileTitle, title.data(), n);
            ofn->lpstrFileTitle[n] = '\0';
        }
        const std::size_t dot = path.rfind('.');
        ofn->nFileOffset = static_cast<WORD>(name);
        // For "C:\dir\a.txt" the name starts at 7 and the dot is at 8, so the extension is at 9.
        // Without a dot in the name itself, the offset points at the terminator.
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
    // The search can also match a file by its short alias, whose long name differs. Only a name of
    // equal length that differs at most in case is accepted, so the copy fits in place, the
    // terminator stays and the dialog's offsets remain right.
    if (onDisk.size() != path.size() - name || _stricmp(onDisk.c_str(), path.c_str() + name) != 0)
        return;
    std::memcpy(ofn->lpstrFile + name, onDisk.data(), onDisk.size());
    // A title that was cut short does not match the whole name and is left as it is.
    if (ofn->lpstrFileTitle && _stricmp(ofn->lpstrFileTitle, onDisk.c_str()) == 0)
        std::memcpy(ofn->lpstrFileTitle, onDisk.data(), onDisk.size());
}

// Lets a test see the real dialog once it is up and has listed its folder.
UINT_PTR CALLBACK FileDialogHook(::HWND hook, UINT msg, ::WPARAM, ::LPARAM lParam) {
    constexpr UINT kListed = WM_APP + 1;
    // The work is posted, not done here, so that the dialog finishes handling this notification
    // before the callback runs.
    if (msg == WM_NOTIFY && reinterpret_cast<const ::NMHDR*>(lParam)->code == CDN_INITDONE) {
        ::PostMessageA(hook, kListed, 0, 0);
    } else if (msg == kListed) {
        // Cleared as it is taken, so the callback runs for one dialog only. The hook's window is a
        // child of the real dialog, hence the parent is what gets passed.
        if (auto shown = std::exchange(P().standIns.fileDialogShown, nullptr)) {
            shown(::GetParent(hook));
        }
    }
    return 0;
}

BOOL RunFileDialog(OPENFILENAME* ofn, bool save) {
    if (!ofn) return FALSE;
    // With an answerer set, no system dialog is opened; the same request is settled by
    // AnswerFileDialog, which needs a buffer to write to.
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
    // The dialog writes into the caller's own buffers, so afterwards only the filter index and the
    // two offsets have to be copied back.
    real.lpstrFile = ofn->lpstrFile;
    real.nMaxFile = ofn->nMaxFile;
    real.lpstrFileTitle = ofn->lpstrFileTitle;
    real.nMaxFileTitle = ofn->nMaxFileTitle;
    // This string must outlive the dialog call, because lpstrInitialDir points into it.
    const std::string folder = StartFolder(*ofn, ofn->lpstrFile);
    real.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    real.lpstrTitle = ofn->lpstrTitle;
    // The hook relies on the Explorer style: without it, an enabled hook gets the old-style
    // dialog, which does not send CDN_INITDONE.
    real.Flags = ofn->Flags | OFN_EXPLORER;
    real.lpstrDefExt = ofn->lpstrDefExt;
    if (P().standIns.fileDialogShown) {
        real.Flags |= OFN_ENABLEHOOK;
        real.lpfnHook = FileDialogHook;
    }
    const BOOL chosen = save ? GetSaveFileNameA(&real) : GetOpenFileNameA(&real);
    if (chosen) SpellAsOnDisk(ofn);
    // Only a confirmed choice moves the remembered folder; Cancel leaves the next dialog starting
    // where this one would have.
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

}  // namespace win
