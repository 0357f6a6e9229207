// A file written whole or not at all: the settings file and the Tape files are saved through
// it, so that a crash or a full disk leaves either the old file or the new one, never half of
// one. The new text goes to a fresh file beside the target; Commit puts it in the target's
// place once every byte is on the disk, and any failure before that leaves the target as it
// was and removes the fresh file. Where the file system allows, the fresh file has no name
// until Commit links it in and renames it over the target at once, so that a process killed
// in the middle of a save leaves nothing behind; elsewhere it is a hidden file beside the
// target, removed on every path but a kill.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace win {

class FileReplacement {
  public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    // False, with the reason in Error(), when the fresh file cannot be made, or when the
    // target exists but is no file that may be written: a read-only file is not replaced
    // behind its owner's back (its mode bits are asked too, as root may write anything).
    // Saving through a symbolic link replaces the file it names and keeps the link; a link
    // that names nothing is refused.
    bool Create(const std::string& target);

    // Appends the bytes; nothing more once a write has failed.
    void Write(std::string_view bytes);
    void WriteLine(std::string_view line) {
        Write(line);
        Write("\n");
    }
    bool Ok() const { return error_ == 0; }
    // The errno of the first failure, 0 while there is none.
    int Error() const { return error_; }

    // Puts the new file in the target's place; false, the target untouched, on any failure.
    bool Commit();

  private:
    bool Fail(int error);
    void Discard();

    std::string target_;
    std::string temp_;  // the fresh file's name, while it has one
    bool unnamed_ = false;
    std::FILE* stream_ = nullptr;
    int error_ = 0;
};

// The whole of `contents` as the new file at `path`, by way of a FileReplacement.
bool ReplaceFile(const std::string& path, std::string_view contents);

}  // namespace win
