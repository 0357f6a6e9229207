#include "tape/files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "files/busy.h"
#include "files/dialogs.h"
#include "files/messages.h"
#include "files/read.h"
#include "frame/strings.h"
#include "ids/commands.h"
#include "text/rules.h"

namespace tape {

using namespace win;

namespace {

constexpr std::size_t kPieceLength = kTapeLineSize - 1;
// A Tape line takes at most 51 bytes of a file (49, a carriage return and a line feed), so
// this much of a file always holds more lines than a Tape can.
constexpr std::size_t kMaxReadBytes = (kMaxTapeLines + 1) * (kPieceLength + 2);
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
using files::kPathSize;
using files::kTitleSize;

// The open failure message is cut to a Tape line.
void ShowOpenFailure(const std::string& title) {
    files::ShowOpenFailure(title, kTapeLineSize);
}

void ShowSaveFailure(const std::string& title, int error) {
    char first[kTapeLineSize];
    text::CopyText(first, sizeof first, app::LoadText(ids::kStrSaveFailure) + title);
    std::string text = first;
    if (error != 0) text += std::string("\n") + std::strerror(error);
    MessageBox(HWND{}, text.c_str(), nullptr, MB_ICONEXCLAMATION | MB_OK);
}

// What opening and reading a Tape file found.
struct TapeRead {
    bool opened = false;
    bool known = false;  // onDisk holds the file's state
    BY_HANDLE_FILE_INFORMATION onDisk{};
    bool read = false;
    files::FileBytes bytes;
};

// Opens and reads the file at `path`, with the hourglass for `busyWindow` while it reads (none
// for no window).
void ReadTapeFile(const std::string& path, HWND busyWindow, TapeRead& out) {
    OFSTRUCT of;
    const HFILE file = OpenFile(path.c_str(), &of, OF_READ);
    if (file == HFILE_ERROR) return;
    out.opened = true;
    // Taken before the read: a file that grows meanwhile counts as changed.
    out.known = GetFileInformationByHandle(file, &out.onDisk);
    std::optional<files::Busy> busy;
    if (busyWindow != HWND{}) busy.emplace(busyWindow);
    out.read = files::ReadAll(file, out.bytes, kMaxReadBytes);
}

// A Tape file read on a thread of its own while the program starts.
struct ReadAhead {
    std::string path;
    std::thread reader;
    TapeRead found;

    ~ReadAhead() {
        if (reader.joinable()) reader.join();
    }
};

std::unique_ptr<ReadAhead>& PendingReadAhead() {
    static std::unique_ptr<ReadAhead> pending;
    return pending;
}

// The read ahead of `path`, once it is done, or none.
std::unique_ptr<ReadAhead> TakeReadAhead(HWND mainWindow, const std::string& path) {
    std::unique_ptr<ReadAhead>& pending = PendingReadAhead();
    if (!pending || pending->path != path) return nullptr;
    std::unique_ptr<ReadAhead> ahead = std::move(pending);
    {
        files::Busy busy(mainWindow);
        ahead->reader.join();
    }
    // A file that was not there yet is looked for again, as any open would.
    if (!ahead->found.opened) return nullptr;
    return ahead;
}

// Hands the pieces of a file to the Tape as terminated texts. A piece shorter than 49 that
// does not end the bytes is followed by a byte no later piece needs (its line end, or the
// text after a carriage return), which becomes its terminator for good; any other piece is
// copied out. The texts go in a batch at a time, their terminators all written first, so that
// reading a text never waits for the write that ended it.
class TapeLoader {
  public:
    TapeLoader(Tape& tape, const char* end) : tape_(tape), end_(end) {}

    bool Add(char* text, std::size_t length) {
        if (length == 0) return Batch("", 0);
        if (length < kPieceLength && text + length < end_) {
            text[length] = '\0';
            return Batch(text, length);
        }
        if (!Flush()) return false;
        char own[kTapeLineSize];
        std::memcpy(own, text, length);
        own[length] = '\0';
        return tape_.LoadLine(own, length);
    }
    // False when the Tape had no room for one of them: that one and the rest are not added.
    bool Flush() { return tape_.LoadLines(texts_, lengths_, std::exchange(count_, 0)); }

  private:
    static constexpr std::size_t kBatch = 512;

    bool Batch(const char* text, std::size_t length) {
        texts_[count_] = text;
        lengths_[count_] = length;
        return ++count_ < kBatch || Flush();
    }

    Tape& tape_;
    const char* const end_;
    const char* texts_[kBatch];
    std::size_t lengths_[kBatch];
    std::size_t count_ = 0;
};

struct TapeFile {
    std::string path;
    std::string title;
};

// The Tape's file dialog, opening on `file` and filling it on OK.
bool ChooseTapeFile(HWND mainWindow, TapeFile& file, bool save) {
    char path[kPathSize];
    char title[kTitleSize];
    text::CopyText(path, sizeof path, file.path);
    text::CopyText(title, sizeof title, file.title);
    if (!files::ChooseFile(mainWindow, path, title, ids::kStrTapeFilter, save)) return false;
    file = {path, title};
    return true;
}

// How the file at `path` stands on the disk now; none when it cannot be opened.
std::optional<BY_HANDLE_FILE_INFORMATION> FileOnDisk(const std::string& path) {
    OFSTRUCT of;
    const HFILE file = OpenFile(path.c_str(), &of, OF_READ);
    if (file == HFILE_ERROR) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(file, &info);
    _lclose(file);
    if (!known) return std::nullopt;
    return info;
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow &&
           a.nFileSizeHigh == b.nFileSizeHigh && a.nFileSizeLow == b.nFileSizeLow &&
           a.ftLastWriteTime.dwHighDateTime == b.ftLastWriteTime.dwHighDateTime &&
           a.ftLastWriteTime.dwLowDateTime == b.ftLastWriteTime.dwLowDateTime;
}

// Whether Save may write over the Tape's file: another program (another copy of this one) may
// have written it since the Tape read or wrote it, and then the person is asked first, as
// editors do. A file that is gone, or was never known, has nothing to lose.
bool MayReplace(HWND mainWindow, const Tape& tape) {
    const std::optional<BY_HANDLE_FILE_INFORMATION>& known = tape.FileOnDisk();
    if (!known) return true;
    const std::optional<BY_HANDLE_FILE_INFORMATION> now = FileOnDisk(tape.TapePath());
    if (!now || SameFile(*known, *now)) return true;
    const std::string text = app::FormatText(ids::kStrReplaceQuestion, tape.TapeTitle().c_str());
    return MessageBox(mainWindow, text.c_str(), app::LoadText(ids::kStrSaveCaption).c_str(),
                      MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

}  // namespace

void OpenTapeCommand(HWND mainWindow, Tape& tape) {
    TapeFile chosen{tape.TapePath(), tape.TapeTitle()};
    if (!ChooseTapeFile(mainWindow, chosen, false)) return;
    LoadTapeFile(mainWindow, tape, chosen.path, chosen.title);
}

void OpenTapeFile(HWND mainWindow, Tape& tape, const std::string& path, const std::string& title) {
    // A path TapePath has no room for is refused before it could become the Tape's file.
    if (path.size() >= kPathSize) {
        ShowOpenFailure(title);
        return;
    }
    LoadTapeFile(mainWindow, tape, path, title);
}

void ReadAheadTapeFile(const std::string& path) {
    // OpenTapeFile refuses such a path unread.
    if (path.size() >= kPathSize) return;
    auto ahead = std::make_unique<ReadAhead>();
    ahead->path = path;
    ReadAhead* const a = ahead.get();
    try {
        a->reader = std::thread([a] {
            // Out of memory here is a read that failed, not the end of the program.
            try {
                ReadTapeFile(a->path, HWND{}, a->found);
            } catch (const std::bad_alloc&) {
                a->found.read = false;
            }
        });
    } catch (const std::system_error&) {
        // With no thread the file is read when it is loaded, as any other.
        return;
    }
    PendingReadAhead() = std::move(ahead);
}

void LoadTapeFile(HWND mainWindow, Tape& tape, const std::string& path, const std::string& title) {
    // The Tape goes on belonging to its file until another one is loaded in its place: a name
    // that fails to open is not where the next Save writes.
    // The whole file is read before the Tape is touched, so a failed read loses nothing.
    TapeRead file;
    if (std::unique_ptr<ReadAhead> ahead = TakeReadAhead(mainWindow, path)) {
        file = std::move(ahead->found);
    } else {
        ReadTapeFile(path, mainWindow, file);
    }
    if (!file.opened || !file.read) {
        ShowOpenFailure(title);
        return;
    }
    const files::FileBytes& bytes = file.bytes;
    // About one Tape line a line feed: the list box takes room for all of them at once.
    const std::size_t lines = std::min(bytes.lineFeeds + 1, kMaxTapeLines + 1);
    // Filling the Tape may bring up "Tape is full", which must get the mouse: the busy cursor
    // and the capture are gone by then. The first line that finds no room ends the loading,
    // so the message comes once.
    tape.BeginLoad(lines, bytes.size);
    TapeLoader loader(tape, bytes.data.get() + bytes.size);
    const std::size_t found =
        SplitTapeFile(bytes.data.get(), bytes.size, kMaxTapeLines,
                      [&](char* text, std::size_t length) { return loader.Add(text, length); });
    loader.Flush();
    tape.EndLoad();
    tape.SetFile(path, title);
    if (file.known) tape.SetFileOnDisk(file.onDisk);
    // Lines are left out when the read stopped short of the end, when the split stopped past
    // the Tape's limit, or when the list box ran out of room.
    tape.SetLoadedInPart(!bytes.whole || found > kMaxTapeLines ||
                         static_cast<std::size_t>(tape.TapeCount()) < found);
}

void SaveTapeCommand(HWND mainWindow, Tape& tape, bool saveAs) {
    std::string titleLine;
    const bool hasTitleLine = tape.ReadLine(kTitleIndex, titleLine);
    if (saveAs || tape.LoadedInPart() || !hasTitleLine || titleLine != tape.TapeTitle() ||
        tape.TapePath().empty()) {
        TapeFile chosen{tape.TapePath(), tape.TapeTitle()};
        if (!ChooseTapeFile(mainWindow, chosen, true)) return;
        // A confirmed name is the Tape's even when the save then fails.
        tape.SetFile(std::move(chosen.path), std::move(chosen.title));
    } else if (!MayReplace(mainWindow, tape)) {
        return;
    }

    FileReplacement file;
    if (!file.Create(tape.TapePath())) {
        if (saveAs) {
            ShowOpenFailure(tape.TapeTitle());
        } else {
            ShowSaveFailure(tape.TapeTitle(), file.Error());
        }
        return;
    }
    const int count = tape.LineCount();
    bool saved = false;
    {
        files::Busy busy(mainWindow);
        // The lines go out through one buffer in large writes. The file gets the new title
        // line; the Tape gets it only once the file is saved.
        const auto buffer = std::make_unique_for_overwrite<char[]>(kChunkBytes);
        std::size_t used = 0;
        const auto writeLine = [&](const auto& fill) {
            if (kChunkBytes - used < kTapeLineSize + 1) {
                file.Write({buffer.get(), used});
                used = 0;
            }
            used += fill(buffer.get() + used);
            buffer[used++] = '\n';
        };
        const auto title = [&](char* room) {
            return text::CopyText(room, kTapeLineSize, tape.TapeTitle());
        };
        // The Tape's lines from `from` to `to` - 1, a buffer's worth in each call.
        const auto writeLines = [&](int from, int to) {
            while (from < to && file.Ok()) {
                std::size_t added = 0;
                const int copied =
                    tape.CopyLines(from, to, buffer.get() + used, kChunkBytes - used, added);
                used += added;
                if (copied > 0) {
                    from += copied;
                } else if (used == 0) {
                    // A line that does not come in bulk goes as a read of it alone gives it.
                    writeLine([&](char* room) { return tape.CopyLine(from, room); });
                    ++from;
                }
                if (from < to) {
                    file.Write({buffer.get(), used});
                    used = 0;
                }
            }
        };
        writeLines(0, std::min(count, kTitleIndex));
        if (count >= kTitleIndex && file.Ok()) writeLine(title);
        writeLines(kTitleIndex + 1, count);
        file.Write({buffer.get(), used});
        saved = file.Commit();
    }
    if (!saved) {
        ShowSaveFailure(tape.TapeTitle(), file.Error());
        return;
    }
    tape.SetLoadedInPart(false);
    tape.SetFileOnDisk(FileOnDisk(tape.TapePath()));
    tape.WriteTitleLine();
}

}  // namespace tape
