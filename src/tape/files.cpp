#include "tape/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tape {

using namespace win;

namespace {

constexpr std::size_t kPieceLength = kTapeLineSize - 1;
constexpr int kVisibleLines = 14;
// A Tape line takes at most 51 bytes of a file (49, a carriage return and a line feed), so
// this much of a file always holds more lines than a Tape can.
constexpr std::size_t kMaxReadBytes = (kMaxTapeLines + 1) * (kPieceLength + 2);
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
constexpr HINSTANCE kInstance{1};

// Copies what fits of the text into a room of `size` bytes, terminator included.
void CopyText(char* out, std::size_t size, std::string_view text) {
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

void ShowOpenFailure(const std::string& title) {
    char text[kTapeLineSize];
    const int loaded = LoadString(kInstance, kOpenFailureId, text, sizeof text);
    CopyText(text + loaded, sizeof text - static_cast<std::size_t>(loaded), title);
    MessageBox(HWND{}, text, nullptr, MB_ICONEXCLAMATION | MB_OK);
}

void ShowSaveFailure(const std::string& title, int error) {
    char first[kTapeLineSize];
    CopyText(first, sizeof first, "Unable to save " + title);
    std::string text = first;
    if (error != 0) text += std::string("\n") + std::strerror(error);
    MessageBox(HWND{}, text.c_str(), nullptr, MB_ICONEXCLAMATION | MB_OK);
}

// BeginBusy until End or the end of the scope, whichever comes first.
class Busy {
  public:
    explicit Busy(HWND window) { BeginBusy(window); }
    ~Busy() { End(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    void End() {
        if (on_) EndBusy();
        on_ = false;
    }

  private:
    bool on_ = true;
};

// The whole file, in large reads, up to `limit` bytes. False on a failed read.
bool ReadAll(HFILE file, std::string& out, std::size_t limit) {
    std::FILE* stream = fdopen(file, "rb");
    if (!stream) {
        ::close(file);
        return false;
    }
    struct stat info {};
    if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        out.reserve(std::min(static_cast<std::size_t>(info.st_size), limit) + 1);
    }
    bool ok = true;
    while (out.size() < limit) {
        const std::size_t old = out.size();
        const std::size_t want = std::min(kChunkBytes, limit - old);
        out.resize(old + want);
        const std::size_t got = std::fread(out.data() + old, 1, want, stream);
        out.resize(old + got);
        if (got < want) {
            ok = std::ferror(stream) == 0;
            break;
        }
    }
    std::fclose(stream);
    return ok;
}

bool ReadLine(HWND tape, int index, std::string& line) {
    const LRESULT length = SendMessage(tape, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) {
        line.clear();
        return false;
    }
    line.resize(static_cast<std::size_t>(length) + 1);
    SendMessage(tape, LB_GETTEXT, static_cast<WPARAM>(index), line.data());
    line.resize(static_cast<std::size_t>(length));
    return true;
}

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A file written whole or not at all. The new text goes to a fresh file in the target's
// directory; Commit puts it in the target's place once every byte is on the disk, and any
// failure before that leaves the target as it was and removes the fresh file.
class Replacement {
  public:
    Replacement() = default;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement() { Discard(); }

    // False, with the reason in Error(), when the fresh file cannot be made, or when the
    // target exists but is no file that may be written: a read-only file is not replaced
    // behind its owner's back (its mode bits are asked too, as root may write anything).
    bool Create(const std::string& target) {
        target_ = target;
        // Saving through a link replaces the file it names, not the link.
        struct stat info {};
        if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            if (char* real = realpath(target.c_str(), nullptr)) {
                target_ = real;
                std::free(real);
            }
        }
        mode_t mode = 0666 & ~CurrentUmask();
        if (stat(target_.c_str(), &info) == 0) {
            if (!S_ISREG(info.st_mode)) return Fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
            if (access(target_.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0) {
                return Fail(EACCES);
            }
            mode = info.st_mode & 07777;
        } else if (errno != ENOENT) {
            return Fail(errno);
        }
        const std::size_t slash = target_.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : target_.substr(0, slash);
        temp_ = dir + "/.hourmill-XXXXXX";  // dir is empty for the root directory
        const int fd = mkostemp(temp_.data(), O_CLOEXEC);
        if (fd < 0) {
            temp_.clear();
            return Fail(errno);
        }
        fchmod(fd, mode);
        stream_ = fdopen(fd, "wb");
        if (!stream_) {
            const int error = errno;
            ::close(fd);
            return Fail(error);
        }
        std::setvbuf(stream_, nullptr, _IOFBF, kChunkBytes);
        return true;
    }

    // The line and its line feed; nothing more once a write has failed.
    void WriteLine(std::string_view line) {
        if (error_ != 0) return;
        if (std::fwrite(line.data(), 1, line.size(), stream_) != line.size() ||
            std::fputc('\n', stream_) == EOF) {
            Fail(errno != 0 ? errno : EIO);
        }
    }
    bool Ok() const { return error_ == 0; }
    int Error() const { return error_; }

    bool Commit() {
        if (error_ != 0) return false;
        if (std::fflush(stream_) != 0) return Fail(errno);
        if (fsync(fileno(stream_)) != 0) return Fail(errno);
        const int closed = std::fclose(stream_);
        stream_ = nullptr;
        if (closed != 0) return Fail(errno);
        if (std::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(errno);
        temp_.clear();
        SyncDirectory();
        return true;
    }

  private:
    bool Fail(int error) {
        if (error_ == 0) error_ = error != 0 ? error : EIO;
        Discard();
        return false;
    }
    void Discard() {
        if (stream_) std::fclose(stream_);
        stream_ = nullptr;
        if (!temp_.empty()) ::unlink(temp_.c_str());
        temp_.clear();
    }
    // So that the new name survives a crash as well as the new bytes; the save has already
    // happened, so a directory that cannot be synced changes nothing.
    void SyncDirectory() const {
        const std::size_t slash = target_.rfind('/');
        const std::string dir =
            slash == std::string::npos ? "." : (slash == 0 ? "/" : target_.substr(0, slash));
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        fsync(fd);
        ::close(fd);
    }

    std::string target_;
    std::string temp_;
    std::FILE* stream_ = nullptr;
    int error_ = 0;
};

void SetTop(HWND tape, int count) {
    SendMessage(tape, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(count - (kVisibleLines - 1), 0)),
                0);
}

}  // namespace

int LoadFilterText(char* buffer, int size, UINT id) {
    const int loaded = LoadString(kInstance, id, buffer, size);
    if (loaded <= 0) return 0;
    const char separator = buffer[loaded - 1];
    std::replace(buffer, buffer + loaded, separator, '\0');
    return loaded;
}

void BeginBusy(HWND window) {
    SetCapture(window);
    SetCursor(LoadCursor(HINSTANCE{}, IDC_WAIT));
}

void EndBusy() {
    SetCursor(LoadCursor(HINSTANCE{}, IDC_ARROW));
    ReleaseCapture();
}

void StripLineEnd(char* text) {
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == '\r' || *p == '\n') *p = '\0';
    }
}

int ChooseFile(HWND owner, char* path, char* title, UINT filterId, bool save) {
    char filter[kPathSize];
    char extension[6];
    LoadFilterText(filter, sizeof filter, filterId);
    LoadFilterText(extension, sizeof extension, filterId + 1);
    char localPath[kPathSize] = "";
    char localTitle[kTitleSize] = "";
    if (save) {
        CopyText(localPath, sizeof localPath, path);
        CopyText(localTitle, sizeof localTitle, title);
    }
    OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = kInstance;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = localPath;
    ofn.nMaxFile = sizeof localPath;
    ofn.lpstrFileTitle = localTitle;
    ofn.nMaxFileTitle = sizeof localTitle;
    ofn.lpstrDefExt = extension;
    ofn.Flags = save ? OFN_NOREADONLYRETURN | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY
                     : OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!(save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn))) return 0;
    CopyText(path, kPathSize, localPath);
    CopyText(title, kTitleSize, localTitle);
    return 1;
}

std::size_t SplitTapeFile(std::string_view bytes, std::size_t maxLines, std::string& lines) {
    lines.clear();
    lines.reserve(bytes.size() + bytes.size() / 8 + 64);
    std::size_t count = 0;
    // False once the Tape could not hold another line.
    const auto add = [&](std::string_view piece) {
        piece = piece.substr(0, piece.find('\r'));
        const std::size_t start = lines.size();
        lines.append(piece);
        std::replace(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.end(), '\0', ' ');
        lines.push_back('\0');
        return ++count <= maxLines;
    };
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t pos = 0;
    while (pos < size) {
        const auto* feed = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
        const std::size_t end = feed ? static_cast<std::size_t>(feed - data) : size;
        std::size_t textEnd = end;
        if (textEnd > pos && data[textEnd - 1] == '\r') --textEnd;
        const std::string_view text(data + pos, textEnd - pos);
        pos = feed ? end + 1 : size;
        if (text.empty()) {
            if (!add(text)) break;
            continue;
        }
        bool room = true;
        for (std::size_t offset = 0; room && offset < text.size(); offset += kPieceLength) {
            room = add(text.substr(offset, kPieceLength));
        }
        // The line feed after a whole number of pieces is read as a piece of its own.
        if (room && feed && text.size() % kPieceLength == 0) room = add({});
        if (!room) break;
    }
    return count;
}

namespace {

// The Tape's file dialog, in the rooms the dialog fills; a confirmed name replaces TapePath and
// TapeTitle even when the file then cannot be opened.
bool ChooseTapeFile(HWND mainWindow, TapeState& state, bool save) {
    char path[kPathSize];
    char title[kTitleSize];
    CopyText(path, sizeof path, state.path);
    CopyText(title, sizeof title, state.title);
    if (!ChooseFile(mainWindow, path, title, kTapeFilterId, save)) return false;
    state.path = path;
    state.title = title;
    return true;
}

}  // namespace

void OpenTapeCommand(HWND mainWindow, HWND tape, TapeState& state) {
    if (!ChooseTapeFile(mainWindow, state, false)) return;

    OFSTRUCT of;
    const HFILE file = OpenFile(state.path.c_str(), &of, OF_READ);
    if (file == HFILE_ERROR) {
        ShowOpenFailure(state.title);
        return;
    }
    // The whole file is read before the Tape is touched, so a failed read loses nothing.
    std::string lines;
    std::size_t count = 0;
    {
        Busy busy(mainWindow);
        std::string bytes;
        if (!ReadAll(file, bytes, kMaxReadBytes)) {
            busy.End();
            ShowOpenFailure(state.title);
            return;
        }
        count = SplitTapeFile(bytes, kMaxTapeLines, lines);
    }
    // Filling the Tape may bring up "Tape is full", which must get the mouse: the busy cursor
    // and the capture are gone by then. The first line that finds no room ends the loading,
    // so the message comes once.
    SendMessage(tape, LB_RESETCONTENT, 0, 0);
    state.count = 0;
    const char* line = lines.data();
    for (std::size_t i = 0; i < count; ++i) {
        if (SendMessage(tape, LB_INSERTSTRING, static_cast<WPARAM>(state.count), line) < 0) break;
        ++state.count;
        line += std::strlen(line) + 1;
    }
    SetTop(tape, state.count);
}

void SaveTapeCommand(HWND mainWindow, HWND tape, TapeState& state, bool saveAs) {
    std::string titleLine;
    const bool hasTitleLine = ReadLine(tape, kTitleIndex, titleLine);
    if (saveAs || !hasTitleLine || titleLine != state.title || state.path.empty()) {
        if (!ChooseTapeFile(mainWindow, state, true)) return;
    }

    Replacement file;
    if (!file.Create(state.path)) {
        ShowOpenFailure(state.title);
        return;
    }
    const int count = SendMessage(tape, LB_GETCOUNT, 0, 0);
    bool saved = false;
    {
        Busy busy(mainWindow);
        // The file gets the new title line; the Tape gets it only once the file is saved.
        std::string line;
        for (int i = 0; i < count && file.Ok(); ++i) {
            if (i == kTitleIndex) {
                file.WriteLine(state.title);
            } else {
                ReadLine(tape, i, line);
                file.WriteLine(line);
            }
        }
        if (count == kTitleIndex) file.WriteLine(state.title);
        saved = file.Commit();
    }
    if (!saved) {
        ShowSaveFailure(state.title, file.Error());
        return;
    }
    // The old title line goes first, so that a full Tape still has room for the new one.
    if (count >= kTitleIndex) {
        SendMessage(tape, LB_DELETESTRING, kTitleIndex, 0);
        SendMessage(tape, LB_INSERTSTRING, kTitleIndex, state.title.c_str());
    }
    SetTop(tape, SendMessage(tape, LB_GETCOUNT, 0, 0));
}

}  // namespace tape
