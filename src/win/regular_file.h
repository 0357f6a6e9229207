// Opening and reading the files the program reads (Tape files, zone lists, the settings file)
// so that nothing can make it wait: a named pipe, a terminal or a device named as a file is
// refused at once instead of holding up the one thread for good. Everything the program reads
// is a plain file; anything else is no file of ours.
#pragma once

#include <cstddef>
#include <string>

#include "win/win.h"

namespace win {

// The descriptor of `path` opened for reading (close-on-exec, blocking reads), or -1 with
// errno set. The open itself never waits (it does not wait for a pipe's writer or a device),
// and what is not a regular file is refused: EISDIR for a folder, EINVAL for the rest.
int OpenRegularFileForReading(const std::string& path);

// The same for any mode: `flags` as open(2) takes them (O_CREAT makes the file with 0666 less
// the umask). A named pipe opened for writing is refused as well, whether or not it has a reader.
int OpenRegularFile(const std::string& path, int flags);

// One read(2) of a descriptor, made again when a signal breaks into it: the only such loop.
long ReadRetrying(int fd, void* into, std::size_t count);

// OpenFile's open of one path, on the platform's own handles: `path` opened as `style` says
// (OF_READ, OF_WRITE, OF_READWRITE, OF_CREATE), refused at once unless it is a regular file;
// HFILE_ERROR with the errno in `error` on failure.
HFILE OpenRegularHandle(const std::string& path, UINT style, int& error);

enum class ReadStatus {
    Ok,
    Missing,   // no such file (or no such folder on the way)
    TooLarge,  // more than the limit: nothing of it was kept
    Failed,    // anything else, errno set: not a regular file, no permission, a read error
};

// The whole of the regular file `path` into `out`, if it holds at most `limit` bytes. A file
// past the limit is not read at all (its size says so), so a huge file costs nothing.
ReadStatus ReadRegularFile(const std::string& path, std::size_t limit, std::string& out);

}  // namespace win
