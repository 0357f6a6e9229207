// The Tape: the paper-tape history beside the Keypad. Each step of a calculation is one
// right-aligned line ending in a symbol ("   1:30 +"); a new Tape opens with blank lead-in
// lines and the title line "UNTITLED" at index 14, so that the first step lands just below
// it. The Tape is a list box and is driven only with list box messages; this module owns its
// layout, its filling and the browsing of it with the keyboard and the mouse.
#pragma once

#include <cstddef>
#include <string>

#include "win/win.h"

namespace tape {

// Control id of the Tape list box.
constexpr win::WORD kTapeId = 253;
// Room for a line: 49 characters and the terminator.
constexpr std::size_t kTapeLineSize = 50;
constexpr int kTitleIndex = 14;
// TapeCount on a new Tape: the lead-in line after the title is the first to be written over.
constexpr int kNewTapeCount = 15;

// What the Tape knows of itself, besides its lines.
struct TapeState {
    int count = 0;          // TapeCount: where the next line is written
    bool browsing = false;  // TapeBrowsing
    int cursor = 0;         // TapeCursor: the selected line while browsing
    std::string title;      // TapeTitle
    std::string path;       // TapePath
};

// Blanks enough to bring the text's right edge near 160 pixels, then the text, a blank and
// the symbol; never longer than 49 characters.
std::string LayoutTapeLine(const char* text, char symbol, int textWidth, int blankWidth);

// Empties the Tape and lays out a new one; returns the new TapeCount.
int NewTape(win::HWND tape, TapeState& state);
// Writes one line at `index` (replacing what stood there) and scrolls so that it is the
// bottom visible line. Leaves TapeCount to the caller.
void AppendTapeLine(win::HWND tape, int index, const char* text, char symbol);

// The keys that browse the Tape (WM_KEYDOWN of the main window). Returns true for a key that
// is the Tape's; VK_DELETE is not and is left to the calculator.
bool OnTapeKey(win::HWND tape, TapeState& state, win::WPARAM vk);
// A key pressed while the Tape has the focus is handed to the main window as a key-down.
win::LRESULT OnVKeyToItem(win::HWND mainWindow, win::WPARAM vk);
// WM_COMMAND from the Tape: a mouse selection starts browsing; a full Tape is reported.
void OnTapeNotify(win::HWND mainWindow, win::HWND tape, TapeState& state, int code);
// The New Tape command.
void NewTapeCommand(win::HWND mainWindow, win::HWND tape, TapeState& state);
// Clear: no selection, no browsing.
void ResetSelection(win::HWND tape, TapeState& state);

}  // namespace tape
