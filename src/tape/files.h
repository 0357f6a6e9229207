// Tape files (.TAP) and the small file operations that the zone list shares: the common file
// dialogs, filter texts from the string table, the busy cursor and line ends. A .TAP file is
// one Tape line per text line, each followed by a single line feed, in the Windows character
// set, bytes as they are. Saving never puts the old file at risk: the new one is written
// beside it and takes its place only when all of it is on the disk.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "tape/file_lines.h"
#include "tape/tape.h"
#include "win/win.h"

namespace tape {

// Rooms of TapePath and TapeTitle, terminators included.
constexpr std::size_t kPathSize = 256;
constexpr std::size_t kTitleSize = 40;
// String ids of the tape file dialogs' filter; its default extension has the next id.
constexpr win::UINT kTapeFilterId = 5;
// The start of the message for a file that cannot be opened or created.
constexpr win::UINT kOpenFailureId = 7;
// A Tape holds no more lines than this; reading a file stops once it has more.
constexpr std::size_t kMaxTapeLines = 1'000'000;

// Shows the Open (save false) or Save As (save true) dialog with the filter of string
// `filterId`. `path` (room kPathSize) and `title` (room kTitleSize) are the caller's: a Save
// As dialog opens on them, and on OK they receive the chosen path and its file name. Returns
// 0, buffers untouched, when the person cancels.
int ChooseFile(win::HWND owner, char* path, char* title, win::UINT filterId, bool save);

// Loads string `id` into `buffer` (at most size - 1 characters) and turns every occurrence of
// its last character into a terminator: "Tape (*.TAP)|*.TAP|" becomes the description, the
// pattern and an empty text. Returns the number of characters loaded.
int LoadFilterText(char* buffer, int size, win::UINT id);

// The hourglass and the mouse captured for `window` while files are read or written.
void BeginBusy(win::HWND window);
void EndBusy();

// Ends the text at its first carriage return or line feed.
void StripLineEnd(char* text);

// A file's bytes, read once into a buffer that is not cleared first, and its line feeds.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::size_t lineFeeds = 0;
    bool whole = false;  // the end of the file was reached within the limit
};
// The whole file, up to `limit` bytes, and the file closed. A regular file is read straight
// into a buffer of its size; one that grows meanwhile, or whose size is not known, moves to a
// larger buffer as often as it needs. The line feeds are counted as the bytes come in, while
// they are at hand. False on a failed read.
bool ReadAll(win::HFILE file, FileBytes& out, std::size_t limit);

// The File menu's Open Tape, Save Tape (saveAs false) and Save Tape As commands. A file that
// fails to open leaves the Tape and the file it belongs to as they were; a Tape loaded only in
// part makes Save Tape ask for a name, so that its file is not cut to what was loaded.
void OpenTapeCommand(win::HWND mainWindow, Tape& tape);
// Open Tape without the dialog, on a file named elsewhere (the command line): `path` and its
// file name `title` (room kTitleSize) become TapePath and TapeTitle once the file is loaded,
// as a confirmed dialog's do; a path longer than TapePath holds gives the open failure
// message.
void OpenTapeFile(win::HWND mainWindow, Tape& tape, const std::string& path,
                  const std::string& title);
// The rest of Open Tape once a file is chosen: its lines replace the Tape's and the Tape
// belongs to it, or the open failure message is shown and the Tape and its file are left as
// they were.
void LoadTapeFile(win::HWND mainWindow, Tape& tape, const std::string& path,
                  const std::string& title);
void SaveTapeCommand(win::HWND mainWindow, Tape& tape, bool saveAs);

}  // namespace tape
