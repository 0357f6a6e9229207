// The menu bar resource "hourMill" as a tree of items. Pure data: the platform builds its menu
// bar from it; which items the program enables or grays later is the main window's business.
#pragma once

namespace resources {

// Item flags, with the classic values.
constexpr unsigned MF_GRAYED = 0x0001;
constexpr unsigned MF_CHECKED = 0x0008;
constexpr unsigned MF_POPUP = 0x0010;
constexpr unsigned MF_SEPARATOR = 0x0800;

// A command item (text and id), a popup (MF_POPUP, id 0, popup/popupCount its items) or a
// separator (text nullptr, MF_SEPARATOR, id 0). "&" marks the mnemonic letter; "\t" separates
// the text from the key shown at its right.
struct MenuItem {
    const char* text;
    unsigned id;
    unsigned flags;
    const MenuItem* popup;
    int popupCount;
};

// The items of a menu bar, left to right.
struct MenuResource {
    const MenuItem* items;
    int count;
};

// The menu resource called `name` (matched regardless of case), or nullptr.
const MenuResource* FindMenu(const char* name);

}  // namespace resources
