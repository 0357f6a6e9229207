#include "tape/tape.h"

#include <algorithm>
#include <cstring>

#include "frame/strings.h"
#include "ids/commands.h"

namespace tape {

using namespace win;

namespace {

constexpr std::size_t kMaxLine = kTapeLineSize - 1;

int Extent(HDC dc, const char* text) {
    return LOWORD(
        static_cast<LPARAM>(GetTextExtent(dc, text, static_cast<int>(std::strlen(text)))));
}

}  // namespace

void Tape::SetFile(std::string path, std::string title) {
    path_ = std::move(path);
    title_ = std::move(title);
    onDisk_.reset();
}

int Tape::NewTape() {
    title_.clear();
    path_.clear();
    onDisk_.reset();
    loadedInPart_ = false;
    SendMessage(list_, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < kLeadInLines; ++i) Insert(i, kLeadIn);
    // The title pushes the last lead-in line down to 15, where the first step will go.
    Insert(kTitleIndex, kNewTapeTitle);
    SendMessage(list_, LB_SETTOPINDEX, 2, 0);
    count_ = kNewTapeCount;
    return count_;
}

void Tape::AppendTapeLine(const char* text, char symbol) {
    HDC dc = GetDC(list_);
    if (blankWidth_ < 0) blankWidth_ = Extent(dc, " ");
    const std::string line = LayoutTapeLine(text, symbol, Extent(dc, text), blankWidth_);
    // Past the end the deletion does nothing and the insertion appends.
    SendMessage(list_, LB_DELETESTRING, static_cast<WPARAM>(count_), 0);
    Insert(count_, line.c_str());
    ScrollToLine(count_);
    ReleaseDC(list_, dc);
    ++count_;
}

void Tape::Load(const char* lines, std::size_t count) {
    BeginLoad(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t length = std::strlen(lines);
        if (!LoadLine(lines, length)) break;
        lines += length + 1;
    }
    EndLoad();
}

void Tape::BeginLoad(std::size_t lines, std::size_t bytes) {
    SendMessage(list_, LB_RESETCONTENT, 0, 0);
    count_ = 0;
    // A hint: a list box that cannot take the room still takes the lines one by one.
    constexpr std::size_t kLargest = 0x7FFFFFFF;
    SendMessage(list_, LB_INITSTORAGE, static_cast<WPARAM>(std::min(lines, kLargest)),
                static_cast<LPARAM>(std::min(bytes, kLargest)));
}

bool Tape::LoadLine(const char* text, std::size_t length) {
    // A text that fits goes in as it is, without being measured again.
    const LRESULT added =
        length <= kMaxLine ? SendMessage(list_, LB_INSERTSTRING, static_cast<WPARAM>(count_), text)
                           : Insert(count_, text);
    if (added < 0) return false;
    ++count_;
    return true;
}

bool Tape::LoadLines(const char* const* texts, const std::size_t* lengths, std::size_t count) {
    const int added = InsertListboxLines(list_, count_, texts, lengths, static_cast<int>(count));
    if (added > 0) count_ += added;
    return added == static_cast<int>(count);
}

void Tape::EndLoad() {
    ScrollToLine(count_);
}

void Tape::WriteTitleLine() {
    // A title line that is the title already stays: on a long Tape its delete and insert move
    // every line after it twice. It loses its selection all the same, as a new line would.
    std::string line;
    if (LineCount() > kTitleIndex && ReadLine(kTitleIndex, line) && line == title_) {
        if (SendMessage(list_, LB_GETCURSEL, 0, 0) == kTitleIndex)
            SendMessage(list_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ScrollToLine(LineCount());
        return;
    }
    if (LineCount() >= kTitleIndex) {
        // The old title line goes first, so that a full Tape still has room for the new one.
        SendMessage(list_, LB_DELETESTRING, kTitleIndex, 0);
        Insert(kTitleIndex, title_.c_str());
    }
    ScrollToLine(LineCount());
}

int Tape::LineCount() const {
    return SendMessage(list_, LB_GETCOUNT, 0, 0);
}

bool Tape::ReadLine(int index, std::string& line) const {
    const LRESULT length = SendMessage(list_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) {
        line.clear();
        return false;
    }
    line.resize(static_cast<std::size_t>(length) + 1);
    SendMessage(list_, LB_GETTEXT, static_cast<WPARAM>(index), line.data());
    line.resize(static_cast<std::size_t>(length));
    return true;
}

std::size_t Tape::CopyLine(int index, char* room) const {
    const LRESULT length = SendMessage(list_, LB_GETTEXT, static_cast<WPARAM>(index), room);
    if (length < 0) {
        room[0] = '\0';
        return 0;
    }
    return static_cast<std::size_t>(length);
}

int Tape::CopyLines(int first, int end, char* room, std::size_t size, std::size_t& used) const {
    return CopyListboxLines(list_, first, end, room, size, '\n', &used);
}

LRESULT Tape::Insert(int index, const char* text) {
    const std::size_t length = strnlen(text, kTapeLineSize);
    if (length == kTapeLineSize) {
        char cut[kTapeLineSize];
        std::memcpy(cut, text, kMaxLine);
        cut[kMaxLine] = '\0';
        return SendMessage(list_, LB_INSERTSTRING, static_cast<WPARAM>(index), cut);
    }
    return SendMessage(list_, LB_INSERTSTRING, static_cast<WPARAM>(index), text);
}

void Tape::ScrollToLine(int index) {
    SendMessage(list_, LB_SETTOPINDEX,
                static_cast<WPARAM>(std::max(index - (kVisibleLines - 1), 0)), 0);
}

void Tape::Select(int index) {
    SendMessage(list_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool Tape::OnTapeKey(WPARAM vk) {
    const auto scroll = [this](WPARAM code) { SendMessage(list_, WM_VSCROLL, code, 0); };
    switch (vk) {
        case VK_SPACE:
            Select(count_ - 1);
            cursor_ = SendMessage(list_, LB_GETCURSEL, 0, 0);
            browsing_ = true;
            return true;
        case VK_PRIOR:
            scroll(SB_PAGEUP);
            return true;
        case VK_NEXT:
            scroll(SB_PAGEDOWN);
            return true;
        case VK_END:
            scroll(SB_BOTTOM);
            return true;
        case VK_HOME:
            scroll(SB_TOP);
            return true;
        case VK_UP:
            if (browsing_ && cursor_ > 0) {
                Select(--cursor_);
            } else {
                scroll(SB_LINEUP);
            }
            return true;
        case VK_DOWN:
            // On TapeCount itself the cursor selects nothing, and the next Up comes back to
            // the last line.
            if (browsing_ && cursor_ < count_) {
                Select(++cursor_);
            } else {
                scroll(SB_LINEDOWN);
            }
            return true;
        default:
            return false;
    }
}

void Tape::OnTapeNotify(HWND mainWindow, int code) {
    if (code == LBN_SELCHANGE) {
        LRESULT index = SendMessage(list_, LB_GETCURSEL, 0, 0);
        // Line 0 is only a lead-in: selecting it does not start browsing.
        if (index > 0) {
            browsing_ = true;
            cursor_ = static_cast<int>(index);
            SetFocus(mainWindow);
            Select(static_cast<int>(index));
        }
    } else if (code == LBN_ERRSPACE) {
        MessageBox(mainWindow, app::LoadText(ids::kStrTapeFull).c_str(), nullptr,
                   MB_OK | MB_ICONEXCLAMATION);
    }
}

void Tape::NewTapeCommand(HWND mainWindow) {
    NewTape();
    browsing_ = false;
    SetFocus(mainWindow);
}

void Tape::ResetSelection() {
    Select(-1);
    browsing_ = false;
}

LRESULT OnVKeyToItem(HWND mainWindow, WPARAM vk) {
    PostMessage(mainWindow, WM_KEYDOWN, vk, 0);
    return 0;
}

}  // namespace tape
