// Tape files (.TAP): loading and saving the Tape. A .TAP file is one Tape line per text line,
// each followed by a single line feed, in the Windows character set, bytes as they are. Saving
// never puts the old file at risk: the new one is written beside it and takes its place only
// when all of it is on the disk.
#pragma once

#include <cstddef>
#include <string>

#include "files/dialogs.h"
#include "tape_text/file_lines.h"
#include "tape/tape.h"
#include "win/win.h"

namespace tape {

// A Tape holds no more lines than this; reading a file stops once it has more.
constexpr std::size_t kMaxTapeLines = 1'000'000;

// The File menu's Open Tape, Save Tape (saveAs false) and Save Tape As commands. A file that
// fails to open leaves the Tape and the file it belongs to as they were; a Tape loaded only in
// part makes Save Tape ask for a name, so that its file is not cut to what was loaded.
void OpenTapeCommand(win::HWND mainWindow, Tape& tape);
// Open Tape without the dialog, on a file named elsewhere (the command line): `path` and its
// file name `title` (room files::kTitleSize) become TapePath and TapeTitle once the file is
// loaded, as a confirmed dialog's do; a path longer than TapePath holds gives the open failure
// message.
void OpenTapeFile(win::HWND mainWindow, Tape& tape, const std::string& path,
                  const std::string& title);
// Starts reading the file at `path` on a thread of its own, for the OpenTapeFile of the same
// path that comes next: a Tape named on the command line is read while the program starts.
// What that open shows and loads is the same as without it.
void ReadAheadTapeFile(const std::string& path);
// The rest of Open Tape once a file is chosen: its lines replace the Tape's and the Tape
// belongs to it, or the open failure message is shown and the Tape and its file are left as
// they were.
void LoadTapeFile(win::HWND mainWindow, Tape& tape, const std::string& path,
                  const std::string& title);
void SaveTapeCommand(win::HWND mainWindow, Tape& tape, bool saveAs);

}  // namespace tape
