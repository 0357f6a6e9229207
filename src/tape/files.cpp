#include "tape/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/text.h"
#include "win/file_replacement.h"

namespace tape {

using namespace win;

namespace {

constexpr std::size_t kPieceLength = kTapeLineSize - 1;
// A Tape line takes at most 51 bytes of a file (49, a carriage return and a line feed), so
// this much of a file always holds more lines than a Tape can.
constexpr std::size_t kMaxReadBytes = (kMaxTapeLines + 1) * (kPieceLength + 2);
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
constexpr HINSTANCE kInstance{1};

void ShowOpenFailure(const std::string& title) {
    char text[kTapeLineSize];
    const int loaded = LoadString(kInstance, kOpenFailureId, text, sizeof text);
    resources::CopyText(text + loaded, sizeof text - static_cast<std::size_t>(loaded), title);
    MessageBox(HWND{}, text, nullptr, MB_ICONEXCLAMATION | MB_OK);
}

void ShowSaveFailure(const std::string& title, int error) {
    char first[kTapeLineSize];
    resources::CopyText(first, sizeof first, "Unable to save " + title);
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
        resources::CopyText(localPath, sizeof localPath, path);
        resources::CopyText(localTitle, sizeof localTitle, title);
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
    resources::CopyText(path, kPathSize, localPath);
    resources::CopyText(title, kTitleSize, localTitle);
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
bool ChooseTapeFile(HWND mainWindow, Tape& tape, bool save) {
    char path[kPathSize];
    char title[kTitleSize];
    resources::CopyText(path, sizeof path, tape.TapePath());
    resources::CopyText(title, sizeof title, tape.TapeTitle());
    if (!ChooseFile(mainWindow, path, title, kTapeFilterId, save)) return false;
    tape.SetFile(path, title);
    return true;
}

}  // namespace

void OpenTapeCommand(HWND mainWindow, Tape& tape) {
    if (!ChooseTapeFile(mainWindow, tape, false)) return;

    OFSTRUCT of;
    const HFILE file = OpenFile(tape.TapePath().c_str(), &of, OF_READ);
    if (file == HFILE_ERROR) {
        ShowOpenFailure(tape.TapeTitle());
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
            ShowOpenFailure(tape.TapeTitle());
            return;
        }
        count = SplitTapeFile(bytes, kMaxTapeLines, lines);
    }
    // Filling the Tape may bring up "Tape is full", which must get the mouse: the busy cursor
    // and the capture are gone by then. The first line that finds no room ends the loading,
    // so the message comes once.
    tape.Load(lines.data(), count);
}

void SaveTapeCommand(HWND mainWindow, Tape& tape, bool saveAs) {
    std::string titleLine;
    const bool hasTitleLine = tape.ReadLine(kTitleIndex, titleLine);
    if (saveAs || !hasTitleLine || titleLine != tape.TapeTitle() || tape.TapePath().empty()) {
        if (!ChooseTapeFile(mainWindow, tape, true)) return;
    }

    FileReplacement file;
    if (!file.Create(tape.TapePath())) {
        ShowOpenFailure(tape.TapeTitle());
        return;
    }
    const int count = tape.LineCount();
    bool saved = false;
    {
        Busy busy(mainWindow);
        // The file gets the new title line; the Tape gets it only once the file is saved.
        std::string line;
        for (int i = 0; i < count && file.Ok(); ++i) {
            if (i == kTitleIndex) {
                file.WriteLine(tape.TapeTitle());
            } else {
                tape.ReadLine(i, line);
                file.WriteLine(line);
            }
        }
        if (count == kTitleIndex) file.WriteLine(tape.TapeTitle());
        saved = file.Commit();
    }
    if (!saved) {
        ShowSaveFailure(tape.TapeTitle(), file.Error());
        return;
    }
    tape.WriteTitleLine();
}

}  // namespace tape
