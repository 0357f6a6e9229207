// Dialogs, drop-down lists, menus and the window's frame as a person meets them: a dialog looked
// at from inside its own loop, an entry picked from an open list, a menu opened and pictured,
// and the icon the frame shows.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "win/testing.h"
#include "win/testing/test_person.h"
#include "win/win.h"
#include "win/win32/backend.h"
#include "win/win32/testing/picture.h"

namespace win::testing {

namespace {

// The program's texts (Windows-1252) as UTF-8.
std::string Utf8Of(const std::string& text) {
    // The conversion calls treat a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return {};
    // Goes by way of UTF-16, each step measured and then filled. The byte E9, "é" in Windows-1252,
    // becomes one wide unit and then the two bytes C3 A9.
    const int n =
        MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    const int m = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(m), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, out.data(), m, nullptr, nullptr);
    return out;
}

// What a dialog's own loop does with what is queued: its keys take their dialog meaning.
void RunDialogQueue(HWND dialog) {
    RunUntilIdle([dialog](MSG& msg) {
        // A message that IsDialogMessage has handled must not be dispatched a second time. The
        // test takes in the dialog and its direct children; messages for other windows go the
        // usual way.
        if ((msg.hwnd == dialog || GetParent(msg.hwnd) == dialog) && IsDialogMessage(dialog, &msg))
            return;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    });
}

// The point is in the target's client coordinates. Posted and not sent, so that the messages wait
// in the queue in order and are taken by a message loop, as real mouse input is.
void PostButton(::HWND target, ::POINT at, UINT message, ::WPARAM keys) {
    ::PostMessageA(target, message, keys, MAKELPARAM(at.x, at.y));
}

}  // namespace

// ---- Dialogs -------------------------------------------------------------------------------

HWND ActiveDialog() {
    return win32::OurWindow(win32::RunningDialog());
}

void WhenDialogShown(std::function<void(HWND dialog)> action) {
    const auto act = [action = std::move(action)](HWND dialog, void* native) {
        const auto real = static_cast<::HWND>(native);
        // Drawn and idle before it is looked at.
        RunDialogQueue(dialog);
        if (::IsWindow(real) && action) action(dialog);
    };
    CurrentPerson().WhenShown(RealDialog::Program, act);
}

// ---- Drop-down lists -----------------------------------------------------------------------

std::string ComboBoxText(HWND combo) {
    ::HWND real = win32::RealWindow(combo);
    if (!real) return {};
    const auto length = ::SendMessageA(real, WM_GETTEXTLENGTH, 0, 0);
    // WM_GETTEXT counts the terminating null in the size it is given but not in the length it
    // returns. For "Open" the buffer is 5, the answer 4, and the resize below drops the null.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const auto got =
        ::SendMessageA(real, WM_GETTEXT, text.size(), reinterpret_cast<::LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got));
    return text;
}

bool ChooseComboBoxEntry(HWND combo, int index) {
    ::HWND real = win32::RealWindow(combo);
    // Entries count from 0; an index outside the list is refused before the list is opened.
    if (!real || index < 0 || index >= static_cast<int>(::SendMessageA(real, CB_GETCOUNT, 0, 0)))
        return false;
    ::SendMessageA(real, CB_SHOWDROPDOWN, TRUE, 0);
    // Lets the list open and settle before its entries are measured.
    RunUntilIdle();
    ::COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // The open list is a window of its own, and the mouse messages have to go there and not to the
    // combo box.
    if (!::GetComboBoxInfo(real, &info) || !info.hwndList) return false;
    ::HWND list = info.hwndList;
    // The entry scrolled into view, then pressed and let go over it as under a person's hand.
    ::RECT item{};
    ::RECT client{};
    ::GetClientRect(list, &client);
    ::SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<::LPARAM>(&item));
    // An entry even partly outside the client area is scrolled to, and its rectangle asked for
    // again, since the first one no longer holds after scrolling.
    if (item.top < 0 || item.bottom > client.bottom) {
        ::SendMessageA(list, LB_SETTOPINDEX, index, 0);
        ::SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<::LPARAM>(&item));
    }
    // The middle of the entry: a rectangle from 0 to 100 across and 16 to 32 down gives (50, 24).
    const ::POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    PostButton(list, at, WM_MOUSEMOVE, 0);
    PostButton(list, at, WM_LBUTTONDOWN, MK_LBUTTON);
    PostButton(list, at, WM_LBUTTONUP, 0);
    RunUntilIdle();
    // Success means that the list has closed, the sign that it took the click. Which entry is now
    // selected is not checked.
    return ::SendMessageA(real, CB_GETDROPPEDSTATE, 0, 0) == FALSE;
}

// ---- Menus ---------------------------------------------------------------------------------

namespace {

void CollectTexts(::HMENU menu, const std::string& prefix, std::vector<std::string>& out) {
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        ::MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_STRING;
        if (!::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &item)) continue;
        std::string text;
        if ((item.fType & MFT_SEPARATOR) == 0 && item.cch > 0) {
            text.resize(item.cch + 1);
            item.dwTypeData = text.data();
            item.cch = static_cast<UINT>(text.size());
            ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &item);
            text.resize(item.cch);
        }
        // As the program gave it: without the blanks the backend keeps before a key.
        const std::size_t gap = text.find(std::string("\t") + win32::kMenuKeyGap);
        if (gap != std::string::npos) text.erase(gap + 1, std::strlen(win32::kMenuKeyGap));
        out.push_back(prefix + Utf8Of(text));
        if (item.hSubMenu) CollectTexts(item.hSubMenu, prefix + "> ", out);
    }
}

// The open popup menu pictured and closed, from inside the menu's own loop.
Picture* opened = nullptr;

BOOL CALLBACK FindPopup(::HWND hwnd, ::LPARAM found) {
    char name[16] = "";
    ::GetClassNameA(hwnd, name, sizeof name);
    // The system's window class for popup menus. TRUE goes on to the next window, FALSE ends the
    // enumeration with the handle stored.
    if (std::string(name) != "#32768" || !::IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<::HWND*>(found) = hwnd;
    return FALSE;
}

void CALLBACK PictureOpenMenu(::HWND, UINT, UINT_PTR timer, unsigned long) {
    ::HWND popup = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindPopup, reinterpret_cast<::LPARAM>(&popup));
    if (!popup) return;  // not open yet
    ::KillTimer(nullptr, timer);
    ::UpdateWindow(popup);
    if (opened) *opened = TakePicture(popup);
    ::EndMenu();
}

}  // namespace

std::vector<std::string> MenuTexts(HWND window, int popupIndex) {
    std::vector<std::string> texts;
    ::HWND real = win32::RealWindow(window);
    ::HMENU bar = real ? ::GetMenu(real) : nullptr;
    ::HMENU popup = bar && popupIndex >= 0 ? ::GetSubMenu(bar, popupIndex) : nullptr;
    if (popup) CollectTexts(popup, "", texts);
    return texts;
}

Picture MenuPicture(HWND window, int popupIndex) {
    Picture shot;
    ::HWND real = win32::RealWindow(window);
    ::HMENU bar = real ? ::GetMenu(real) : nullptr;
    ::HMENU popup = bar && popupIndex >= 0 ? ::GetSubMenu(bar, popupIndex) : nullptr;
    ::RECT title{};
    if (!popup || !::GetMenuItemRect(real, bar, static_cast<UINT>(popupIndex), &title)) return shot;
    // As the menu bar opens it: the program sets the items' states first.
    SendMessage(window, WM_INITMENU, static_cast<WORD>(GetMenu(window)), 0);
    opened = &shot;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, PictureOpenMenu);
    // Its own loop runs until the picture is taken; no command comes of it.
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, title.left,
                     title.bottom, 0, real, nullptr);
    ::KillTimer(nullptr, timer);
    opened = nullptr;
    RunUntilIdle();
    return shot;
}

bool SaveMenuScreenshot(HWND window, int popupIndex, const std::string& path) {
    return SavePicture(MenuPicture(window, popupIndex), path);
}

// ---- The window's frame --------------------------------------------------------------------

DWORD WindowIconPixel(HWND window, int x, int y) {
    ::HWND real = win32::RealWindow(window);
    if (!real || (GetWindowLongPtrA(real, GWL_STYLE) & WS_CHILD) != 0) return 0;
    auto icon = reinterpret_cast<::HICON>(::SendMessageA(real, WM_GETICON, ICON_BIG, 0));
    // The window's own icon comes first, then its class's. Neither is ours to destroy.
    if (!icon) icon = reinterpret_cast<::HICON>(::GetClassLongPtrA(real, GCLP_HICON));
    ::ICONINFO info{};
    // GetIconInfo makes new bitmaps for the caller, which is why both are deleted at the end, also
    // when the pixel lies outside.
    if (!icon || !::GetIconInfo(icon, &info)) return 0;
    // Also the answer for a point outside the icon, and for a black and white icon, which has no
    // colour bitmap.
    DWORD pixel = 0;
    ::BITMAP bm{};
    if (info.hbmColor && ::GetObjectA(info.hbmColor, sizeof bm, &bm) && x >= 0 && y >= 0 &&
        x < bm.bmWidth && y < bm.bmHeight) {
        ::BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof header.bmiHeader;
        header.bmiHeader.biWidth = bm.bmWidth;
        header.bmiHeader.biHeight = -bm.bmHeight;  // top row first
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        header.bmiHeader.biCompression = BI_RGB;
        // At 32 bits a pixel the rows have no padding, so a pixel is found at y * width + x: (3,
        // 2) in an icon 32 wide is entry 67.
        std::vector<DWORD> colour(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight);
        std::vector<DWORD> mask(colour.size());
        ::HDC screen = ::GetDC(nullptr);
        ::GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bm.bmHeight), colour.data(),
                    &header, DIB_RGB_COLORS);
        ::GetDIBits(screen, info.hbmMask, 0, static_cast<UINT>(bm.bmHeight), mask.data(), &header,
                    DIB_RGB_COLORS);
        ::ReleaseDC(nullptr, screen);
        bool hasAlpha = false;
        // One pixel with a nonzero top byte is enough to take the whole icon as having alpha; its
        // pixels are then returned as they are and the mask is not consulted.
        for (DWORD c : colour) hasAlpha = hasAlpha || (c >> 24) != 0;
        const std::size_t at = static_cast<std::size_t>(y) * bm.bmWidth + x;
        pixel = colour[at];
        // An icon without alpha shows where its mask is clear.
        if (!hasAlpha) pixel = (pixel & 0xFFFFFFu) | ((mask[at] & 0xFFFFFFu) ? 0u : 0xFF000000u);
    }
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    return pixel;
}

}  // namespace win::testing
