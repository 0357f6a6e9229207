/*
 * Copy puts the selected Tape line, or the Display's text when none is selected, on the clipboard
 * as plain text. Its memory block is filled before the clipboard is opened, so a failed allocation
 * or lock leaves the old contents in place. Paste goes the other way and hands the clipboard's
 * text to the engine, which decides whether it becomes the entry.
 */
#include "calc/clipboard.h"

#include <cstring>
#include <string>

namespace calc {

using namespace win;

namespace {

constexpr const char* kCaption = "hourMill";
constexpr DWORD kCopyBlockSize = 50;

void Complain(const char* text) {
    MessageBox(HWND{}, text, kCaption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void CopyCommand(HWND mainWindow, HWND tape, tape::TapeState& tapeState, const Engine& engine) {
    char line[tape::kTapeLineSize] = "";
    const char* text = engine.DisplayText();
    // With no line selected the list box answers LB_ERR, which is negative, and the Display's text
    // stays the source.
    LRESULT selected = SendMessage(tape, LB_GETCURSEL, 0, 0);
    if (selected >= 0) {
        // A line longer than the room would overrun it: take what fits.
        std::string whole(
            static_cast<std::size_t>(std::max<LRESULT>(
                SendMessage(tape, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0), 0)) +
                1,
            '\0');
        SendMessage(tape, LB_GETTEXT, static_cast<WPARAM>(selected), whole.data());
        // The array starts zeroed and its last byte is left alone, so a cut line still ends in a
        // null.
        std::strncpy(line, whole.c_str(), sizeof line - 1);
        tape::ResetSelection(tape, tapeState);
        SetFocus(mainWindow);
        text = line;
    }
    while (*text == ' ') ++text;

    // SetClipboardData needs a movable block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, kCopyBlockSize);
    if (block == HGLOBAL{}) {
        Complain("Cannot allocate clipboard memory.");
        return;
    }
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (bytes == nullptr) {
        Complain("Cannot lock clipboard memory.");
        GlobalFree(block);
        return;
    }
    // At most 49 characters are copied: a text of 60 loses its last 11.
    std::strncpy(bytes, text, kCopyBlockSize - 1);
    bytes[kCopyBlockSize - 1] = '\0';
    GlobalUnlock(block);

    if (OpenClipboard(mainWindow)) {
        EmptyClipboard();
        // From here the system owns the block, so it must not be freed.
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    } else {
        GlobalFree(block);  // nobody took it
    }
}

void PasteCommand(HWND mainWindow, Engine& engine) {
    if (!OpenClipboard(mainWindow)) return;
    HGLOBAL data = GetClipboardData(CF_TEXT);
    if (data == HGLOBAL{}) {
        CloseClipboard();
        return;
    }
    const auto* bytes = static_cast<const char*>(GlobalLock(data));
    if (bytes == nullptr) {
        Complain("Cannot lock clipboard memory.");
        CloseClipboard();
        return;
    }
    // The clipboard owns this block: it is copied, unlocked and never freed here.
    std::string text(bytes);
    GlobalUnlock(data);
    engine.PasteText(text.c_str());
    CloseClipboard();
}

}  // namespace calc
