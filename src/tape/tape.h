// The Tape: the paper-tape history beside the Keypad. Each step of a calculation is one
// right-aligned line ending in a symbol ("   1:30 +"); a new Tape opens with blank lead-in
// lines and the title line "UNTITLED" at index 14, so that the first step lands just below
// it. The lines live in a list box and are driven only with list box messages; Tape owns the
// list box's lines together with what the Tape knows of itself (TapeCount, TapeBrowsing,
// TapeCursor, TapeTitle, TapePath), and is the only code that changes either.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "tape_text/line_layout.h"
#include "win/win.h"

namespace tape {

// Control id of the Tape list box.
constexpr win::WORD kTapeId = 253;
// The lines the Tape shows at once: a line just written is brought to the bottom of them.
constexpr int kVisibleLines = 14;

class Tape {
  public:
    // The list box that holds the lines; set once it exists, before any other call.
    void Attach(win::HWND list) {
        list_ = list;
        blankWidth_ = -1;
    }
    win::HWND List() const { return list_; }

    // Where the next line is written. A full Tape does not stop the count: later lines name
    // an index past its end, and writing them changes nothing.
    int TapeCount() const { return count_; }
    bool TapeBrowsing() const { return browsing_; }
    // The selected line while browsing; it may stand on TapeCount, one past the last line.
    int TapeCursor() const { return cursor_; }
    // The file the Tape was last opened from or saved to, and its name: empty on a new Tape.
    const std::string& TapeTitle() const { return title_; }
    const std::string& TapePath() const { return path_; }
    void SetFile(std::string path, std::string title);
    // A Tape that holds only part of its file (the file had more lines than the Tape has room
    // for) does not belong to that file: saving it there would cut the file.
    bool LoadedInPart() const { return loadedInPart_; }
    void SetLoadedInPart(bool inPart) { loadedInPart_ = inPart; }
    // The Tape's file as it stood on the disk when the Tape last read or wrote it (which file,
    // its size, its last write), so that a Save can tell another program's changes; none when
    // not known. SetFile and NewTape forget it.
    const std::optional<win::BY_HANDLE_FILE_INFORMATION>& FileOnDisk() const { return onDisk_; }
    void SetFileOnDisk(std::optional<win::BY_HANDLE_FILE_INFORMATION> onDisk) { onDisk_ = onDisk; }

    // Empties the Tape and lays out a new one; returns the new TapeCount.
    int NewTape();
    // Lays out one line and writes it at TapeCount (replacing what stood there), counts it,
    // and brings it to the bottom of the visible lines.
    void AppendTapeLine(const char* text, char symbol);
    // Replaces every line with the `count` terminated texts at `lines`; the first one the list
    // box has no room for ends the loading. TapeCount becomes the number loaded, and the last
    // lines are brought into view.
    void Load(const char* lines, std::size_t count);
    // The same, a line at a time, for lines that are not side by side: BeginLoad empties the
    // Tape, expecting about `lines` lines of `bytes` characters in all; LoadLine adds the text
    // of `length` characters (text[length] is its terminator) at TapeCount and counts it, and
    // answers false, adding nothing, once the list box has no room; EndLoad brings the last
    // lines into view.
    void BeginLoad(std::size_t lines, std::size_t bytes);
    bool LoadLine(const char* text, std::size_t length);
    // LoadLine for each of `count` texts of at most kTapeLineSize - 1 characters, in one call;
    // false once one found no room (it and the rest are not added).
    bool LoadLines(const char* const* texts, const std::size_t* lengths, std::size_t count);
    void EndLoad();
    // The title line becomes TapeTitle (a Tape too short to have one keeps its lines), and the
    // last lines are brought into view.
    void WriteTitleLine();

    int LineCount() const;
    // The line's bytes; false, `line` empty, for an index with no line.
    bool ReadLine(int index, std::string& line) const;
    // The line's bytes and a terminator into `room` (kTapeLineSize bytes), with one message;
    // returns the length, 0 for an index with no line. For reading every line in turn.
    std::size_t CopyLine(int index, char* room) const;
    // Lines `first` to `end` - 1, each with a line feed, into `room` of `size` bytes: as many
    // whole lines as fit, in one call. Returns the lines copied (0 when none fit, -1 when the
    // lines are not all there) and sets `used` to the bytes written.
    int CopyLines(int first, int end, char* room, std::size_t size, std::size_t& used) const;

    // The keys that browse the Tape (WM_KEYDOWN of the main window). Returns true for a key
    // that is the Tape's; VK_DELETE is not and is left to the calculator.
    bool OnTapeKey(win::WPARAM vk);
    // WM_COMMAND from the list box: a mouse selection starts browsing; a full Tape is reported.
    void OnTapeNotify(win::HWND mainWindow, int code);
    // The New Tape command.
    void NewTapeCommand(win::HWND mainWindow);
    // Clear and Copy: no selection, no browsing.
    void ResetSelection();

  private:
    // Scrolls so that line `index` is the bottom visible line.
    void ScrollToLine(int index);
    void Select(int index);
    // Where a line goes in: every line is cut to kTapeLineSize - 1 characters, so that one
    // always fits the room of CopyLine.
    win::LRESULT Insert(int index, const char* text);

    win::HWND list_{};
    // The width of a blank in the list's font, which is never changed: measured once.
    int blankWidth_ = -1;
    int count_ = 0;
    bool browsing_ = false;
    int cursor_ = 0;
    std::string title_;
    std::string path_;
    bool loadedInPart_ = false;
    std::optional<win::BY_HANDLE_FILE_INFORMATION> onDisk_;
};

// A key pressed while the Tape has the focus is handed to the main window as a key-down.
win::LRESULT OnVKeyToItem(win::HWND mainWindow, win::WPARAM vk);

}  // namespace tape
