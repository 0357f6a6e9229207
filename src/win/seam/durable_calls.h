// The calls by which a file replacement (FileReplacement::Commit, on POSIX) makes the new
// file last through a crash, in the order it makes them: the fresh file's bytes to the disk,
// its name in the target's place, then the folder that holds the name. They are the system's
// own; a check of that order puts calls of its own in their place and the system's back after.
#pragma once

namespace win::seam {

struct DurableCalls {
    int (*sync)(int fd);                              // fsync
    int (*rename)(const char* from, const char* to);  // rename
};

// The calls in use, which may be replaced.
DurableCalls& ReplacementDurableCalls();
// The system's own.
DurableCalls SystemDurableCalls();

}  // namespace win::seam
