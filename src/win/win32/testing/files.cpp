// The real file dialog as a person sees it, the busy cursor and the mouse's capture.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "win/testing.h"
#include "win/testing/test_person.h"
#include "win/win.h"
#include "win/win32/backend.h"
// After the system's own headers, which it builds on.
#include <commctrl.h>
#include <dlgs.h>

namespace win::testing {

namespace {

// The names the dialog's file list shows.
std::vector<std::string> ListedNames(::HWND dialog) {
    std::vector<std::string> names;
    ::HWND view = ::FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
    ::HWND list = view ? ::FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
    if (!list) return names;
    const auto count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[MAX_PATH] = "";
        ::LVITEMA item{};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<::WPARAM>(i),
                       reinterpret_cast<::LPARAM>(&item));
        names.emplace_back(text);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void Press(::HWND dialog, int id) {
    if (::HWND button = ::GetDlgItem(dialog, id)) {
        ::SendMessageA(button, BM_CLICK, 0, 0);
    } else {
        ::PostMessageA(dialog, WM_COMMAND, static_cast<::WPARAM>(id), 0);
    }
}

}  // namespace

void WhenFileDialogShown(FileDialogPerson person) {
    CurrentPerson().WhenShown(RealDialog::File, [person = std::move(person)](HWND, void* native) {
        const auto dialog = static_cast<::HWND>(native);
        // What a person sees: the dialog as drawn, not just made.
        ::RedrawWindow(dialog, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const std::optional<std::string> typed = person(ListedNames(dialog));
        if (!typed) {
            Press(dialog, IDCANCEL);
            return;
        }
        // The name box is a combo box in the dialog of today, an edit box in the older one.
        const int box = ::GetDlgItem(dialog, cmb13) ? cmb13 : edt1;
        ::SendMessageA(dialog, CDM_SETCONTROLTEXT, static_cast<::WPARAM>(box),
                       reinterpret_cast<::LPARAM>(typed->c_str()));
        Press(dialog, IDOK);
    });
}

bool WaitCursorShown() {
    ::HCURSOR shown = ::GetCursor();
    return shown != nullptr && shown == ::LoadCursorA(nullptr, IDC_WAIT);
}

HWND MouseCapture() {
    ::HWND captured = ::GetCapture();
    return captured ? win32::OurWindow(captured) : HWND{};
}

}  // namespace win::testing
