// The desktop's clipboard, as text in the Windows character set. The program holds it open
// within one command; what GetClipboardData hands out belongs to the clipboard and lasts until
// the clipboard is closed.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win/charset.h"
#include "win/win.h"
#include "win/win32/backend.h"

namespace win {

using namespace win32;

// The program's text is in the Windows character set whatever the system's code page; the
// desktop gets it as Unicode, so every byte means on the clipboard what it means on the screen.

namespace {

void FreeHandedOut() {
    ClipboardState& c = P().clipboard;
    if (c.handedOut) FreeBlock(c.handedOut);
    c.handedOut = 0;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
    Platform& p = P();
    if (Injected(seam::Fault::OpenClipboard)) return FALSE;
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

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT) return FALSE;
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL mem) {
    std::vector<unsigned char>* bytes = BlockBytes(mem);
    if (!P().clipboard.open || format != CF_TEXT || !bytes) return HGLOBAL{};
    const auto end = std::find(bytes->begin(), bytes->end(), '\0');
    const std::wstring text = WideFromUtf8(
        charset::ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes->data()),
                                         static_cast<std::size_t>(end - bytes->begin()))));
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
    const std::size_t size = ::GlobalSize(real) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < size && text[length] != 0) ++length;
    const std::string bytes = charset::FromUtf8(Utf8FromWide(std::wstring_view(text, length)));
    ::GlobalUnlock(real);
    FreeHandedOut();
    std::vector<unsigned char> block(bytes.begin(), bytes.end());
    block.push_back(0);
    p.clipboard.handedOut = AddBlock(std::move(block));
    return static_cast<HGLOBAL>(p.clipboard.handedOut);
}

}  // namespace win
