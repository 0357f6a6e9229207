// Menus and accelerators, built from the program's resource table into the real ones.

#include <string>
#include <vector>

#include "win/resource_table.h"
#include "win/win.h"

namespace {
// The resource's flags, named before the system's headers make macros of the names.
constexpr unsigned kItemSeparator = win::MF_SEPARATOR;
constexpr unsigned kItemPopup = win::MF_POPUP;
// This bit and kItemChecked go into AppendMenuA unchanged, so their values must equal the system's
// MF_GRAYED and MF_CHECKED.
constexpr unsigned kItemGrayed = win::MF_GRAYED;
constexpr unsigned kItemChecked = win::MF_CHECKED;
}  // namespace

#include "win/win32/backend.h"

namespace win::win32 {

namespace {

// Puts kMenuKeyGap right after the first tab, so that the key name in a text like "Open\tCtrl+O"
// stands further off from the label. Text without a tab stays as it is, and null becomes empty.
std::string Shown(const char* text) {
    std::string shown = text ? text : "";
    const std::size_t tab = shown.find('\t');
    if (tab != std::string::npos) shown.insert(tab + 1, kMenuKeyGap);
    return shown;
}

void AppendItems(::HMENU menu, const MenuItem* items, int count) {
    for (int i = 0; i < count; ++i) {
        const MenuItem& item = items[i];
        // Tested first: an item flagged as both separator and popup becomes a plain line, and its
        // popup is not built.
        if (item.flags & kItemSeparator) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else if (item.flags & kItemPopup) {
            ::HMENU popup = CreatePopupMenu();
            // The submenu is filled, nested ones included, before it is attached. Once attached it
            // belongs to the menu above and is destroyed with it.
            AppendItems(popup, item.popup, item.popupCount);
            AppendMenuA(menu, MF_POPUP | MF_STRING | (item.flags & kItemGrayed),
                        reinterpret_cast<UINT_PTR>(popup), item.text);
        } else {
            AppendMenuA(menu, MF_STRING | (item.flags & (kItemGrayed | kItemChecked)), item.id,
                        Shown(item.text).c_str());
        }
    }
}

}  // namespace

::HMENU BuildMenu(const std::string& name) {
    const MenuResource* resource = P().resources.FindMenu(name.c_str());
    if (!resource) return nullptr;
    ::HMENU bar = CreateMenu();
    AppendItems(bar, resource->items, resource->count);
    return bar;
}

}  // namespace win::win32

namespace win {

using namespace win32;

namespace {

::HMENU RealMenu(HMENU menu) {
    return P().menus.Get(static_cast<WORD>(menu));
}

}  // namespace

HMENU GetMenu(HWND hwnd) {
    ::HWND real = RealWindow(hwnd);
    return real ? static_cast<HMENU>(P().menus.Add(::GetMenu(real))) : HMENU{};
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    ::HMENU real = RealMenu(menu);
    // Without a real menu the answer is the one the system gives for a missing item, so callers
    // test one value for both.
    return real ? ::CheckMenuItem(real, id, flags) : static_cast<DWORD>(-1);
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    ::HMENU real = RealMenu(menu);
    if (!real) return static_cast<UINT>(-1);
    const UINT state = ::GetMenuState(real, id, flags);
    // The failure value must pass before the mask: -1 masked would give 1 | 2 | 8 = 11, which
    // reads as an item that is grayed, disabled and checked. For a popup the mask also drops the
    // item count, which the system puts in the high byte.
    return state == static_cast<UINT>(-1) ? state
                                          : (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
}

int EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    ::HMENU real = RealMenu(menu);
    return real ? ::EnableMenuItem(real, id, flags) : -1;
}

HACCEL LoadAccelerators(HINSTANCE, const char* name) {
    const AccelTable* table = P().resources.FindAccelerators(name);
    if (!table) return HACCEL{};
    std::vector<ACCEL> entries;
    for (int i = 0; i < table->count; ++i) {
        const AccelEntry& e = table->entries[i];
        entries.push_back(ACCEL{static_cast<BYTE>(e.flags), e.key, e.cmd});
    }
    ::HACCEL real = CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
    const WORD handle = P().accelerators.Add(real);
    // With no handle given out, nothing could reach the table later to use or free it, so it is
    // destroyed here and the caller gets a null handle.
    if (!handle && real) DestroyAcceleratorTable(real);
    return static_cast<HACCEL>(handle);
}

// The system sends WM_INITMENU first and drops the command of a grayed item.
int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg) {
    ::HWND real = RealWindow(hwnd);
    ::HACCEL table = P().accelerators.Get(static_cast<WORD>(accel));
    if (!real || !table || !msg) return 0;
    ::MSG m = RealMsg(*msg);
    // The help viewer is no window of the program's: its keys are its own.
    if (InHelpViewer(m.hwnd)) return 0;
    return TranslateAcceleratorA(real, table, &m);
}

}  // namespace win
