/*
 * Copies the text into a movable global block and hands that block to the clipboard. A failed
 * allocation or lock shows a message, while a clipboard that will not open ends the copy silently.
 */
#include "frame/clipboard_text.h"

#include "frame/names.h"
#include "frame/strings.h"
#include "ids/commands.h"
#include "text/rules.h"

namespace app {

using namespace win;

namespace {

constexpr DWORD kCopyBlockSize = 50;

void Complain(const char* text) {
    MessageBox(HWND{}, text, kProgramName, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void PutTextOnClipboard(HWND owner, const char* text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, kCopyBlockSize);
    if (block == HGLOBAL{}) {
        Complain(LoadText(ids::kStrClipboardAlloc).c_str());
        return;
    }
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (bytes == nullptr) {
        Complain(LoadText(ids::kStrClipboardLock).c_str());
        GlobalFree(block);
        return;
    }
    text::CopyText(bytes, kCopyBlockSize, text);
    GlobalUnlock(block);
    if (OpenClipboard(owner)) {
        EmptyClipboard();
        // From here the clipboard owns the block, so this path must not free it.
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    } else {
        GlobalFree(block);  // nobody took it
    }
}

}  // namespace app
