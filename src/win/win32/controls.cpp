// The system's list boxes and drop-down lists as the program drives them: a list box being filled
// is drawn once the filling ends, and a drop-down list's selection is the one the program knows.
// A dialog's scroll bar, a spin whose middle lies under a text, shows its focus on its arrows.

#include <algorithm>

#include "win/win.h"
#include "win/win32/backend.h"

namespace win::win32 {

namespace {

void EndFilling(::HWND real, WindowInfo& info) {
    info.filling = false;
    info.fillingCount = -1;
    ::SendMessageA(real, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(real, nullptr, TRUE);
}

}  // namespace

// A list box filled line by line would draw itself and its scroll bar for every line, which
// takes the system minutes for a long Tape; it is drawn when the filling ends (lines put in
// or taken out are all part of it).
void NoteFilling(HWND hwnd, ::HWND real, UINT message) {
    WindowInfo* info = InfoOf(hwnd);
    if (!info || info->kind != Kind::Listbox) return;
    if (message == LB_INITSTORAGE) {
        if (!info->filling) ::SendMessageA(real, WM_SETREDRAW, FALSE, 0);
        info->filling = true;
    } else if (info->filling && message != LB_INSERTSTRING && message != LB_ADDSTRING &&
               message != LB_DELETESTRING) {
        EndFilling(real, *info);
    } else if (message == LB_DELETESTRING) {
        info->fillingCount = -1;
    }
}

// Lines given to a list box one by one, many in one turn of the queue, are filled in as well.
void NoteListboxEdit(HWND hwnd, ::HWND real) {
    constexpr int kEditsBeforeFilling = 64;
    WindowInfo* info = InfoOf(hwnd);
    if (!info || info->filling || ++P().listboxEdits[real] < kEditsBeforeFilling) return;
    ::SendMessageA(real, WM_SETREDRAW, FALSE, 0);
    info->filling = true;
}

void EndAllFilling() {
    P().listboxEdits.clear();
    for (auto& [handle, info] : P().windowInfo) {
        if (!info.filling) continue;
        if (::HWND real = RealWindow(static_cast<HWND>(handle))) {
            EndFilling(real, info);
        } else {
            info.filling = false;
            info.fillingCount = -1;
        }
    }
}

void NoteComboSelection(::HWND combo) {
    if (WindowInfo* info = InfoOf(OurWindow(combo)); info && info->kind == Kind::Combo)
        info->comboSelection = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
}

void DrawSpinFocus(::HWND bar) {
    if (::GetFocus() != bar) return;
    ::RECT r{};
    ::GetClientRect(bar, &r);
    const int arrow = std::min<int>({static_cast<int>(r.right), static_cast<int>(r.bottom) / 2,
                                     ::GetSystemMetrics(SM_CYVSCROLL)});
    if (arrow < 8) return;
    ::HDC dc = ::GetDC(bar);
    constexpr int kInset = 3;
    for (const int top : {0, static_cast<int>(r.bottom) - arrow}) {
        const ::RECT ring{kInset, top + kInset, r.right - kInset, top + arrow - kInset};
        ::DrawFocusRect(dc, &ring);
    }
    ::ReleaseDC(bar, dc);
}

}  // namespace win::win32

namespace win {

// The system's list box takes its lines one message at a time; they go through the program's
// own LB_INSERTSTRING, so that its filling and its room are looked after as ever.
int InsertListboxLines(HWND hwnd, int index, const char* const* texts, const std::size_t*,
                       int count) {
    ::HWND real = win32::RealWindow(hwnd);
    if (!real || win32::KindOf(real) != win32::Kind::Listbox) return -1;
    int inserted = 0;
    for (; inserted < count; ++inserted) {
        const LRESULT added = SendMessage(hwnd, LB_INSERTSTRING,
                                          static_cast<WPARAM>(index + inserted), texts[inserted]);
        if (added == LB_ERR && inserted == 0) return -1;
        if (added < 0) break;
    }
    return inserted;
}

// The system's list box keeps its lines out of reach: they come a line at a time, by the
// list box's own procedure, which skips the program's translation of each and the procedure
// that describes the list to screen readers.
int CopyListboxLines(HWND hwnd, int first, int end, char* room, std::size_t size, char separator,
                     std::size_t* used) {
    std::size_t written = 0;
    int copied = -1;
    ::HWND real = win32::RealWindow(hwnd);
    if (real && room && win32::KindOf(real) == win32::Kind::Listbox) {
        // Reading ends a filling, as LB_GETTEXT does.
        win32::NoteFilling(hwnd, real, LB_GETCOUNT);
        const auto count = static_cast<int>(::SendMessageA(real, LB_GETCOUNT, 0, 0));
        if (first >= 0 && first <= end && end <= count) {
            copied = 0;
            for (int line = first; line < end; ++line) {
                const ::LRESULT length =
                    win32::SendToControlsOwn(real, LB_GETTEXTLEN, static_cast<::WPARAM>(line), 0);
                if (length < 0 || size - written < static_cast<std::size_t>(length) + 1) break;
                win32::SendToControlsOwn(real, LB_GETTEXT, static_cast<::WPARAM>(line),
                                         reinterpret_cast<::LPARAM>(room + written));
                written += static_cast<std::size_t>(length);
                room[written++] = separator;
                ++copied;
            }
        }
    }
    if (used) *used = written;
    return copied;
}

}  // namespace win
