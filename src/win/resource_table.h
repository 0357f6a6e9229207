// The resource table: what a resource script links into a Windows executable (the string
// table, menus, accelerator tables, dialog templates, icons, bitmaps and the index of the help
// pages), as plain data that the program fills and hands to RunProgram. The platform builds
// its menu bars, dialogs and brushes from it and never includes the program's resources
// itself. Resource names match regardless of case.
#pragma once

#include <cstddef>
#include <span>

#include "text/rules.h"
#include "win/win.h"

namespace win {

// ---- Strings -------------------------------------------------------------------------------

// String table entry `id`, which LoadString copies.
struct StringResource {
    UINT id;
    const char* text;
};

// The entries the platform itself shows, as Windows shows its own in the user's language: the
// help viewer's title, its buttons and the message for a help page that is not there (%s: the
// page). A table without them gets the English words.
constexpr UINT kStrHelpViewerTitle = 0xF000;
constexpr UINT kStrHelpViewerBack = 0xF001;
constexpr UINT kStrHelpViewerContents = 0xF002;
constexpr UINT kStrHelpViewerClose = 0xF003;
constexpr UINT kStrHelpViewerMissing = 0xF004;

// ---- Menus ---------------------------------------------------------------------------------

constexpr UINT MF_SEPARATOR = 0x0800;

// A command item (text and id), a popup (MF_POPUP, id 0, popup/popupCount its items) or a
// separator (text nullptr, MF_SEPARATOR, id 0); MF_GRAYED and MF_CHECKED give its first state.
// "&" marks the mnemonic letter; "\t" separates the text from the key shown at its right.
struct MenuItem {
    const char* text;
    UINT id;
    UINT flags;
    const MenuItem* popup;
    int popupCount;
};

// A menu bar, named as a window class names its menu: its items, left to right.
struct MenuResource {
    const char* name;
    const MenuItem* items;
    int count;
};

// ---- Accelerators --------------------------------------------------------------------------

// Without FVIRTKEY, `key` is the character that the combination types (Ctrl+N types 14), and
// the shift flags are not used.
struct AccelEntry {
    BYTE flags;  // FVIRTKEY, FSHIFT, FCONTROL, FALT
    WORD key;    // a virtual-key code with FVIRTKEY, else a character code
    WORD cmd;    // the WM_COMMAND id
};

// The entries in the order in which they are tried.
struct AccelTable {
    const char* name;
    const AccelEntry* entries;
    int count;
};

// ---- Dialog templates ----------------------------------------------------------------------

// The styles only templates use, beside win.h's WS_ styles.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD DS_MODALFRAME = 0x0080;

// What a control is; the kind carries what the classic control style would say (a static's
// alignment, a default button).
enum class ControlKind {
    Icon,           // the icon resource named by the control's text
    StaticCentred,  // one line of text
    StaticLeft,
    StaticRight,
    PushButton,
    DefPushButton,  // the button that Enter presses
    ListBox,
    ComboDropDownList,  // a drop-down list without an edit field
    CheckBox,           // an automatic check box
    GroupBox,
    Frame,          // a black frame, used as a rule
    GreyRect,       // a grey rectangle, used as a rule
    ScrollBarVert,  // a vertical scroll bar; dialogs use only its arrows
};

struct DialogControl {
    int id;  // -1 for a control the program never addresses
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;  // dialog units
    DWORD style;       // WS_ bits: WS_CHILD, WS_VISIBLE, WS_TABSTOP, WS_GROUP, WS_VSCROLL
};

// Each dialog's caption, style, size and controls in dialog units, which the platform maps to
// pixels with the dialog font's base units.
struct DialogTemplate {
    const char* name;
    const char* caption;
    DWORD style;       // WS_ and DS_ bits of the dialog window
    int x, y, cx, cy;  // dialog units; a dialog that centres itself ignores x and y
    const DialogControl* controls;
    int count;
    const char* font = nullptr;  // nullptr: the system font
    int pointSize = 0;
};

// ---- Icons and bitmaps ---------------------------------------------------------------------

// An icon as a plain pixel image, for the window class, the About box and the desktop.
struct IconImage {
    const char* name;
    int width, height;
    const unsigned* argb;  // width * height pixels, row by row from the top, 0xAARRGGBB
};

// A packed device-independent bitmap: a BITMAPINFOHEADER (40 bytes, little-endian), the colour
// table of RGBQUADs (blue, green, red, 0), then the pixel rows, bottom row first, each padded
// to a multiple of four bytes. Named by its number, as FindResource's "#1".
struct BitmapResource {
    UINT id;
    const unsigned char* bits;
    std::size_t size;  // in bytes, all of it
};

// ---- Help ----------------------------------------------------------------------------------

// Which page of the help folder WinHelp shows for a keyword: "Contents" for HELP_INDEX and
// "Using Help" for HELP_HELPONHELP, as well as the keywords of HELP_KEY.
struct HelpTopic {
    const char* keyword;
    const char* file;  // a page in the help folder, such as "index.html"
};

// ---- The table -----------------------------------------------------------------------------

struct ResourceTable {
    std::span<const StringResource> strings;
    std::span<const MenuResource> menus;
    std::span<const AccelTable> accelerators;
    std::span<const DialogTemplate> dialogs;
    std::span<const IconImage> icons;
    std::span<const BitmapResource> bitmaps;
    std::span<const HelpTopic> helpTopics;  // the contents page first

    // Each the entry of that name or number, or nullptr.
    const char* FindString(UINT id) const {
        for (const StringResource& s : strings) {
            if (s.id == id) return s.text;
        }
        return nullptr;
    }
    const MenuResource* FindMenu(const char* name) const { return ByName(menus, name); }
    const AccelTable* FindAccelerators(const char* name) const {
        return ByName(accelerators, name);
    }
    const DialogTemplate* FindDialog(const char* name) const { return ByName(dialogs, name); }
    const IconImage* FindIcon(const char* name) const { return ByName(icons, name); }
    const BitmapResource* FindBitmap(UINT id) const {
        for (const BitmapResource& b : bitmaps) {
            if (b.id == id) return &b;
        }
        return nullptr;
    }
    // The page of `keyword`.
    const char* FindHelpPage(const char* keyword) const {
        for (const HelpTopic& topic : helpTopics) {
            if (SameName(topic.keyword, keyword)) return topic.file;
        }
        return nullptr;
    }

  private:
    static bool SameName(const char* a, const char* b) {
        return a != nullptr && b != nullptr && text::SameTextNoCase(a, b);
    }
    template <typename T>
    static const T* ByName(std::span<const T> entries, const char* name) {
        for (const T& entry : entries) {
            if (SameName(entry.name, name)) return &entry;
        }
        return nullptr;
    }
};

}  // namespace win
