/*
 * Moves text between the calculator and the desktop's clipboard. Copying takes its text from the
 * Tape's list or the engine and clears any selection it used; pasting hands the engine a private
 * copy of the clipboard's text.
 */
#include "app/clipboard.h"

#include "frame/clipboard_text.h"

#include <string>
#include "frame/strings.h"
#include "ids/commands.h"

#include "text/rules.h"

namespace app {

using namespace win;

namespace {

constexpr const char* kCaption = "hourMill";

void Complain(const char* text) {
    MessageBox(HWND{}, text, kCaption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void CopyCommand(HWND mainWindow, tape::Tape& tape, const calc::Engine& engine) {
    std::string line;
    const char* text = engine.DisplayText();
    // LB_GETCURSEL gives -1 when no line is selected, and then the Display's text stands.
    LRESULT selected = SendMessage(tape.List(), LB_GETCURSEL, 0, 0);
    if (selected >= 0) {
        tape.ReadLine(static_cast<int>(selected), line);
        // A line longer than a Tape line would be: take what fits.
        if (line.size() > tape::kTapeLineSize - 1) line.resize(tape::kTapeLineSize - 1);
        tape.ResetSelection();
        SetFocus(mainWindow);
        text = line.c_str();
    }
    while (*text == ' ') ++text;

    PutTextOnClipboard(mainWindow, text);
}

void PasteCommand(HWND mainWindow, calc::Engine& engine) {
    if (!OpenClipboard(mainWindow)) return;
    HGLOBAL data = GetClipboardData(CF_TEXT);
    if (data == HGLOBAL{}) {
        CloseClipboard();
        return;
    }
    const auto* bytes = static_cast<const char*>(GlobalLock(data));
    if (bytes == nullptr) {
        Complain(LoadText(ids::kStrClipboardLock).c_str());
        CloseClipboard();
        return;
    }
    // The locked pointer holds only until GlobalUnlock, so the text is copied first. The handle
    // stays the clipboard's and is not freed here.
    std::string text(bytes);
    GlobalUnlock(data);
    engine.PasteText(text.c_str());
    CloseClipboard();
}

}  // namespace app
