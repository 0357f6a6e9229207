// The common file dialogs as the Tape and the zone lists ask them, with their filters from the
// string table.
#pragma once

#include <cstddef>

#include "win/win.h"

namespace files {

// Rooms of a file's path and of its file name (the Tape's TapePath and TapeTitle), terminators
// included.
constexpr std::size_t kPathSize = 256;
constexpr std::size_t kTitleSize = 40;

// Shows the Open (save false) or Save As (save true) dialog with the filter of string
// `filterId` and the default extension of the next string. `path` (room kPathSize) and
// `title` (room kTitleSize) are the caller's: a Save As dialog opens on them, an Open dialog
// in the folder of `path`, and on OK they receive the chosen path and its file name. Returns
// 0, buffers untouched, when the person cancels.
int ChooseFile(win::HWND owner, char* path, char* title, win::UINT filterId, bool save);

// Loads string `id` into `buffer` (at most size - 1 characters) and turns every occurrence of
// its last character into a terminator: "Tape (*.TAP)|*.TAP|" becomes the description, the
// pattern and an empty text. Returns the number of characters loaded.
int LoadFilterText(char* buffer, int size, win::UINT id);

}  // namespace files
