#include "tape/tape.h"

#include <algorithm>
#include <cstring>

namespace tape {

using namespace win;

namespace {

constexpr int kRightEdge = 160;   // pixels from the line's left edge to where texts end
constexpr int kLeadInLines = 15;  // blank lines of a new Tape, the title among them
constexpr int kVisibleLines = 14;
constexpr std::size_t kMaxLine = kTapeLineSize - 1;
constexpr const char* kLeadIn = " ";

int Extent(HDC dc, const char* text) {
    return LOWORD(
        static_cast<LPARAM>(GetTextExtent(dc, text, static_cast<int>(std::strlen(text)))));
}

}  // namespace

std::string LayoutTapeLine(const char* text, char symbol, int textWidth, int blankWidth) {
    // The text, its blank and the symbol must fit, whatever a writer passes.
    std::string body(text, std::min(std::strlen(text), kMaxLine - 2));
    int blanks = blankWidth > 0 ? (kRightEdge - textWidth) / blankWidth : 0;
    blanks = std::clamp(blanks, 0, static_cast<int>(kMaxLine - body.size() - 2));
    std::string line(static_cast<std::size_t>(blanks), ' ');
    line += body;
    line += ' ';
    line += symbol;
    return line;
}

int NewTape(HWND tape, TapeState& state) {
    state.title.clear();
    state.path.clear();
    SendMessage(tape, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < kLeadInLines; ++i) {
        SendMessage(tape, LB_INSERTSTRING, static_cast<WPARAM>(i), kLeadIn);
    }
    // The title pushes the last lead-in line down to 15, where the first step will go.
    SendMessage(tape, LB_INSERTSTRING, kTitleIndex, "UNTITLED");
    SendMessage(tape, LB_SETTOPINDEX, 2, 0);
    return kNewTapeCount;
}

void AppendTapeLine(HWND tape, int index, const char* text, char symbol) {
    HDC dc = GetDC(tape);
    std::string line = LayoutTapeLine(text, symbol, Extent(dc, text), Extent(dc, " "));
    // Past the end the deletion does nothing and the insertion appends.
    SendMessage(tape, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessage(tape, LB_INSERTSTRING, static_cast<WPARAM>(index), line.c_str());
    SendMessage(tape, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(index - (kVisibleLines - 1), 0)),
                0);
    ReleaseDC(tape, dc);
}

namespace {

void Scroll(HWND tape, WPARAM code) {
    SendMessage(tape, WM_VSCROLL, code, 0);
}

void Select(HWND tape, int index) {
    SendMessage(tape, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

}  // namespace

bool OnTapeKey(HWND tape, TapeState& state, WPARAM vk) {
    switch (vk) {
        case VK_SPACE:
            Select(tape, state.count - 1);
            state.cursor = SendMessage(tape, LB_GETCURSEL, 0, 0);
            state.browsing = true;
            return true;
        case VK_PRIOR:
            Scroll(tape, SB_PAGEUP);
            return true;
        case VK_NEXT:
            Scroll(tape, SB_PAGEDOWN);
            return true;
        case VK_END:
            Scroll(tape, SB_BOTTOM);
            return true;
        case VK_HOME:
            Scroll(tape, SB_TOP);
            return true;
        case VK_UP:
            if (state.browsing && state.cursor > 0) {
                Select(tape, --state.cursor);
            } else {
                Scroll(tape, SB_LINEUP);
            }
            return true;
        case VK_DOWN:
            // The cursor may stand on TapeCount itself, one past the last line: that selects
            // nothing, and the next Up comes back to the last line.
            if (state.browsing && state.cursor < state.count) {
                Select(tape, ++state.cursor);
            } else {
                Scroll(tape, SB_LINEDOWN);
            }
            return true;
        default:
            return false;
    }
}

LRESULT OnVKeyToItem(HWND mainWindow, WPARAM vk) {
    PostMessage(mainWindow, WM_KEYDOWN, vk, 0);
    return 0;
}

void OnTapeNotify(HWND mainWindow, HWND tape, TapeState& state, int code) {
    if (code == LBN_SELCHANGE) {
        LRESULT index = SendMessage(tape, LB_GETCURSEL, 0, 0);
        // Line 0 is only a lead-in: selecting it does not start browsing.
        if (index > 0) {
            state.browsing = true;
            state.cursor = static_cast<int>(index);
            SetFocus(mainWindow);
            Select(tape, static_cast<int>(index));
        }
    } else if (code == LBN_ERRSPACE) {
        MessageBox(mainWindow, "Tape is full.  Clear tape to continue.", nullptr,
                   MB_OK | MB_ICONEXCLAMATION);
    }
}

void NewTapeCommand(HWND mainWindow, HWND tape, TapeState& state) {
    state.count = NewTape(tape, state);
    state.browsing = false;
    SetFocus(mainWindow);
}

void ResetSelection(HWND tape, TapeState& state) {
    Select(tape, -1);
    state.browsing = false;
}

}  // namespace tape
