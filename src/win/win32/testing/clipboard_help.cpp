// The desktop's clipboard as a person sees it (Unicode text, or a picture), failures of the
// clipboard and its memory on demand, and what help was asked and shows.

#include <cstring>
#include <string>
#include <vector>

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"

namespace win::testing {

namespace {

// The clipboard's owner while a hook writes to it: the system takes data only from a
// clipboard opened by a window.
::HWND HookWindow() {
    // A window for messages only (the system's HWND_MESSAGE parent), never shown.
    static const ::HWND window =
        ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, reinterpret_cast<::HWND>(INT_PTR{-3}),
                          nullptr, ::GetModuleHandleA(nullptr), nullptr);
    return window;
}

// The clipboard for the hook's own use; when the program holds it open, as it holds it.
class Desktop {
  public:
    Desktop() : own_(!win32::P().clipboard.open) {
        open_ = own_ ? ::OpenClipboard(HookWindow()) != FALSE : true;
    }
    ~Desktop() {
        if (own_ && open_) ::CloseClipboard();
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    explicit operator bool() const { return open_; }

  private:
    bool own_;
    bool open_ = false;
};

}  // namespace

std::string ClipboardText() {
    Desktop desktop;
    if (!desktop) return {};
    ::HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    const auto* text = data ? static_cast<const wchar_t*>(::GlobalLock(data)) : nullptr;
    if (!text) return {};
    const std::size_t size = ::GlobalSize(data) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < size && text[length] != 0) ++length;
    std::string utf8 = win32::Utf8FromWide(std::wstring_view(text, length));
    ::GlobalUnlock(data);
    return utf8;
}

void SetClipboardText(const std::string& utf8) {
    const std::wstring text = win32::WideFromUtf8(utf8);
    Desktop desktop;
    if (!desktop) return;
    ::EmptyClipboard();
    const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
    ::HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return;
    if (void* to = ::GlobalLock(block)) {
        std::memcpy(to, text.c_str(), size);
        ::GlobalUnlock(block);
        if (::SetClipboardData(CF_UNICODETEXT, block)) return;
    }
    ::GlobalFree(block);
}

void SetClipboardImageOnly() {
    Desktop desktop;
    if (!desktop) return;
    ::EmptyClipboard();
    ::HDC screen = ::GetDC(nullptr);
    ::HBITMAP picture = ::CreateCompatibleBitmap(screen, 8, 8);
    ::ReleaseDC(nullptr, screen);
    if (picture && !::SetClipboardData(CF_BITMAP, picture)) ::DeleteObject(picture);
}

bool HelpViewerOpen() {
    return !win32::HelpViewerPage().empty();
}

std::string HelpViewerPage() {
    return win32::HelpViewerPage();
}

RECT HelpViewerFrame() {
    ::RECT r{};
    if (HelpViewerOpen()) ::GetWindowRect(win32::P().help.viewer, &r);
    return RECT{r.left, r.top, r.right, r.bottom};
}

int HelpViewerTextEnd(const std::string& text) {
    return win32::HelpViewerTextEnd(text);
}

void SetHelpFolders(const std::vector<std::string>& folders) {
    win32::P().help.folders =
        folders.empty() ? std::vector<std::string>{HOURMILL_BUILD_HELP_DIR} : folders;
}

}  // namespace win::testing
