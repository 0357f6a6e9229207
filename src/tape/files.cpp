#include "tape/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/rules.h"
#include "win/file_replacement.h"
#include "win/paths.h"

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
    text::CopyText(text + loaded, sizeof text - static_cast<std::size_t>(loaded), title);
    MessageBox(HWND{}, text, nullptr, MB_ICONEXCLAMATION | MB_OK);
}

void ShowSaveFailure(const std::string& title, int error) {
    char first[kTapeLineSize];
    text::CopyText(first, sizeof first, "Unable to save " + title);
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

std::size_t CountLineFeeds(const char* at, std::size_t size) {
    const char* const end = at + size;
    std::size_t count = 0;
#if defined(__SSE2__)
    // Each byte of `feeds` counts the line feeds in its column, up to 255 blocks at a time.
    while (end - at >= 16) {
        __m128i feeds = _mm_setzero_si128();
        for (int block = 0; block < 255 && end - at >= 16; ++block, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            feeds = _mm_sub_epi8(feeds, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
        }
        const __m128i sums = _mm_sad_epu8(feeds, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    return count + static_cast<std::size_t>(std::count(at, end, '\n'));
}

// One read(2), again when a signal broke into it.
ssize_t ReadSome(HFILE file, char* into, std::size_t count) {
    ssize_t got = 0;
    do {
        got = ::read(file, into, count);
    } while (got < 0 && errno == EINTR);
    return got;
}

}  // namespace

bool ReadAll(HFILE file, FileBytes& out, std::size_t limit) {
    constexpr std::size_t kProbeBytes = std::size_t{1} << 16;
    // Reads small enough that their bytes are still in the cache when they are counted.
    constexpr std::size_t kReadBytes = std::size_t{1} << 18;
    struct stat info {};
    std::size_t room = kProbeBytes;
    if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        room = static_cast<std::size_t>(info.st_size);
    }
    room = std::min(room, limit);
    out.data = std::make_unique_for_overwrite<char[]>(room);
    out.size = 0;
    bool ok = true;
    out.lineFeeds = 0;
    out.whole = false;
    while (out.size < limit) {
        if (out.size < room) {
            char* const into = out.data.get() + out.size;
            const ssize_t got = ReadSome(file, into, std::min(room - out.size, kReadBytes));
            if (got <= 0) {
                ok = got == 0;
                out.whole = ok;
                break;
            }
            out.size += static_cast<std::size_t>(got);
            out.lineFeeds += CountLineFeeds(into, static_cast<std::size_t>(got));
            continue;
        }
        // The buffer is full: whatever is left comes in through a small probe first, so that a
        // file that ends here costs no larger buffer.
        char probe[kProbeBytes];
        const ssize_t got = ReadSome(file, probe, std::min(kProbeBytes, limit - out.size));
        if (got <= 0) {
            ok = got == 0;
            out.whole = ok;
            break;
        }
        room = std::min(limit, std::max(room * 2, out.size + static_cast<std::size_t>(got)));
        auto larger = std::make_unique_for_overwrite<char[]>(room);
        std::memcpy(larger.get(), out.data.get(), out.size);
        std::memcpy(larger.get() + out.size, probe, static_cast<std::size_t>(got));
        out.data = std::move(larger);
        out.size += static_cast<std::size_t>(got);
        out.lineFeeds += CountLineFeeds(probe, static_cast<std::size_t>(got));
    }
    if (ok && out.size == limit) {
        char probe = 0;
        out.whole = ReadSome(file, &probe, 1) == 0;
    }
    ::close(file);
    return ok;
}

namespace {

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
    bool Flush() {
        const std::size_t count = std::exchange(count_, 0);
        for (std::size_t i = 0; i < count; ++i) {
            if (!tape_.LoadLine(texts_[i], lengths_[i])) return false;
        }
        return true;
    }

  private:
    static constexpr std::size_t kBatch = 64;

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
        text::CopyText(localPath, sizeof localPath, path);
        text::CopyText(localTitle, sizeof localTitle, title);
    }
    // An Open dialog starts in the folder of the caller's file; without one, the platform's
    // choice is the folder last used.
    const std::string_view current = path;
    const auto last = std::find_if(current.rbegin(), current.rend(), win::paths::IsSeparator);
    const std::size_t slash =
        last == current.rend() ? std::string_view::npos : current.rend() - last - 1;
    // A folder at the root keeps its separator ("/", "C:\\"): without it, it names another.
    const bool root = slash == 0 || (slash == 2 && current[1] == ':' &&
                                     win::paths::IsAbsolute(std::string(current.substr(0, 3))));
    const std::string folder(current.substr(0, root ? slash + 1 : slash));
    OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = kInstance;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = localPath;
    ofn.nMaxFile = sizeof localPath;
    ofn.lpstrFileTitle = localTitle;
    ofn.nMaxFileTitle = sizeof localTitle;
    ofn.lpstrDefExt = extension;
    if (slash != std::string_view::npos) ofn.lpstrInitialDir = folder.c_str();
    ofn.Flags = save ? OFN_NOREADONLYRETURN | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY
                     : OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!(save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn))) return 0;
    text::CopyText(path, kPathSize, localPath);
    text::CopyText(title, kTitleSize, localTitle);
    return 1;
}

namespace {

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
    if (!ChooseFile(mainWindow, path, title, kTapeFilterId, save)) return false;
    file = {path, title};
    return true;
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

void LoadTapeFile(HWND mainWindow, Tape& tape, const std::string& path, const std::string& title) {
    // The Tape goes on belonging to its file until another one is loaded in its place: a name
    // that fails to open is not where the next Save writes.
    OFSTRUCT of;
    const HFILE file = OpenFile(path.c_str(), &of, OF_READ);
    if (file == HFILE_ERROR) {
        ShowOpenFailure(title);
        return;
    }
    // The whole file is read before the Tape is touched, so a failed read loses nothing.
    FileBytes bytes;
    std::size_t lines = 0;
    {
        Busy busy(mainWindow);
        if (!ReadAll(file, bytes, kMaxReadBytes)) {
            busy.End();
            ShowOpenFailure(title);
            return;
        }
        // About one Tape line a line feed: the list box takes room for all of them at once.
        lines = std::min(bytes.lineFeeds + 1, kMaxTapeLines + 1);
    }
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
        Busy busy(mainWindow);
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
        for (int i = 0; i < count && file.Ok(); ++i) {
            if (i == kTitleIndex) {
                writeLine(title);
            } else {
                writeLine([&](char* room) { return tape.CopyLine(i, room); });
            }
        }
        if (count == kTitleIndex) writeLine(title);
        file.Write({buffer.get(), used});
        saved = file.Commit();
    }
    if (!saved) {
        ShowSaveFailure(tape.TapeTitle(), file.Error());
        return;
    }
    tape.SetLoadedInPart(false);
    tape.WriteTitleLine();
}

}  // namespace tape
