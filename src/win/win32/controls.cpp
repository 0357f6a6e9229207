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
